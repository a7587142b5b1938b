/*
 * Validates, repairs, measures and draws an EAN-8 symbol. Encoding and printing both start from
 * the normalized text, so bars and digits agree even when the stored text is short or has a wrong
 * check digit. The margin marks widen the symbol on both sides, and size() and draw() must use the
 * same boxes for them.
 */
#include "barcodeslib/ean/EAN8Generator.h"

#include "barcodeslib/Ascii.h"
#include "barcodeslib/ZintBridge.h"
#include "barcodeslib/ean/EanCommon.h"

#include <algorithm>
#include <zint.h>

namespace BarcodesLib
{

namespace
{

constexpr std::size_t DATA_DIGITS = 7;
// ISO/IEC 15420: 67 modules.
constexpr int EAN8_MODULES = 67;

} // namespace

EAN8Generator::EAN8Generator() : BarHeight(0.33, 18.23)
{
    setDefaultTextSize(8.0);
    setText("12345670");
}

std::string EAN8Generator::normalizedText(const std::string& text, bool appendCheckDigit) const
{
    return normalizeDigits(text, DATA_DIGITS, appendCheckDigit, gs1CheckDigit);
}

double EAN8Generator::guardBarHeight() const
{
    return effectiveBarHeight() + GUARD_EXTENSION;
}

// Normalizing without appending leaves 7 digits, or 8 if the text had that many. The cut gives the
// encoder 7 in either case.
BarcodeData EAN8Generator::make()
{
    // zint's EAN symbology makes an EAN-8 from seven digits and appends the same check digit.
    return encodeUpcEan(BARCODE_EANX, normalizedText(text(), false).substr(0, DATA_DIGITS));
}

TextMetrics EAN8Generator::mainTextMetrics(ITextMeasurement* measurement)
{
    // Four sample digits are fitted to 26 modules, a little less than the 28 of a digit group.
    return digitMetrics(measurement, *this, "6789", 26 * xDimension());
}

int EAN8Generator::validate()
{
    const std::string data = text();
    if (!allAsciiDigits(data))
        return IncorrectSymbols;
    if (data.size() < DATA_DIGITS)
        return NotEnoughData;
    if (data.size() > DATA_DIGITS + 1)
        return TooMuchData;
    // Seven digits pass without this test, as the check digit may be left out of the stored text.
    if (data.size() == DATA_DIGITS + 1 && !hasValidCheckDigit(data, gs1CheckDigit))
        return InvalidCheckDigit;
    return NoError;
}

Size EAN8Generator::size(ITextMeasurement* measurement)
{
    const double x = xDimension();
    // One box on each side: with marks the width is 67 + 18 = 85 modules, or 28.05 mm at X = 0.33
    // mm.
    const double width = (EAN8_MODULES + (lightMarginIndicator() ? 2 * OUTSIDE_MODULES : 0)) * x;
    double height = guardBarHeight();
    // The lower of guard bars and digits sets the bottom edge. At a bar height of 18.23 mm, digits
    // 2.5 mm high give 18.23 + 2.83 = 21.06 mm.
    if (textVisible())
        height = effectiveBarHeight() + std::max(GUARD_EXTENSION, mainTextMetrics(measurement).height + DIGIT_GAP);
    return {width, height};
}

void EAN8Generator::draw(ICanvas* canvas, ITextMeasurement* measurement, const Point& origin)
{
    const double x = xDimension();
    const double barHeight = effectiveBarHeight();
    const double guardHeight = guardBarHeight();
    const bool visible = textVisible();
    const bool marks = lightMarginIndicator();
    const double left = origin.x + (marks ? OUTSIDE_MODULES * x : 0);
    const std::string family = textFontFamily();
    const std::string style = textFontStyle();

    paintModuleRanges(canvas, make(), EAN8_RANGES, left, origin.y, x, visible ? barHeight : guardHeight, guardHeight,
                      widthAdjustment());

    // Measured even when the digits are hidden, because the marks below use these metrics too.
    const TextMetrics digits = mainTextMetrics(measurement);
    if (visible)
    {
        const std::string s = fixedText();
        const double y = origin.y + barHeight + DIGIT_GAP;
        const FontSpec font = digits.toFontSpec(family, style, 28 * x);
        canvas->drawText(s.substr(0, 4), {left + 3 * x, y}, font, 1, 1);
        // The second group starts after guard, first group and centre: 3 + 28 + 5 = 36 modules.
        canvas->drawText(s.substr(4, 4), {left + 36 * x, y}, font, 1, 1);
    }
    if (marks)
    {
        // The marks are set in the digit font, on the line of the digits or ending level with the guard bars.
        const double y = visible ? origin.y + barHeight + DIGIT_GAP : origin.y + guardHeight - digits.height;
        const FontSpec font = digits.toFontSpec(family, style, OUTSIDE_MODULES * x);
        // The mark boxes touch the bars on either side, so this one starts at the symbol's right
        // edge and the other at the origin.
        canvas->drawText(">", {left + EAN8_MODULES * x, y}, font, 1, 2);
        canvas->drawText("<", {origin.x, y}, font, 1, 0);
    }
}

} // namespace BarcodesLib
