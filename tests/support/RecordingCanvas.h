// A canvas for tests that records rectangles and texts in output coordinates, honouring scale and width adjustment.
#pragma once

#include "barcodeslib/IGenerator.h"

#include <ostream>
#include <string>
#include <vector>

namespace Testing
{

struct RecordedRect
{
    int slot = 1;
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};

struct RecordedText
{
    std::string text;
    BarcodesLib::Point position;
    BarcodesLib::FontSpec font;
    int slot = 1;
    int alignment = 0;
};

/// Rectangles are recorded as they appear in the output: scaled, widened by the adjustment around their centre,
/// and dropped when not positive.
class RecordingCanvas : public BarcodesLib::IRenderingCanvas
{
public:
    void drawText(const std::string& text, const BarcodesLib::Point& position, const BarcodesLib::FontSpec& font,
                  int colourSlot, int alignment) override;
    void drawRect(int colourSlot, double x, double y, double width, double height, double widthAdjustment) override;
    double scale() override { return m_scale; }
    void setScale(double scale) override { m_scale = scale; }

    std::vector<RecordedRect> rects;
    std::vector<RecordedText> texts;

private:
    double m_scale = 1;
};

/// Compares within 1e-9 mm.
bool nearlyEqual(const RecordedRect& a, const RecordedRect& b);
void PrintTo(const RecordedRect& r, std::ostream* os);

} // namespace Testing
