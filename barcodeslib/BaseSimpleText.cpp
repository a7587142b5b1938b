/*
 * Places one line of human-readable text next to a bar area, with optional "<" and ">" marks at
 * its sides. The size methods and the drawing methods repeat the same layout arithmetic, so a
 * change to one needs the same change in the other. Drawing paints only the text and marks and
 * returns the corner at which the bars belong.
 */
#include "barcodeslib/BaseSimpleText.h"

#include <algorithm>

namespace BarcodesLib
{

FontSpec BaseSimpleText::textFont()
{
    FontSpec font;
    font.family = textFontFamily();
    font.style = textFontStyle();
    font.size = textSize();
    return font;
}

bool BaseSimpleText::printedText(std::string& text)
{
    // Hidden text leaves the caller's string untouched; visible but empty text also counts as
    // nothing to print, so no textDistance() is reserved for it.
    if (!textVisible())
        return false;
    text = humanReadableText();
    return !text.empty();
}

Size BaseSimpleText::simpleTextSize(const Size& bars, ITextMeasurement* measurement)
{
    std::string text;
    if (!printedText(text))
        return bars;
    const TextMetrics t = measurement->measure(text, textFont());
    return {std::max(bars.width, t.width), bars.height + t.height + textDistance()};
}

Point BaseSimpleText::drawSimpleText(ICanvas* canvas, const Size& bars, ITextMeasurement* measurement,
                                     const Point& origin)
{
    std::string text;
    if (!printedText(text))
        return origin;
    const TextMetrics t = measurement->measure(text, textFont());
    const double blockWidth = std::max(bars.width, t.width);
    const double textY = origin.y + (textBelow() ? bars.height + textDistance() : 0.0);
    canvas->drawText(text, {origin.x, textY}, t.toFontSpec(textFontFamily(), textFontStyle(), blockWidth), 1, 1);
    // Text wider than the bars pushes them in by half the excess: with bars 30 wide and text 40
    // wide, they start 5 to the right of the origin.
    return {origin.x + std::max(0.0, t.width - bars.width) / 2,
            textBelow() ? origin.y : origin.y + t.height + textDistance()};
}

Size BaseSimpleTextWithLightMargins::simpleTextWithMarksSize(const Size& bars, ITextMeasurement* measurement,
                                                             bool marks)
{
    Size s = simpleTextSize(bars, measurement);
    if (!marks)
        return s;
    const FontSpec font = textFont();
    const double left = measurement->measure("<", font).width;
    const double right = measurement->measure(">", font).width;
    s.width += 2 * left + 2 * right;
    return s;
}

Point BaseSimpleTextWithLightMargins::drawSimpleTextWithMarks(ICanvas* canvas, const Size& bars,
                                                              ITextMeasurement* measurement, const Point& origin,
                                                              bool marks)
{
    if (!marks)
        return drawSimpleText(canvas, bars, measurement, origin);
    const FontSpec font = textFont();
    const TextMetrics mark = measurement->measure("<", font);
    const double markBox = 2 * mark.width;

    double offsetY = bars.height - mark.height;
    double blockWidth = bars.width;
    std::string text;
    if (printedText(text))
    {
        const TextMetrics t = measurement->measure(text, font);
        // Aligns the bottom of the marks with the bottom of the text line; without text, the value
        // set above aligns them with the bottom of the bars.
        offsetY = (textBelow() ? bars.height + textDistance() : 0.0) + t.height - mark.height;
        blockWidth = std::max(bars.width, t.width);
    }
    const FontSpec markFont = mark.toFontSpec(textFontFamily(), textFontStyle(), markBox);
    canvas->drawText("<", {origin.x, origin.y + offsetY}, markFont, 1, 0);
    canvas->drawText(">", {origin.x + markBox + blockWidth, origin.y + offsetY}, markFont, 1, 2);
    // The origin moves past the left mark's box, so the returned corner already includes it.
    return drawSimpleText(canvas, bars, measurement, {origin.x + markBox, origin.y});
}

} // namespace BarcodesLib
