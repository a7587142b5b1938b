/*
 * Stores drawing calls in two lists, in call order, after applying the current scale, so that
 * tests can compare geometry without pixels. A later setScale() leaves stored entries as they are.
 */
#include "tests/support/RecordingCanvas.h"

#include <cmath>

namespace Testing
{

void RecordingCanvas::drawText(const std::string& text, const BarcodesLib::Point& position,
                               const BarcodesLib::FontSpec& font, int colourSlot, int alignment)
{
    RecordedText t{text, {position.x * m_scale, position.y * m_scale}, font, colourSlot, alignment};
    t.font.width *= m_scale;
    t.font.scale *= m_scale;
    texts.push_back(t);
}

void RecordingCanvas::drawRect(int colourSlot, double x, double y, double width, double height,
                               double widthAdjustment)
{
    if (width <= 0 || height <= 0)
        return;
    // The adjustment is in output units and is not scaled: x 1, width 2, scale 3 and adjustment
    // -0.5 give width 5.5 at x 3.25.
    const double outWidth = width * m_scale + widthAdjustment;
    if (outWidth <= 0)
        return;
    rects.push_back({colourSlot, x * m_scale - widthAdjustment / 2, y * m_scale, outWidth, height * m_scale});
}

bool nearlyEqual(const RecordedRect& a, const RecordedRect& b)
{
    auto eq = [](double p, double q) { return std::fabs(p - q) < 1e-9; };
    return a.slot == b.slot && eq(a.x, b.x) && eq(a.y, b.y) && eq(a.width, b.width) && eq(a.height, b.height);
}

// GoogleTest finds this overload by its name and namespace and uses it in failure messages.
void PrintTo(const RecordedRect& r, std::ostream* os)
{
    *os << "rect[" << r.slot << "](" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << ")";
}

} // namespace Testing
