#include "rendering/PaintCommands.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace Rendering
{

namespace
{

// The raster engine fills an aliased path from its device coordinates rounded to 1/64 pixel, and sets the pixels
// whose centres lie after the lower edge and up to the upper one. An axis-aligned rectangle therefore covers a block
// of pixels that can be worked out here and filled as such, at a fraction of the cost of a path. Coordinates whose
// rounding is in doubt (within TIE_MARGIN of a half 1/64 unit) keep going through the path.
constexpr double SUBPIXELS = 64;
constexpr long long HALF_PIXEL = 32;
constexpr double TIE_MARGIN = 1e-6;
// Beyond this (in 1/64 units) coordinates are left to the engine's own clipping.
constexpr double COORDINATE_LIMIT = 1e9;

/// One device coordinate of an edge in 1/64 pixel; false when its rounding is in doubt.
bool subpixel(double value, long long& rounded)
{
    const double scaled = value * SUBPIXELS;
    if (!(std::fabs(scaled) < COORDINATE_LIMIT))
        return false;
    const double whole = std::floor(scaled);
    if (std::fabs(scaled - whole - 0.5) < TIE_MARGIN)
        return false;
    rounded = static_cast<long long>(whole) + (scaled - whole > 0.5 ? 1 : 0);
    return true;
}

/// The 1/64 position shared by all coordinates of one edge; false unless they all round alike and clearly.
bool edge(std::initializer_list<double> values, long long& rounded)
{
    bool first = true;
    for (const double v : values)
    {
        long long q = 0;
        if (!subpixel(v, q) || (!first && q != rounded))
            return false;
        rounded = q;
        first = false;
    }
    return true;
}

long long floorDiv(long long n, long long d)
{
    return n >= 0 ? n / d : -((-n + d - 1) / d);
}

/// The pixels [first, end) whose centres c lie in lo < c <= hi.
void pixelSpan(long long a, long long b, int& first, int& end)
{
    const long long lo = std::min(a, b);
    const long long hi = std::max(a, b);
    first = static_cast<int>(floorDiv(lo - HALF_PIXEL, static_cast<long long>(SUBPIXELS)) + 1);
    end = static_cast<int>(floorDiv(hi - HALF_PIXEL, static_cast<long long>(SUBPIXELS)) + 1);
}

/// Whether commands[i] starts NewPath, MoveTo, four RLineTo steps around an axis-aligned rectangle, Fill (with an
/// optional ClosePath before the Fill): the form every bar and module is recorded in. `next` is the index after it.
bool isRectangle(const DrawCommandList& commands, size_t i, size_t& next)
{
    if (i + 7 > commands.size() || commands[i].type != DrawCommand::NewPath ||
        commands[i + 1].type != DrawCommand::MoveTo)
        return false;
    for (size_t k = 0; k < 4; ++k)
    {
        const DrawCommand& step = commands[i + 2 + k];
        if (step.type != DrawCommand::RLineTo || (k % 2 == 0 ? step.x1 : step.y1) != 0)
            return false;
    }
    size_t at = i + 6;
    if (commands[at].type == DrawCommand::ClosePath)
        ++at;
    if (at >= commands.size() || commands[at].type != DrawCommand::Fill)
        return false;
    next = at + 1;
    return true;
}

/// Whether the painter is the raster engine on an image, unclipped, opaque, plain source-over, and its transform
/// only scales and moves: then pixel blocks can stand in for aliased rectangles.
bool takesPixelBlocks(const QPainter& painter)
{
    const QPaintEngine* engine = painter.paintEngine();
    return engine && engine->type() == QPaintEngine::Raster && painter.device() &&
           painter.device()->devType() == QInternal::Image && !painter.hasClipping() &&
           painter.compositionMode() == QPainter::CompositionMode_SourceOver && painter.opacity() == 1.0 &&
           !painter.viewTransformEnabled() && painter.worldTransform().type() <= QTransform::TxScale;
}

/// Plays the commands; rectangles filled without anti-aliasing go straight to pixel blocks where that is exact.
class Player
{
public:
    Player(QPainter& painter, double factor) : m_painter(painter), m_factor(factor)
    {
        m_path.setFillRule(Qt::WindingFill);
        m_blocks = takesPixelBlocks(painter);
        m_transform = painter.worldTransform();
        m_antialiased = painter.testRenderHint(QPainter::Antialiasing);
    }

    ~Player()
    {
        if (m_deviceSpace)
            m_painter.setWorldTransform(m_transform);
    }

    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    void play(const DrawCommandList& commands, const std::function<QColor(int)>& slotColor)
    {
        for (size_t i = 0; i < commands.size(); ++i)
        {
            size_t next = 0;
            if (m_blocks && !m_antialiased && isRectangle(commands, i, next) && fillBlock(commands, i))
            {
                i = next - 1;
                continue;
            }
            play(commands, i, slotColor);
        }
    }

private:
    QPointF at(const QPointF& p) const { return QPointF(p.x() * m_factor, p.y() * m_factor); }

    void play(const DrawCommandList& commands, size_t i, const std::function<QColor(int)>& slotColor)
    {
        const DrawCommand& c = commands[i];
        if (m_blockStart && c.type >= DrawCommand::ClosePath && c.type <= DrawCommand::Fill)
            rebuildBlockPath(commands);
        switch (c.type)
        {
        case DrawCommand::SetColor:
            m_brush = QBrush(slotColor(c.colorIndex));
            break;
        case DrawCommand::NewPath:
            m_path = QPainterPath();
            m_path.setFillRule(Qt::WindingFill);
            m_blockStart = 0;
            break;
        case DrawCommand::MoveTo:
            m_current = QPointF(c.x1, c.y1);
            m_path.moveTo(at(m_current));
            break;
        case DrawCommand::LineTo:
            m_current = QPointF(c.x1, c.y1);
            m_path.lineTo(at(m_current));
            break;
        case DrawCommand::RLineTo:
            m_current += QPointF(c.x1, c.y1);
            m_path.lineTo(at(m_current));
            break;
        case DrawCommand::CurveTo:
            m_current = QPointF(c.x3, c.y3);
            m_path.cubicTo(at(QPointF(c.x1, c.y1)), at(QPointF(c.x2, c.y2)), at(m_current));
            break;
        case DrawCommand::Fill:
            toUserSpace();
            m_painter.fillPath(m_path, m_brush);
            break;
        case DrawCommand::BeginText:
            m_antialiased = true;
            m_painter.setRenderHint(QPainter::Antialiasing, true);
            break;
        case DrawCommand::BeginRect:
            m_antialiased = false;
            m_painter.setRenderHint(QPainter::Antialiasing, false);
            break;
        default:
            break;
        }
    }

    /// Fills the rectangle starting at commands[i] as the block of pixels its path covers; false (nothing done)
    /// when that block is in doubt. The path state afterwards is the one the rectangle's commands leave.
    bool fillBlock(const DrawCommandList& commands, size_t i)
    {
        if (m_brush.style() != Qt::SolidPattern)
            return false;
        // The corners as the path would have them: the current point moved step by step.
        QPointF corner[5];
        corner[0] = QPointF(commands[i + 1].x1, commands[i + 1].y1);
        for (size_t k = 0; k < 4; ++k)
            corner[k + 1] = corner[k] + QPointF(commands[i + 2 + k].x1, commands[i + 2 + k].y1);
        QPointF device[5];
        for (size_t k = 0; k < 5; ++k)
            device[k] = m_transform.map(at(corner[k]));
        long long left = 0;
        long long right = 0;
        long long top = 0;
        long long bottom = 0;
        if (!edge({device[0].x(), device[1].x(), device[4].x()}, left) || !edge({device[2].x(), device[3].x()}, right) ||
            !edge({device[0].y(), device[3].y(), device[4].y()}, top) || !edge({device[1].y(), device[2].y()}, bottom))
            return false;
        int x0 = 0;
        int x1 = 0;
        int y0 = 0;
        int y1 = 0;
        pixelSpan(left, right, x0, x1);
        pixelSpan(top, bottom, y0, y1);
        if (x1 > x0 && y1 > y0)
        {
            toDeviceSpace();
            m_painter.fillRect(QRect(x0, y0, x1 - x0, y1 - y0), m_brush);
        }
        // The path is built only if a later command carries on with it.
        m_path = QPainterPath();
        m_path.setFillRule(Qt::WindingFill);
        m_blockStart = i + 1;
        m_current = corner[4];
        return true;
    }

    /// The path a filled block's commands leave, for commands that continue it without starting a new one.
    void rebuildBlockPath(const DrawCommandList& commands)
    {
        const size_t start = m_blockStart;
        m_blockStart = 0;
        QPointF current(commands[start].x1, commands[start].y1);
        m_path.moveTo(at(current));
        for (size_t k = 1; k <= 4; ++k)
        {
            current += QPointF(commands[start + k].x1, commands[start + k].y1);
            m_path.lineTo(at(current));
        }
    }

    void toDeviceSpace()
    {
        if (m_deviceSpace)
            return;
        m_painter.setWorldTransform(QTransform());
        m_deviceSpace = true;
    }

    void toUserSpace()
    {
        if (!m_deviceSpace)
            return;
        m_painter.setWorldTransform(m_transform);
        m_deviceSpace = false;
    }

    QPainter& m_painter;
    double m_factor;
    QTransform m_transform;
    bool m_blocks = false;
    bool m_antialiased = false;
    bool m_deviceSpace = false;
    /// The MoveTo of the last rectangle filled as a block, while its path is still the current one (else 0).
    size_t m_blockStart = 0;
    QBrush m_brush;
    QPainterPath m_path;
    QPointF m_current{0, 0};
};

} // namespace

void paintCommands(QPainter& painter, const DrawCommandList& commands, double factor,
                   const std::function<QColor(int)>& slotColor)
{
    Player(painter, factor).play(commands, slotColor);
}

} // namespace Rendering
