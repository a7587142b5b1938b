/*
 * Draws a National Drug Code as UPC-A, with an "N" above the leading 3 and the code digits either
 * in two groups between the guard bars or in one dashed row below them. formattedText() does the
 * central work: it completes any input to twelve digits and writes them through a pattern. make()
 * uses its undashed form for the bars, so the chosen text format affects only the printed text and
 * the height. Format 0 must stay the undashed one, since formattedText(), size() and draw() all
 * rely on that.
 */
#include "barcodeslib/ean/UPCANDCGenerator.h"

#include "barcodeslib/Ascii.h"
#include "barcodeslib/ZintBridge.h"
#include "barcodeslib/ean/EanCommon.h"

#include <algorithm>
#include <array>
#include <zint.h>

namespace BarcodesLib
{

namespace
{

// Each pattern must hold exactly ten "#": formattedText() adds one at either end for the number
// system and the check digit, which makes twelve places for twelve digits.
struct TextFormat
{
    const char* name;
    const char* pattern; // "#" takes the next of the ten code digits
};

// The labeler-product-package splits of the ten-digit National Drug Code (US FDA): 4-4-2, 5-3-2 and 5-4-1.
constexpr std::array<TextFormat, 4> TEXT_FORMATS = {{
    {"No dashes", "##########"},
    {"4-4-2", "####-####-##"},
    {"5-3-2", "#####-###-##"},
    {"5-4-1", "#####-####-#"},
}};

// A drug code in UPC-A carries the number system 3 (GS1 US).
constexpr char NDC_NUMBER_SYSTEM = '3';
constexpr std::size_t DATA_DIGITS = 11;
// 9 modules left of the bars, 95 of bars, 9 right of them.
constexpr int NDC_MODULES = OUTSIDE_MODULES + EAN13_MODULES + OUTSIDE_MODULES;

} // namespace

UPCANDCGenerator::UPCANDCGenerator() : BarHeight(0.33, 22.85)
{
    setText("300000000001");
}

std::string UPCANDCGenerator::textFormatList()
{
    std::string result;
    for (const auto& format : TEXT_FORMATS)
        result += (result.empty() ? "" : ",") + std::string(format.name);
    return result;
}

void UPCANDCGenerator::setTextFormat(int index)
{
    m_textFormat = std::clamp(index, 0, static_cast<int>(TEXT_FORMATS.size()) - 1);
}

// Puts a 3 in front unless the digits already begin with one, then pads with zeros or cuts to
// eleven and appends the check digit. For example, 1234567890 becomes 31234567890, then
// 312345678906, and in format 5-4-1 312345-6789-06.
std::string UPCANDCGenerator::formattedText(const std::string& text, bool useFormat) const
{
    std::string digits = keepOnly(text, "0123456789");
    if (digits.empty() || digits[0] != NDC_NUMBER_SYSTEM)
        digits.insert(digits.begin(), NDC_NUMBER_SYSTEM);
    digits.resize(DATA_DIGITS, '0');
    digits += gs1CheckDigit(digits);

    const int index = useFormat ? std::clamp(m_textFormat, 0, static_cast<int>(TEXT_FORMATS.size()) - 1) : 0;
    const std::string pattern = std::string("#") + TEXT_FORMATS[index].pattern + "#";
    std::string result;
    std::size_t next = 0;
    for (char c : pattern)
        result += (c == '#' && next < digits.size()) ? digits[next++] : c;
    return result;
}

int UPCANDCGenerator::validate()
{
    const std::string data = text();
    if (firstInvalidPosition(data, "0123456789-") != std::string::npos)
        return IncorrectSymbols;
    // Dashes are accepted anywhere and do not count towards the length.
    const std::string digits = keepOnly(data, "0123456789");
    if (digits.size() < DATA_DIGITS)
        return NotEnoughData;
    if (digits.size() > DATA_DIGITS + 1)
        return TooMuchData;
    // Reading the first digit relies on the length check above, which has already turned away an
    // empty text.
    if (digits[0] != NDC_NUMBER_SYSTEM)
        return InvalidDataFormat;
    if (digits.size() == DATA_DIGITS + 1 && !hasValidCheckDigit(digits, gs1CheckDigit))
        return InvalidCheckDigit;
    return NoError;
}

BarcodeData UPCANDCGenerator::make()
{
    // The undashed form ends in the check digit, so removing one character leaves the eleven data
    // digits.
    std::string digits = formattedText(text(), false);
    digits.pop_back();
    return encodeUpcEan(BARCODE_UPCA, digits);
}

double UPCANDCGenerator::guardBarHeight() const
{
    return effectiveBarHeight() + GUARD_EXTENSION;
}

TextMetrics UPCANDCGenerator::mainTextMetrics(ITextMeasurement* measurement)
{
    return digitMetrics(measurement, *this, "36789", 33 * xDimension());
}

Size UPCANDCGenerator::size(ITextMeasurement* measurement)
{
    // Both side margins are kept even without text, because the "N" is drawn in the left one
    // regardless.
    const double width = NDC_MODULES * xDimension();
    if (!textVisible())
        return {width, guardBarHeight()};
    const double digitDrop = mainTextMetrics(measurement).height + DIGIT_GAP;
    // With dashes the code digits stand in one row below the guard bars.
    if (m_textFormat != 0)
        return {width, guardBarHeight() + digitDrop};
    // Undashed digits stand beside the guard bars, so the two heights overlap instead of adding
    // up.
    return {width, effectiveBarHeight() + std::max(GUARD_EXTENSION, digitDrop)};
}

void UPCANDCGenerator::draw(ICanvas* canvas, ITextMeasurement* measurement, const Point& origin)
{
    const BarcodeData data = make();
    if (data.bits.empty())
        return;
    const double x = xDimension();
    const double barHeight = effectiveBarHeight();
    const double guardHeight = guardBarHeight();
    const bool visible = textVisible();
    // Unlike the margin in UPCAGenerator, this one does not depend on the text being visible.
    const double left = origin.x + OUTSIDE_MODULES * x;
    const std::string family = textFontFamily();
    const std::string style = textFontStyle();

    paintModuleRanges(canvas, data, UPCA_RANGES, left, origin.y, x, visible ? barHeight : guardHeight, guardHeight,
                      widthAdjustment());

    // Measured even when the text is hidden, since the size of the "N" is derived from it.
    const TextMetrics digits = mainTextMetrics(measurement);
    double y = origin.y + barHeight + DIGIT_GAP;
    if (visible)
    {
        const std::string s = fixedText();
        if (m_textFormat == 0)
        {
            const FontSpec font = digits.toFontSpec(family, style, 35 * x);
            canvas->drawText(s.substr(1, 5), {left + 10 * x, y}, font, 1, 1);
            canvas->drawText(s.substr(6, 5), {left + 50 * x, y}, font, 1, 1);
        }
        else
        {
            // The lower y also serves the two outer digits and the "N", which keeps them in line
            // with the dashed row.
            y = origin.y + guardHeight + DIGIT_GAP;
            // Drops the first and last digit but keeps the dashes; the box spans modules 5 to 90,
            // centred under the 95 of the bars.
            canvas->drawText(s.substr(1, s.size() - 2), {left + 5 * x, y}, digits.toFontSpec(family, style, 85 * x), 1,
                             1);
        }
        const FontSpec outsideFont = digits.toFontSpec(family, style, OUTSIDE_MODULES * x);
        canvas->drawText(s.substr(0, 1), {origin.x, y}, outsideFont, 1, 0);
        // Counted from the end because dashes lengthen the text from 12 to 14 characters.
        canvas->drawText(s.substr(s.size() - 1), {left + EAN13_MODULES * x, y}, outsideFont, 1, 2);
    }

    // The "N" that marks a drug code stands over the leading 3, as wide as that digit.
    FontSpec plain;
    plain.family = family;
    plain.style = style;
    plain.size = digits.pointSize;
    const double threeWidth = measureText(measurement, "3", plain).width;
    const TextMetrics letter = fitText(measurement, "N", threeWidth, family, style);
    // With text, the letter sits one gap above the leading digit; without it, the letter ends
    // level with the guard bars.
    const double letterY = visible ? y - (letter.height + DIGIT_GAP) : origin.y + guardHeight - letter.height;
    canvas->drawText("N", {origin.x, letterY}, letter.toFontSpec(family, style, OUTSIDE_MODULES * x), 1, 0);
}

} // namespace BarcodesLib
