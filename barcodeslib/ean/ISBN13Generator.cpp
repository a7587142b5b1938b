/*
 * Turns a prefix index, a main text and a price into an EAN-13 symbol with an add-on and an
 * optional caption above. Only these inputs are stored; isbnDigits() joins prefix, digits and
 * check digit anew on each call and feeds both the encoded text and, through formattedIsbn(), the
 * caption. The add-on digits are likewise composed from price and type on demand. EAN13Impl
 * measures and draws the symbol itself, while size() and draw() here must reserve and use the same
 * caption height.
 */
#include "barcodeslib/ean/ISBN13Generator.h"

#include "barcodeslib/Ascii.h"
#include "barcodeslib/ZintBridge.h"
#include "barcodeslib/ean/EanCommon.h"
#include "barcodeslib/ean/IsbnHyphenation.h"
#include "barcodeslib/ean/IsbnPriceAddon.h"

#include <algorithm>
#include <array>

namespace BarcodesLib
{

namespace
{

// The two EAN prefixes of the book industry ("Bookland").
constexpr std::array<const char*, 2> ISBN_PREFIXES = {"978", "979"};

// Caption templates; "[ISBN]" stands for the hyphenated number and index 0 prints no caption.
constexpr std::array<const char*, 5> ISBN_TEXT_TYPES = {
    "None", "ISBN 13: [ISBN]", "ISBN-13: [ISBN]", "ISBN: [ISBN]", "ISBN [ISBN]",
};

// Digits between prefix and check digit: 3 + 9 + 1 = 13.
constexpr std::size_t DATA_DIGITS = 9;
constexpr double CAPTION_GAP = 1.0;

std::string join(const std::vector<std::string>& items)
{
    std::string result;
    for (const auto& item : items)
        result += (result.empty() ? "" : ",") + item;
    return result;
}

template <std::size_t N> std::string join(const std::array<const char*, N>& items)
{
    return join(std::vector<std::string>(items.begin(), items.end()));
}

// An index outside the list moves to the nearest end: with two prefixes, 7 becomes 1 and -1
// becomes 0. The count must be at least 1, since std::clamp needs an upper bound that is not below
// the lower.
int clampIndex(int index, std::size_t count)
{
    return std::clamp(index, 0, static_cast<int>(count) - 1);
}

} // namespace

ISBN13Generator::ISBN13Generator() = default;

std::string ISBN13Generator::prefixText() const
{
    return ISBN_PREFIXES[clampIndex(m_prefix, ISBN_PREFIXES.size())];
}

// The check digit covers the prefix too, so it changes with it: 123456789 gets 7 behind 978 but 6
// behind 979.
std::string ISBN13Generator::normalizedMainText(const std::string& text, bool appendCheckDigit) const
{
    const std::string prefix = prefixText();
    return normalizeDigits(text, DATA_DIGITS, appendCheckDigit,
                           [&prefix](const std::string& digits) { return gs1CheckDigit(prefix + digits); });
}

std::string ISBN13Generator::isbnDigits()
{
    return prefixText() + normalizedMainText(m_mainText, true);
}

// The initial price "10" with type 1 (USA) is 1000 cents and gives 51000.
std::string ISBN13Generator::fixedAddonText()
{
    return composePriceAddon(m_price, m_priceType);
}

std::string ISBN13Generator::prefixList()
{
    return join(ISBN_PREFIXES);
}

void ISBN13Generator::setPrefix(int index)
{
    m_prefix = clampIndex(index, ISBN_PREFIXES.size());
}

std::string ISBN13Generator::priceTypeList()
{
    return join(isbnPriceTypes());
}

void ISBN13Generator::setPriceType(int index)
{
    m_priceType = clampIndex(index, isbnPriceTypes().size());
}

std::string ISBN13Generator::textTypeList()
{
    return join(ISBN_TEXT_TYPES);
}

void ISBN13Generator::setTextType(int index)
{
    m_textType = clampIndex(index, ISBN_TEXT_TYPES.size());
}

std::string ISBN13Generator::formatTypeList()
{
    return join(isbnFormatMasks());
}

void ISBN13Generator::setFormatType(int index)
{
    m_formatType = clampIndex(index, isbnFormatMasks().size());
}

std::string ISBN13Generator::formattedIsbn()
{
    return applyIsbnFormat(isbnDigits(), m_formatType);
}

std::string ISBN13Generator::textAbove()
{
    if (m_textType <= 0)
        return {};
    std::string caption = ISBN_TEXT_TYPES[clampIndex(m_textType, ISBN_TEXT_TYPES.size())];
    const std::string placeholder = "[ISBN]";
    const std::size_t at = caption.find(placeholder);
    if (at != std::string::npos)
        caption.replace(at, placeholder.size(), formattedIsbn());
    return caption;
}

// For example, 51295 sets price 12.95 and type USA, while an empty add-on clears the price and
// sets type None.
bool ISBN13Generator::setPriceFromAddon(const std::string& addon)
{
    const std::optional<PriceAddon> read = readPriceAddon(addon, m_priceType);
    if (!read)
        return false;
    m_price = read->price;
    m_priceType = read->priceType;
    return true;
}

int ISBN13Generator::validate()
{
    if (!allAsciiDigits(m_mainText))
        return IncorrectSymbols;
    const std::string digits = prefixText() + m_mainText;
    // With the three prefix digits counted, 12 means nine typed digits and no check digit, 13
    // means ten with one.
    if (digits.size() < 12)
        return NotEnoughData;
    if (digits.size() > 13)
        return TooMuchData;
    if (digits.size() == 13 && !hasValidCheckDigit(digits, gs1CheckDigit))
        return InvalidCheckDigit;
    return checkPrice(m_price, m_priceType);
}

void ISBN13Generator::fix()
{
    std::string digits = keepOnly(m_mainText, "0123456789");
    // A prefix is taken off only if nine digits remain; a shorter number that happens to begin
    // with 978 keeps those digits as its own.
    if (digits.size() >= 12)
    {
        for (std::size_t i = 0; i < ISBN_PREFIXES.size(); ++i)
        {
            if (digits.compare(0, 3, ISBN_PREFIXES[i]) != 0)
                continue;
            digits.erase(0, 3);
            // Must be set before normalizedMainText() runs below, which computes with the current
            // prefix.
            m_prefix = static_cast<int>(i);
            break;
        }
    }
    m_mainText = normalizedMainText(digits, false);
    // Leaves two or five digits, the lengths checkPrice() accepts: "12.5" becomes 12500.
    if (m_priceType == PriceTypeCustom)
        m_price = composePriceAddon(m_price, PriceTypeCustom);
}

double ISBN13Generator::captionRoom(ITextMeasurement* measurement)
{
    const double x = xDimension();
    // The qualified call matters: the overriding size() calls captionRoom(), so a virtual call
    // would recurse without end.
    double room = EAN13Impl::size(measurement).width;
    if (textVisible())
        room -= OUTSIDE_MODULES * x;
    if (lightMarginIndicator())
        room -= OUTSIDE_MODULES * x;
    return room;
}

TextMetrics ISBN13Generator::textAboveMetrics(ITextMeasurement* measurement)
{
    const std::string caption = textAbove();
    const FontSpec font = mainTextMetrics(measurement).toFontSpec(textFontFamily(), textFontStyle(), 0);
    TextMetrics result = measureText(measurement, caption, font);
    if (textAutoSize())
    {
        const double room = captionRoom(measurement);
        // The caption starts at the size of the symbol's digits and is refitted only when it fills
        // or exceeds the room.
        if (room <= result.width)
            result = fitText(measurement, caption, room, textFontFamily(), textFontStyle());
    }
    return result;
}

Size ISBN13Generator::size(ITextMeasurement* measurement)
{
    Size result = EAN13Impl::size(measurement);
    if (m_textType == 0)
        return result;
    const TextMetrics caption = textAboveMetrics(measurement);
    result.height += CAPTION_GAP + caption.height;
    const double room = captionRoom(measurement);
    // Without automatic text size the caption may be wider than its room; a caption of 36 in a
    // room of 30 widens the result by 6.
    if (room < caption.width)
        result.width += caption.width - room;
    return result;
}

void ISBN13Generator::draw(ICanvas* canvas, ITextMeasurement* measurement, const Point& origin)
{
    if (m_textType == 0)
    {
        EAN13Impl::draw(canvas, measurement, origin);
        return;
    }
    const TextMetrics caption = textAboveMetrics(measurement);
    const double left = origin.x + (textVisible() ? OUTSIDE_MODULES * xDimension() : 0);
    canvas->drawText(textAbove(), {left, origin.y}, caption.toFontSpec(textFontFamily(), textFontStyle(), 0), 1, 0);
    // The symbol moves down by exactly the height that size() added for the caption.
    EAN13Impl::draw(canvas, measurement, {origin.x, origin.y + CAPTION_GAP + caption.height});
}

} // namespace BarcodesLib
