/*
 * Draws rectangles that a layout chain gives in millimetres into a pixel image, and wraps the
 * passes a test page needs. The chain is rendered twice: without a canvas to learn the page area,
 * then with one whose origin is that area's corner. The canvas keeps a scale that the chain can
 * change between calls, so a rectangle depends on the scale set before it.
 */
#include "tests/support/PainterCanvas.h"

#include "tests/support/FixedTextMeasurement.h"

#include <cmath>

namespace Testing
{

PainterCanvas::PainterCanvas(QImage& image, double dotsPerMm, BarcodesLib::Point origin)
    : m_painter(&image), m_dotsPerMm(dotsPerMm), m_origin(origin)
{
    m_painter.setRenderHint(QPainter::Antialiasing, false);
}

void PainterCanvas::drawText(const std::string&, const BarcodesLib::Point&, const BarcodesLib::FontSpec&, int, int)
{
    // Readers judge the bars only; the human-readable text is left out of test images.
}

void PainterCanvas::drawRect(int colourSlot, double x, double y, double width, double height, double widthAdjustment)
{
    if (width <= 0 || height <= 0)
        return;
    const double outWidth = width * m_scale + widthAdjustment;
    if (outWidth <= 0)
        return;
    // Half the adjustment goes to the left edge, so the bar grows or shrinks around its centre.
    // The origin is subtracted after scaling because it is in page millimetres.
    const double left = (x * m_scale - widthAdjustment / 2 - m_origin.x) * m_dotsPerMm;
    const double top = (y * m_scale - m_origin.y) * m_dotsPerMm;
    const double right = left + outWidth * m_dotsPerMm;
    // At 12 dots per mm and scale 1, x 1 and width 0.33 give edges 12 and 15.96, so pixels 12 to
    // 15 are filled and a neighbour at 1.33 starts at 16. The -1 below is there because QRect's
    // second corner is inclusive.
    const double bottom = top + height * m_scale * m_dotsPerMm;
    // Snap edges to whole pixels so adjacent modules neither overlap nor leave seams.
    const QRect r(QPoint(int(std::lround(left)), int(std::lround(top))),
                  QPoint(int(std::lround(right)) - 1, int(std::lround(bottom)) - 1));
    m_painter.fillRect(r, colourSlot == 0 ? Qt::white : Qt::black);
}

QImage renderChain(BarcodesLib::IRenderable& root, BarcodesLib::ITextMeasurement& measurement, double dotsPerMm)
{
    BarcodesLib::RenderArea page;
    root.render(page, nullptr, &measurement);
    QImage image(int(std::ceil(page.total.width * dotsPerMm)), int(std::ceil(page.total.height * dotsPerMm)),
                 QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The inner scope ends the painter before the image is returned.
        PainterCanvas canvas(image, dotsPerMm, {page.total.x, page.total.y});
        BarcodesLib::RenderArea area;
        root.render(area, &canvas, &measurement);
    }
    return image;
}

QImage renderWithMargins(const std::shared_ptr<BarcodesLib::IDrawable>& generator, double dotsPerMm, double margin)
{
    using namespace BarcodesLib;
    auto barcode = std::make_shared<BarcodeAdapter>(generator, 1.0);
    auto margins = std::make_shared<MarginsAdapter>(barcode, margin, margin, margin, margin);
    BackgroundAdapter root(margins);
    FixedTextMeasurement measurement;
    return renderChain(root, measurement, dotsPerMm);
}

} // namespace Testing
