/*
 * Encodes eleven digits as UPC-A bars and lays out the digits, an optional add-on and an optional
 * ">" mark around them. The main text may be stored with or without its check digit; make() passes
 * on the data digits, while draw() prints the twelve of fixedText(). size() and draw() each work
 * out the layout from the same module counts and the same add-on test, so a change to one must be
 * made in the other. validate() only reports, whereas fix() rewrites the stored texts.
 */
#include "barcodeslib/ean/UPCAGenerator.h"

#include "barcodeslib/Ascii.h"
#include "barcodeslib/ZintBridge.h"
#include "barcodeslib/ean/EanCommon.h"

#include <algorithm>
#include <zint.h>

namespace BarcodesLib
{

namespace
{

constexpr std::size_t DATA_DIGITS = 11;

} // namespace

UPCAGenerator::UPCAGenerator() : BarHeight(0.33, 22.85)
{
    setDefaultTextSize(8.0);
    // The last 2 is the right check digit for 12345678901: 3 * 26 + 20 = 98, and 2 more make 100.
    setText("123456789012");
    setAddonText("12345");
}

std::string UPCAGenerator::normalizedText(const std::string& text, bool appendCheckDigit) const
{
    return normalizeDigits(text, DATA_DIGITS, appendCheckDigit, gs1CheckDigit);
}

double UPCAGenerator::guardBarHeight() const
{
    return effectiveBarHeight() + GUARD_EXTENSION;
}

BarcodeData UPCAGenerator::make()
{
    // The cut drops a twelfth digit that the text may carry, so the encoder receives data digits
    // only.
    return encodeUpcEan(BARCODE_UPCA, normalizedText(text(), false).substr(0, DATA_DIGITS));
}

TextMetrics UPCAGenerator::mainTextMetrics(ITextMeasurement* measurement)
{
    return digitMetrics(measurement, *this, "56789", 33 * xDimension());
}

TextMetrics UPCAGenerator::addonTextMetrics(ITextMeasurement* measurement)
{
    return addonDigitMetrics(measurement, *this, mainTextMetrics(measurement));
}

int UPCAGenerator::validate()
{
    const std::string data = text();
    if (!allAsciiDigits(data))
        return IncorrectSymbols;
    if (data.size() < DATA_DIGITS)
        return NotEnoughData;
    // Both 11 and 12 digits pass; the twelfth is compared only when present, and the add-on is
    // checked last.
    if (data.size() > DATA_DIGITS + 1)
        return TooMuchData;
    if (data.size() == DATA_DIGITS + 1 && !hasValidCheckDigit(data, gs1CheckDigit))
        return InvalidCheckDigit;
    return checkAddonText();
}

void UPCAGenerator::fix()
{
    setText(normalizedText(text(), false));
    setAddonText(fixedAddonText());
}

Size UPCAGenerator::size(ITextMeasurement* measurement)
{
    const double x = xDimension();
    const bool visible = textVisible();
    const BarcodeData addon = encodeEanAddon(fixedAddonText());
    // With text and no add-on this comes to 9 + 95 + 9 = 113 modules, the right-hand nine being
    // shared by the last digit and the mark. With an add-on, the last digit stands in the gap
    // before it, and the mark needs nine more behind it.
    double modules = (visible ? OUTSIDE_MODULES : 0) + EAN13_MODULES;
    if (addon.status == 0)
        modules += OUTSIDE_MODULES + addon.width + (lightMarginIndicator() ? OUTSIDE_MODULES : 0);
    else if (visible || lightMarginIndicator())
        modules += OUTSIDE_MODULES;
    double height = guardBarHeight();
    // The digits hang below the shortened bars beside the guard bars, so the taller of the two
    // decides.
    if (visible)
        height = effectiveBarHeight() + std::max(GUARD_EXTENSION, mainTextMetrics(measurement).height + DIGIT_GAP);
    return {modules * x, height};
}

void UPCAGenerator::draw(ICanvas* canvas, ITextMeasurement* measurement, const Point& origin)
{
    const double x = xDimension();
    const double barHeight = effectiveBarHeight();
    const double guardHeight = guardBarHeight();
    const bool visible = textVisible();
    const double adjustment = widthAdjustment();
    const double left = origin.x + (visible ? OUTSIDE_MODULES * x : 0);
    const std::string family = textFontFamily();
    const std::string style = textFontStyle();

    // Without text there is nothing to make room for, so the inner bars reach down as far as the
    // guard bars.
    paintModuleRanges(canvas, make(), UPCA_RANGES, left, origin.y, x, visible ? barHeight : guardHeight, guardHeight,
                      adjustment);

    const std::string addonText = fixedAddonText();
    const BarcodeData addon = encodeEanAddon(addonText);
    const bool hasAddon = addon.status == 0;

    if (visible)
    {
        const TextMetrics digits = mainTextMetrics(measurement);
        // Twelve digits are split 1, 5, 5, 1: 123456789012 prints as 1, 23456, 78901 and 2. The
        // two inner boxes cover modules 10 to 45 and 50 to 85 of the 95.
        const std::string s = fixedText();
        const double y = origin.y + barHeight + DIGIT_GAP;
        const FontSpec groupFont = digits.toFontSpec(family, style, 35 * x);
        const FontSpec outsideFont = digits.toFontSpec(family, style, OUTSIDE_MODULES * x);
        canvas->drawText(s.substr(1, 5), {left + 10 * x, y}, groupFont, 1, 1);
        canvas->drawText(s.substr(6, 5), {left + 50 * x, y}, groupFont, 1, 1);
        canvas->drawText(s.substr(11, 1), {left + EAN13_MODULES * x, y}, outsideFont, 1, hasAddon ? 1 : 2);
        canvas->drawText(s.substr(0, 1), {origin.x, y}, outsideFont, 1, 0);
    }

    TextMetrics addonDigits;
    if (hasAddon)
    {
        addonDigits = addonTextMetrics(measurement);
        paintAddon(canvas, *this, addon, addonText, addonDigits, {left + (EAN13_MODULES + OUTSIDE_MODULES) * x, origin.y},
                   guardHeight, x, adjustment, visible);
    }

    if (lightMarginIndicator())
    {
        const TextMetrics mark = plainTextMetrics(measurement, *this, ">");
        // The mark's box begins right after the last bar, of the add-on if there is one.
        double markX = left + EAN13_MODULES * x;
        if (hasAddon)
            markX += (OUTSIDE_MODULES + addon.width) * x;
        double y = origin.y + guardHeight - mark.height;
        // Beside an add-on the mark ends level with the bottom of a digit row at the top, but
        // never starts above the origin. Without one it is raised by its own height, because the
        // last digit uses the same box.
        if (visible && hasAddon)
            y = origin.y + std::max(addonDigits.height - mark.height, 0.0);
        else if (visible)
            y = origin.y + guardHeight - 2 * mark.height;
        canvas->drawText(">", {markX, y}, mark.toFontSpec(family, style, OUTSIDE_MODULES * x), 1, 2);
    }
}

} // namespace BarcodesLib
