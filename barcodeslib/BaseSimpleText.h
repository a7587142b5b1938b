// One line of human-readable text centred under or over the bars, optionally with "<" and ">" quiet-zone marks.
#pragma once

#include "barcodeslib/BaseHumanReadableText.h"
#include "barcodeslib/IGenerator.h"

namespace BarcodesLib
{

class BaseSimpleText : public BaseHumanReadableText, public ISimpleText
{
public:
    bool textBelow() override { return m_textBelow; }
    void setTextBelow(bool value) override { m_textBelow = value; }
    double textDistance() override { return m_textDistance; }
    void setTextDistance(double distance) override { m_textDistance = distance; }

    /// The text to print.
    virtual std::string humanReadableText() = 0;

    /// Draws the text for a bar area of size `bars` whose block starts at `origin`; returns the bar area's corner.
    Point drawSimpleText(ICanvas* canvas, const Size& bars, ITextMeasurement* measurement, const Point& origin);
    /// Size of the bar area plus text.
    Size simpleTextSize(const Size& bars, ITextMeasurement* measurement);
    /// The text font at the current size; every other field at its default.
    FontSpec textFont();
    /// Whether a text is printed at all; `text` receives it.
    bool printedText(std::string& text);

private:
    bool m_textBelow = true;
    double m_textDistance = 1.0;
};

class BaseSimpleTextWithLightMargins : public BaseSimpleText
{
public:
    /// With `marks` false these behave exactly like drawSimpleText and simpleTextSize.
    Point drawSimpleTextWithMarks(ICanvas* canvas, const Size& bars, ITextMeasurement* measurement,
                                  const Point& origin, bool marks);
    Size simpleTextWithMarksSize(const Size& bars, ITextMeasurement* measurement, bool marks);
};

} // namespace BarcodesLib
