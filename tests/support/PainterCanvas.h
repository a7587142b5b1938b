// Renders a layout chain into an image with QPainter, so that symbols can be handed to independent readers.
#pragma once

#include "barcodeslib/IGenerator.h"
#include "barcodeslib/layout/Adapters.h"

#include <QImage>
#include <QPainter>

#include <memory>

namespace Testing
{

/// Slot 0 white, slots 1 and 2 black; millimetres mapped at the given dots per millimetre. Texts are drawn as
/// plain QPainter text in their measured box, which is enough for a reader to ignore them.
class PainterCanvas : public BarcodesLib::IRenderingCanvas
{
public:
    PainterCanvas(QImage& image, double dotsPerMm, BarcodesLib::Point origin);
    void drawText(const std::string& text, const BarcodesLib::Point& position, const BarcodesLib::FontSpec& font,
                  int colourSlot, int alignment) override;
    void drawRect(int colourSlot, double x, double y, double width, double height, double widthAdjustment) override;
    double scale() override { return m_scale; }
    void setScale(double scale) override { m_scale = scale; }

private:
    QPainter m_painter;
    double m_dotsPerMm;
    BarcodesLib::Point m_origin;
    double m_scale = 1;
};

/// Measures the chain, then draws it into a white image at `dotsPerMm` (about 12 is 300 dpi).
QImage renderChain(BarcodesLib::IRenderable& root, BarcodesLib::ITextMeasurement& measurement, double dotsPerMm);

/// The usual test page: the generator with 5 mm margins and a background.
QImage renderWithMargins(const std::shared_ptr<BarcodesLib::IDrawable>& generator, double dotsPerMm = 12,
                         double margin = 5);

} // namespace Testing
