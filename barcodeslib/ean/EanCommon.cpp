/*
 * Holds the digit repair, encoding, painting and font measuring that the EAN generators build on.
 * Text is first normalized, then encoded to one module row, which is painted range by range so
 * that guards and data bars can differ in height. Digit metrics are computed before painting,
 * because the add-on's bars start below its digits. The functions keep no state between calls.
 */
#include "barcodeslib/ean/EanCommon.h"

#include "barcodeslib/Ascii.h"
#include "barcodeslib/ModulePainter.h"
#include "barcodeslib/ZintBridge.h"

#include <algorithm>
#include <mutex>
#include <zint.h>

namespace BarcodesLib
{

namespace
{

// Automatically sized add-on digits are set at 0.8 times the main digits, smaller than the number they belong to.
constexpr double ADDON_FONT_SCALE = 0.8;

} // namespace

std::string normalizeDigits(const std::string& text, std::size_t dataDigits, bool appendCheckDigit,
                            const CheckDigitFunction& checkDigit)
{
    std::string digits = keepOnly(text, "0123456789");
    if (digits.size() < dataDigits)
        digits.append(dataDigits - digits.size(), '0');
    if (digits.size() > dataDigits + 1)
        digits.resize(dataDigits + 1);
    // Padding and cutting leave just two possible lengths here. With 7 data digits, "12345678"
    // becomes 12345670, while "123" becomes 1230000 and gains a check digit only on request.
    if (digits.size() == dataDigits + 1)
        digits.back() = checkDigit(digits.substr(0, dataDigits));
    else if (appendCheckDigit)
        digits += checkDigit(digits);
    return digits;
}

bool hasValidCheckDigit(const std::string& digits, const CheckDigitFunction& checkDigit)
{
    // An empty string has no last digit to compare, and back() on it would be undefined.
    if (digits.empty())
        return false;
    return digits.back() == checkDigit(digits.substr(0, digits.size() - 1));
}

BarcodeData encodeUpcEan(int symbology, const std::string& digits)
{
    ZintOptions zint;
    zint.symbology = symbology;
    return encodeSymbol(zint, digits);
}

void paintModuleRanges(ICanvas* canvas, const BarcodeData& data, const ModuleRange* ranges, std::size_t count,
                       double left, double top, double x, double dataHeight, double guardHeight, double adjustment)
{
    if (data.bits.empty())
        return;
    const std::vector<bool>& row = data.bits[0];
    const int width = static_cast<int>(row.size());
    ModulePainter painter(canvas, x);
    for (std::size_t i = 0; i < count; ++i)
    {
        const ModuleRange& range = ranges[i];
        // A range beyond the row is skipped and one that crosses its end is cut below, so a short
        // row does not lead to modules outside it being requested.
        if (range.start >= width)
            continue;
        // Each range is placed from its own start, not from the end of the one before: module 45
        // at X = 0.33 mm lies 14.85 mm right of `left`.
        painter.paintRowRange(row, range.start, std::min(range.end, width), left + range.start * x, top,
                              range.guard ? guardHeight : dataHeight, adjustment);
    }
}

void drawAddonDigits(ICanvas* canvas, const std::string& digits, const TextMetrics& metrics, const std::string& family,
                     const std::string& style, bool justify, const Point& at, double width)
{
    if (digits.empty())
        return;
    if (!justify)
    {
        canvas->drawText(digits, at, metrics.toFontSpec(family, style, width), 1, 1);
        return;
    }
    // The early return for no digits keeps this from dividing by zero. Five digits over 15.51 mm
    // get 3.102 mm each.
    const double share = width / digits.size();
    for (std::size_t i = 0; i < digits.size(); ++i)
        canvas->drawText(digits.substr(i, 1), {at.x + i * share, at.y}, metrics.toFontSpec(family, style, share), 1, 1);
}

void paintAddon(ICanvas* canvas, IAddon& font, const BarcodeData& bars, const std::string& digits,
                const TextMetrics& metrics, const Point& at, double guardHeight, double x, double adjustment,
                bool digitsVisible)
{
    // The digits take their height from the bars, whose lower end stays put: with digits 2 mm high
    // and a guard height of 24.5 mm, the bars start at 2.33 mm and are 22.17 mm long.
    const double top = digitsVisible ? metrics.height + DIGIT_GAP : 0;
    ModulePainter painter(canvas, x);
    painter.paintBitRows(bars.bits, at.x, at.y + top, {guardHeight - top}, adjustment);
    if (digitsVisible)
        drawAddonDigits(canvas, digits, metrics, font.addonFontFamily(), font.addonFontStyle(), font.addonJustify(),
                        at, bars.width * x);
}

TextMetrics measureText(ITextMeasurement* measurement, const std::string& text, const FontSpec& font)
{
    if (!measurement)
        return {0, 0, 0, 1, 0};
    return measurement->measure(text, font);
}

TextMetrics fitText(ITextMeasurement* measurement, const std::string& text, double width, const std::string& family,
                    const std::string& style)
{
    if (!measurement)
        return {0, 0, 0, 1, 0};
    return measurement->fitToWidth(text, width, family, style, false);
}

TextMetrics digitMetrics(ITextMeasurement* measurement, IHumanReadableText& text, const std::string& sample,
                         double fitWidth)
{
    // Only the automatic size depends on `fitWidth`; a manual size is measured as set, so its
    // digits may be wider than their group.
    if (text.textAutoSize())
        return fitText(measurement, sample, fitWidth, text.textFontFamily(), text.textFontStyle());
    return plainTextMetrics(measurement, text, sample);
}

TextMetrics addonDigitMetrics(ITextMeasurement* measurement, IAddon& addon, const TextMetrics& digits)
{
    FontSpec font;
    font.family = addon.addonFontFamily();
    font.style = addon.addonFontStyle();
    if (addon.addonAutoSize())
    {
        font.size = digits.pointSize;
        // Multiplies the scale already found for the main digits and keeps their point size, so
        // both shrink or grow together: a main scale of 0.9 gives 0.72.
        font.scale = digits.scale * ADDON_FONT_SCALE;
        font.measured = true;
    }
    else
    {
        font.size = addon.addonFontSize();
    }
    // Measured again in both cases, since family, style and size can differ from the main digits.
    // The resulting height decides where the add-on bars start.
    return measureText(measurement, "56789", font);
}

TextMetrics plainTextMetrics(ITextMeasurement* measurement, IHumanReadableText& font, const std::string& text)
{
    FontSpec spec;
    spec.family = font.textFontFamily();
    spec.style = font.textFontStyle();
    // Takes the set text size without any fitting, which suits a lone mark as well as manually
    // sized digits.
    spec.size = font.textSize();
    return measureText(measurement, text, spec);
}

} // namespace BarcodesLib
