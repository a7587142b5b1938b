#include "rendering/OutlineBounds.h"

#include <QPointF>
#include <QtMath>

namespace Rendering
{

namespace
{

// The bounds below follow QPainterPath::computeBoundingRect and its curve extrema (qpainterpath.cpp, Qt 5.15)
// operation for operation, so that they give its doubles; TextLayoutTest holds them against QPainterPath.

struct Bezier
{
    double x1, y1, x2, y2, x3, y3, x4, y4;

    /// As QBezier::pointAt.
    QPointF pointAt(double t) const
    {
        const double m_t = 1. - t;
        double x;
        double y;
        {
            double a = x1 * m_t + x2 * t;
            double b = x2 * m_t + x3 * t;
            const double c = x3 * m_t + x4 * t;
            a = a * m_t + b * t;
            b = b * m_t + c * t;
            x = a * m_t + b * t;
        }
        {
            double a = y1 * m_t + y2 * t;
            double b = y2 * m_t + y3 * t;
            const double c = y3 * m_t + y4 * t;
            a = a * m_t + b * t;
            b = b * m_t + c * t;
            y = a * m_t + b * t;
        }
        return QPointF(x, y);
    }
};

/// Widens `e` by the curve's point at `t` when t lies on the curve.
void checkCurveAt(const Bezier& b, double t, Extent& e)
{
    if (!(t >= 0 && t <= 1))
        return;
    const QPointF p = b.pointAt(t);
    if (p.x() < e.minX)
        e.minX = p.x();
    else if (p.x() > e.maxX)
        e.maxX = p.x();
    if (p.y() < e.minY)
        e.minY = p.y();
    else if (p.y() > e.maxY)
        e.maxY = p.y();
}

/// Widens `e` by the turning points of one coordinate, whose derivative's coefficients are a, b and c.
void checkTurningPoints(const Bezier& bezier, double a, double b, double c, Extent& e)
{
    // A quadratic derivative would divide by zero; a straight curve is covered by its ends.
    if (qFuzzyIsNull(a))
    {
        if (!qFuzzyIsNull(b))
            checkCurveAt(bezier, -c / b, e);
        return;
    }
    const double discriminant = b * b - 4 * a * c;
    if (discriminant < 0)
        return;
    const double root = qSqrt(discriminant);
    const double rcp = 1 / (2 * a);
    checkCurveAt(bezier, (-b + root) * rcp, e);
    checkCurveAt(bezier, (-b - root) * rcp, e);
}

/// As qt_painterpath_bezier_extrema.
QRectF curveBounds(const Bezier& b)
{
    Extent e;
    if (b.x1 < b.x4)
    {
        e.minX = b.x1;
        e.maxX = b.x4;
    }
    else
    {
        e.minX = b.x4;
        e.maxX = b.x1;
    }
    if (b.y1 < b.y4)
    {
        e.minY = b.y1;
        e.maxY = b.y4;
    }
    else
    {
        e.minY = b.y4;
        e.maxY = b.y1;
    }
    checkTurningPoints(b, 3 * (-b.x1 + 3 * b.x2 - 3 * b.x3 + b.x4), 6 * (b.x1 - 2 * b.x2 + b.x3), 3 * (-b.x1 + b.x2),
                       e);
    checkTurningPoints(b, 3 * (-b.y1 + 3 * b.y2 - 3 * b.y3 + b.y4), 6 * (b.y1 - 2 * b.y2 + b.y3), 3 * (-b.y1 + b.y2),
                       e);
    return QRectF(e.minX, e.minY, e.maxX - e.minX, e.maxY - e.minY);
}

/// Widens `box` by the curve whose first element is `p`.
void widenByCurve(Extent& box, const QPainterPath::Element* p)
{
    const QRectF r = curveBounds({p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y, p[3].x, p[3].y});
    box.minX = std::min(box.minX, r.x());
    box.maxX = std::max(box.maxX, r.right());
    box.minY = std::min(box.minY, r.y());
    box.maxY = std::max(box.maxY, r.bottom());
}

QRectF toRect(const Extent& e)
{
    return QRectF(e.minX, e.minY, e.maxX - e.minX, e.maxY - e.minY);
}

Extent shrunk(const Extent& e, double factor)
{
    return {e.minX + factor * (1 + std::abs(e.minX)), e.minY + factor * (1 + std::abs(e.minY)),
            e.maxX - factor * (1 + std::abs(e.maxX)), e.maxY - factor * (1 + std::abs(e.maxY))};
}

bool strictlyInside(const QPainterPath::Element& point, const Extent& e)
{
    return point.x > e.minX && point.x < e.maxX && point.y > e.minY && point.y < e.maxY;
}

bool curveInside(const QPainterPath::Element* p, const Extent& e)
{
    return strictlyInside(p[1], e) && strictlyInside(p[2], e) && strictlyInside(p[0], e) && strictlyInside(p[3], e);
}

} // namespace

// The box is the least and greatest of the values the elements contribute, whatever their order: the points their
// own, each curve its box, which holds the curve's ends. A curve stays within its control points, so one whose
// control points lie inside the ends of all points and curves cannot move the box (a margin covers the rounding of
// its points), and only the curves that reach out are computed.

/// The sketch of `elements`, keeping the curves that are not inside their ends by `margin` (relative).
OutlineSketch sketchOf(const QVector<QPainterPath::Element>& elements, double margin)
{
    OutlineSketch sketch;
    const int n = elements.size();
    if (n == 0)
        return sketch;
    const QPainterPath::Element* e = elements.constData();
    sketch.points = {e[0].x, e[0].y, e[0].x, e[0].y};
    sketch.ends = sketch.points;
    const auto widen = [](Extent& extent, const QPainterPath::Element& point) {
        extent.minX = std::min(extent.minX, point.x);
        extent.maxX = std::max(extent.maxX, point.x);
        extent.minY = std::min(extent.minY, point.y);
        extent.maxY = std::max(extent.maxY, point.y);
    };
    for (int i = 1; i < n; ++i)
    {
        if (e[i].isMoveTo() || e[i].isLineTo())
            widen(sketch.points, e[i]);
        else if (!e[i].isCurveTo())
            continue;
        else if (i + 2 < n)
            i += 2;
        else
            break;
        widen(sketch.ends, e[i]);
    }
    const Extent inner = shrunk(sketch.ends, margin);
    for (int i = 1; i + 2 < n; ++i)
    {
        if (!e[i].isCurveTo())
            continue;
        if (!curveInside(e + i - 1, inner))
            sketch.curves.push_back(i - 1);
        i += 2;
    }
    return sketch;
}

OutlineBounds boundsOf(const OutlineSketch& sketch, const QVector<QPainterPath::Element>& elements)
{
    OutlineBounds result;
    if (elements.isEmpty())
        return result;
    const Extent inner = shrunk(sketch.ends, CURVE_MARGIN);
    result.points = sketch.points;
    Extent box = sketch.points;
    for (const int i : sketch.curves)
    {
        const QPainterPath::Element* p = elements.constData() + i;
        if (curveInside(p, inner))
            continue;
        result.reaching.push_back(i);
        widenByCurve(box, p);
    }
    result.box = toRect(box);
    return result;
}

OutlineBounds outlineBounds(const QVector<QPainterPath::Element>& elements)
{
    return boundsOf(sketchOf(elements, CURVE_MARGIN), elements);
}

/// The box of the outline measured by `before` once its elements were moved by (dx, dy) with translateElements.
/// Rounding keeps the order of values, so the points' extent moves as they do; the curves that did not reach out
/// are still well inside (by much more than the rounding of the move) and cannot move the box.
QRectF movedBounds(const OutlineBounds& before, const QVector<QPainterPath::Element>& moved, double dx, double dy)
{
    if (moved.isEmpty() || (dx == 0 && dy == 0))
        return before.box;
    Extent box{before.points.minX + dx, before.points.minY + dy, before.points.maxX + dx, before.points.maxY + dy};
    for (const int i : before.reaching)
        widenByCurve(box, moved.constData() + i);
    return toRect(box);
}

QRectF elementBounds(const QVector<QPainterPath::Element>& elements)
{
    return outlineBounds(elements).box;
}

} // namespace Rendering
