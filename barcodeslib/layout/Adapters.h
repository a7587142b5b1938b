// The layout chain: decorators that place a drawable on a page with margins, border, crop marks, canvas, background.
#pragma once

#include "barcodeslib/IGenerator.h"

#include <memory>

namespace BarcodesLib
{

/// A node of the layout chain. A null canvas only measures.
class IRenderable
{
protected:
    ~IRenderable() = default;

public:
    /// Renders the inner node, then grows `area.total` and, with a canvas, draws this layer (mm).
    virtual void render(RenderArea& area, IRenderingCanvas* canvas, ITextMeasurement* measurement) = 0;
};

/// Innermost node: the generator at a scale; sets both rectangles of the area.
class BarcodeAdapter : public IRenderable
{
public:
    BarcodeAdapter(std::shared_ptr<IDrawable> drawable, double scale);
    void render(RenderArea& area, IRenderingCanvas* canvas, ITextMeasurement* measurement) override;

private:
    std::shared_ptr<IDrawable> m_drawable;
    double m_scale;
};

/// Grows the total by the four margins (negative margins shrink it); draws nothing.
class MarginsAdapter : public IRenderable
{
public:
    MarginsAdapter(std::shared_ptr<IRenderable> inner, double left, double top, double right, double bottom);
    void render(RenderArea& area, IRenderingCanvas* canvas, ITextMeasurement* measurement) override;

private:
    std::shared_ptr<IRenderable> m_inner;
    double m_left;
    double m_top;
    double m_right;
    double m_bottom;
};

/// A frame of the given width around the inner total, in ink.
class BorderAdapter : public IRenderable
{
public:
    BorderAdapter(std::shared_ptr<IRenderable> inner, double width);
    void render(RenderArea& area, IRenderingCanvas* canvas, ITextMeasurement* measurement) override;

private:
    std::shared_ptr<IRenderable> m_inner;
    double m_width;
};

/// Eight crop marks in the registration colour, `offset` away from the corners of the inner total.
class CropMarksAdapter : public IRenderable
{
public:
    CropMarksAdapter(std::shared_ptr<IRenderable> inner, double offset, double lineWidth, double length);
    void render(RenderArea& area, IRenderingCanvas* canvas, ITextMeasurement* measurement) override;

private:
    std::shared_ptr<IRenderable> m_inner;
    double m_offset;
    double m_lineWidth;
    double m_length;
};

/// A page of fixed size around the symbol; a positive offset moves the symbol right and up.
class CanvasAdapter : public IRenderable
{
public:
    CanvasAdapter(std::shared_ptr<IRenderable> inner, const Size& canvasSize, const Point& offset);
    void render(RenderArea& area, IRenderingCanvas* canvas, ITextMeasurement* measurement) override;

private:
    std::shared_ptr<IRenderable> m_inner;
    Size m_canvasSize;
    Point m_offset;
};

/// Outermost node: fills the measured page with the background colour before drawing the rest.
class BackgroundAdapter : public IRenderable
{
public:
    explicit BackgroundAdapter(std::shared_ptr<IRenderable> inner);
    void render(RenderArea& area, IRenderingCanvas* canvas, ITextMeasurement* measurement) override;

private:
    std::shared_ptr<IRenderable> m_inner;
};

} // namespace BarcodesLib
