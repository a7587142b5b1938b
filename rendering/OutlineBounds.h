// The box of a text outline as QPainterPath::boundingRect gives it, found from the few curves that can reach out.
#pragma once

#include <QPainterPath>
#include <QRectF>
#include <QVector>
#include <algorithm>
#include <cmath>
#include <vector>

namespace Rendering
{

/// A box as its least and greatest coordinates.
struct Extent
{
    double minX;
    double minY;
    double maxX;
    double maxY;
};

/// What an outline's box is found from: the extent of its points, that of all its points and curve ends, and the
/// curves that may reach past the latter (the first of each curve's four elements).
struct OutlineSketch
{
    Extent points{0, 0, 0, 0};
    Extent ends{0, 0, 0, 0};
    std::vector<int> curves;
};

/// The bounds of an outline with what moving it needs: the extent of its points, and the curves that reach past
/// the ends of all points and curves (the others cannot move the box).
struct OutlineBounds
{
    QRectF box;
    Extent points{0, 0, 0, 0};
    std::vector<int> reaching;
};

/// The margin within which curves are computed: far beyond the rounding of a curve's points.
constexpr double CURVE_MARGIN = 1e-9;
/// The margin of a glyph's own sketch: beyond the rounding of moving it by up to MAX_GLYPH_MOVE too.
constexpr double GLYPH_CURVE_MARGIN = 1e-6;
constexpr double MAX_GLYPH_MOVE = 1e6;

/// The sketch of `elements`, keeping the curves that are not inside its ends by `margin` (relative to the ends).
OutlineSketch sketchOf(const QVector<QPainterPath::Element>& elements, double margin);

/// The bounds of `elements` from their sketch (taken with a margin of at least CURVE_MARGIN); `box` is what
/// QPainterPath::boundingRect gives for them, to the last bit.
OutlineBounds boundsOf(const OutlineSketch& sketch, const QVector<QPainterPath::Element>& elements);

/// boundsOf the elements' own sketch.
OutlineBounds outlineBounds(const QVector<QPainterPath::Element>& elements);

/// The box of the outline measured by `before` once its elements were moved by (dx, dy), each coordinate added
/// to as QPainterPath::translate does (nothing when both are zero).
QRectF movedBounds(const OutlineBounds& before, const QVector<QPainterPath::Element>& moved, double dx, double dy);

/// What QPainterPath::boundingRect gives for a path of `elements`, to the last bit.
QRectF elementBounds(const QVector<QPainterPath::Element>& elements);

/// Builds the sketch of glyph outlines appended one after the other from the glyphs' own: the extents move as the
/// points do (rounding keeps their order), and a curve well inside its glyph is well inside the text.
class SketchBuilder
{
public:
    /// Records a glyph's elements, sketched as `glyph`, moved by (dx, dy) as appendMoved put them at `first`.
    void add(const QVector<QPainterPath::Element>& elements, const OutlineSketch& glyph, int first, double dx,
             double dy)
    {
        if (elements.isEmpty())
            return;
        // A trailing move is dropped by the next glyph, and a far move rounds beyond the glyph's margin.
        if (elements.constLast().isMoveTo() || !(std::abs(dx) < MAX_GLYPH_MOVE && std::abs(dy) < MAX_GLYPH_MOVE))
            m_valid = false;
        const bool still = dx == 0 && dy == 0;
        const auto moved = [&](const Extent& e) {
            return still ? e : Extent{e.minX + dx, e.minY + dy, e.maxX + dx, e.maxY + dy};
        };
        const Extent points = moved(glyph.points);
        const Extent ends = moved(glyph.ends);
        if (m_empty)
        {
            m_sketch.points = points;
            m_sketch.ends = ends;
            m_empty = false;
        }
        else
        {
            widen(m_sketch.points, points);
            widen(m_sketch.ends, ends);
        }
        for (const int i : glyph.curves)
            m_sketch.curves.push_back(first + i);
    }

    /// The sketch, when every glyph could be taken as it is.
    bool valid() const { return m_valid; }
    const OutlineSketch& sketch() const { return m_sketch; }

private:
    static void widen(Extent& e, const Extent& by)
    {
        e.minX = std::min(e.minX, by.minX);
        e.maxX = std::max(e.maxX, by.maxX);
        e.minY = std::min(e.minY, by.minY);
        e.maxY = std::max(e.maxY, by.maxY);
    }

    OutlineSketch m_sketch;
    bool m_empty = true;
    bool m_valid = true;
};

} // namespace Rendering
