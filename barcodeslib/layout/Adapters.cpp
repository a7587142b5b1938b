/*
 * Measures and draws a page as nested layers that share one RenderArea. A wrapping layer lets its
 * inner node fill the area and then, where it adds space, changes area.total, so the order of
 * nesting decides what a margin or frame encloses. The barcode's corner is the origin and y grows
 * downwards, so layers to the left or above reach negative coordinates.
 */
#include "barcodeslib/layout/Adapters.h"

namespace BarcodesLib
{

namespace
{

// Moves the origin back as well as adding size, so the content keeps its coordinates: {0, 0, 50,
// 20} grown by 2 left and right and 3 above and below becomes {-2, -3, 54, 26}.
void grow(Rect& r, double left, double top, double right, double bottom)
{
    r.x -= left;
    r.y -= top;
    r.width += left + right;
    r.height += top + bottom;
}

} // namespace

BarcodeAdapter::BarcodeAdapter(std::shared_ptr<IDrawable> drawable, double scale)
    : m_drawable(std::move(drawable)), m_scale(scale)
{
}

void BarcodeAdapter::render(RenderArea& area, IRenderingCanvas* canvas, ITextMeasurement* measurement)
{
    const Size s = m_drawable->size(measurement);
    area.barcode = {0, 0, s.width * m_scale, s.height * m_scale};
    area.total = area.barcode;
    if (!canvas)
        return;
    // The generator draws in its own unscaled millimetres; the canvas applies the scale.
    const double saved = canvas->scale();
    canvas->setScale(m_scale);
    m_drawable->draw(canvas, measurement, {0, 0});
    // The outer layers compute in already scaled millimetres and must not inherit the generator's
    // scale.
    canvas->setScale(saved);
}

MarginsAdapter::MarginsAdapter(std::shared_ptr<IRenderable> inner, double left, double top, double right,
                               double bottom)
    : m_inner(std::move(inner)), m_left(left), m_top(top), m_right(right), m_bottom(bottom)
{
}

void MarginsAdapter::render(RenderArea& area, IRenderingCanvas* canvas, ITextMeasurement* measurement)
{
    m_inner->render(area, canvas, measurement);
    grow(area.total, m_left, m_top, m_right, m_bottom);
}

BorderAdapter::BorderAdapter(std::shared_ptr<IRenderable> inner, double width) : m_inner(std::move(inner)), m_width(width)
{
}

void BorderAdapter::render(RenderArea& area, IRenderingCanvas* canvas, ITextMeasurement* measurement)
{
    m_inner->render(area, canvas, measurement);
    const double w = m_width;
    grow(area.total, w, w, w, w);
    const Rect& g = area.total;
    // The total is already grown here, so a frame that is not drawn still takes its space and
    // measuring agrees with drawing. The negated comparisons also stop at NaN.
    if (!canvas || !(g.width > w) || !(g.height > w))
        return;
    canvas->drawRect(1, g.x, g.y, g.width, w, 0);
    canvas->drawRect(1, g.x, g.y, w, g.height, 0);
    canvas->drawRect(1, g.x, g.y + g.height - w, g.width, w, 0);
    canvas->drawRect(1, g.x + g.width - w, g.y, w, g.height, 0);
}

CropMarksAdapter::CropMarksAdapter(std::shared_ptr<IRenderable> inner, double offset, double lineWidth, double length)
    : m_inner(std::move(inner)), m_offset(offset), m_lineWidth(lineWidth), m_length(length)
{
}

void CropMarksAdapter::render(RenderArea& area, IRenderingCanvas* canvas, ITextMeasurement* measurement)
{
    m_inner->render(area, canvas, measurement);
    // Distance from an edge to the far end of a mark: offset 2 and length 5 give 7, so with the
    // edge at 0 the left marks run from -7 to -2, and the total grows by 7 on every side.
    const double s = m_offset + m_length;
    if (canvas)
    {
        const Rect r = area.total;
        const double half = m_lineWidth / 2;
        const double l = m_length;
        const double lw = m_lineWidth;
        // Each mark lies on the line through one edge, centred across its thickness.
        canvas->drawRect(2, r.x - s, r.y - half, l, lw, 0);
        canvas->drawRect(2, r.x - s, r.y + r.height - half, l, lw, 0);
        canvas->drawRect(2, r.x + r.width + m_offset, r.y - half, l, lw, 0);
        canvas->drawRect(2, r.x + r.width + m_offset, r.y + r.height - half, l, lw, 0);
        canvas->drawRect(2, r.x - half, r.y - s, lw, l, 0);
        canvas->drawRect(2, r.x + r.width - half, r.y - s, lw, l, 0);
        canvas->drawRect(2, r.x - half, r.y + r.height + m_offset, lw, l, 0);
        canvas->drawRect(2, r.x + r.width - half, r.y + r.height + m_offset, lw, l, 0);
    }
    grow(area.total, s, s, s, s);
}

CanvasAdapter::CanvasAdapter(std::shared_ptr<IRenderable> inner, const Size& canvasSize, const Point& offset)
    : m_inner(std::move(inner)), m_canvasSize(canvasSize), m_offset(offset)
{
}

void CanvasAdapter::render(RenderArea& area, IRenderingCanvas* canvas, ITextMeasurement* measurement)
{
    m_inner->render(area, canvas, measurement);
    const Rect& b = area.barcode;
    // Only the barcode's rectangle counts, so growth by inner layers is discarded. A 50 x 20
    // barcode at 0, 0 on a 100 x 60 page gives dx = 25 and dy = 20; offset 5, 5 then yields {-30,
    // -15, 100, 60}, which places the symbol 5 to the right and 5 up.
    const double dx = (m_canvasSize.width - b.width) * 0.5;
    const double dy = (m_canvasSize.height - b.height) * 0.5;
    area.total = {b.x - dx - m_offset.x, b.y - dy + m_offset.y, b.width + 2 * dx, b.height + 2 * dy};
}

BackgroundAdapter::BackgroundAdapter(std::shared_ptr<IRenderable> inner) : m_inner(std::move(inner))
{
}

void BackgroundAdapter::render(RenderArea& area, IRenderingCanvas* canvas, ITextMeasurement* measurement)
{
    if (canvas)
    {
        // The fill must lie under everything else, yet its size is known only after the inner
        // nodes have run, hence a first pass without a canvas into a separate area.
        RenderArea page;
        m_inner->render(page, nullptr, measurement);
        canvas->drawRect(0, page.total.x, page.total.y, page.total.width, page.total.height, 0);
    }
    m_inner->render(area, canvas, measurement);
}

} // namespace BarcodesLib
