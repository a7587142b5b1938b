// The drawing and measuring contract between the symbology library and the rendering code, and the generator base.
#pragma once

#include "barcodeslib/Types.h"

#include <string>

namespace BarcodesLib
{

/// The drawing target. Colour slots: 0 background, 1 ink, 2 crop marks (registration colour).
/// Lengths are millimetres; the canvas multiplies positions, lengths, box widths and font scales by its scale,
/// but not `widthAdjustment`, which widens a rectangle around its centre in the final output.
class ICanvas
{
public:
    virtual ~ICanvas() = default;
    /// Draws `text`; the top of its ink lies at `position.y`; alignment 0 left, 1 centre, 2 right within the box
    /// from `position.x` to `position.x + font.width`.
    virtual void drawText(const std::string& text, const Point& position, const FontSpec& font, int colourSlot,
                          int alignment) = 0;
    /// Fills the rectangle; non-positive sizes (after the adjustment) draw nothing.
    virtual void drawRect(int colourSlot, double x, double y, double width, double height,
                          double widthAdjustment) = 0;
};

/// A canvas with a settable drawing scale (absolute, not cumulative).
class IRenderingCanvas : public ICanvas
{
public:
    virtual double scale() = 0;
    virtual void setScale(double scale) = 0;
};

/// Text measurement. An empty text measures {0, 0, 0, 1, 0}.
class ITextMeasurement
{
public:
    virtual ~ITextMeasurement() = default;
    /// Metrics of `text` whose ink is exactly `width` millimetres wide (point size searched in 1..200 by 0.1).
    virtual TextMetrics fitToWidth(const std::string& text, double width, const std::string& family,
                                   const std::string& style, bool underline) = 0;
    /// Ink extent of `text` set in `font`.
    virtual TextMetrics measure(const std::string& text, const FontSpec& font) = 0;
};

/// Anything that can be measured and drawn at scale 1, in millimetres.
class IDrawable
{
public:
    virtual ~IDrawable() = default;
    /// Extent of everything `draw` paints. Needs no canvas; `measurement` may be null for symbols without text.
    virtual Size size(ITextMeasurement* measurement) = 0;
    /// Paints with the top-left corner of the `size` box at `origin`.
    virtual void draw(ICanvas* canvas, ITextMeasurement* measurement, const Point& origin) = 0;
};

/// A barcode generator. Optional features are found by dynamic_cast to the capability interfaces.
class IGenerator : public IDrawable
{
public:
    /// Checks the stored data and options; 0 (NoError) means the symbol can be drawn.
    virtual int validate() = 0;
};

} // namespace BarcodesLib
