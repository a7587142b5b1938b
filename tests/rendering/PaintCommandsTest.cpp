#include "rendering/PaintCommands.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <gtest/gtest.h>
#include <cmath>
#include <random>

using namespace Rendering;

namespace
{

constexpr int WIDTH = 97;
constexpr int HEIGHT = 83;

QColor colourOf(int slot)
{
    return slot == 0 ? QColor(250, 240, 200, 255) : QColor(20, 40, 160, slot == 1 ? 255 : 120);
}

/// A painter set up as the raster writer sets its own: y up, moved by a fraction of a pixel.
void setUp(QPainter& painter, double dx, double dy)
{
    painter.scale(1, -1);
    painter.translate(0, -HEIGHT);
    painter.translate(dx, dy);
}

QImage blank()
{
    QImage image(WIDTH, HEIGHT, QImage::Format_ARGB32);
    image.fill(0x40ff8000);
    return image;
}

/// What the commands must give: every path built and filled by QPainter, as the commands say.
QImage reference(const DrawCommandList& commands, double factor, double dx, double dy)
{
    QImage image = blank();
    QPainter painter(&image);
    setUp(painter, dx, dy);
    QBrush brush;
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    QPointF current;
    const auto at = [factor](const QPointF& p) { return p * factor; };
    for (const DrawCommand& c : commands)
    {
        if (c.type == DrawCommand::SetColor)
            brush = QBrush(colourOf(c.colorIndex));
        else if (c.type == DrawCommand::NewPath)
            path = QPainterPath();
        else if (c.type == DrawCommand::MoveTo)
            path.moveTo(at(current = QPointF(c.x1, c.y1)));
        else if (c.type == DrawCommand::LineTo)
            path.lineTo(at(current = QPointF(c.x1, c.y1)));
        else if (c.type == DrawCommand::RLineTo)
            path.lineTo(at(current += QPointF(c.x1, c.y1)));
        else if (c.type == DrawCommand::Fill)
            painter.fillPath(path, brush);
        else if (c.type == DrawCommand::BeginText || c.type == DrawCommand::BeginRect)
            painter.setRenderHint(QPainter::Antialiasing, c.type == DrawCommand::BeginText);
        path.setFillRule(Qt::WindingFill);
    }
    return image;
}

QImage played(const DrawCommandList& commands, double factor, double dx, double dy)
{
    QImage image = blank();
    QPainter painter(&image);
    setUp(painter, dx, dy);
    paintCommands(painter, commands, factor, colourOf);
    return image;
}

} // namespace

TEST(PaintCommands, RectanglesCoverThePixelsTheirPathsCover)
{
    // Edges on pixel centres, on half 1/64 steps and next to them, at several scales and offsets, in opaque and
    // translucent colours over a translucent ground.
    std::mt19937 random(23);
    std::uniform_int_distribution<int> steps(-300, 6000);
    std::uniform_real_distribution<double> anywhere(-10, 110);
    const double nudges[] = {0, 1e-9, -1e-9, 1e-7, -1e-7};
    for (int round = 0; round < 400; ++round)
    {
        SCOPED_TRACE(round);
        DrawCommandList commands;
        for (int r = 0; r < 12; ++r)
        {
            const bool onGrid = (round + r) % 2 == 0;
            const double unit = (round % 3 == 0) ? 1.0 / 128 : 1.0 / 64;
            const auto coordinate = [&] {
                return onGrid ? steps(random) * unit + nudges[static_cast<size_t>(r) % std::size(nudges)] : anywhere(random);
            };
            const double x = coordinate();
            const double y = coordinate();
            const double w = std::fabs(coordinate()) * 0.5;
            const double h = std::fabs(coordinate()) * 0.5;
            appendRectCommands(commands, r % 3, x, y, w, h);
        }
        // Exact scales and offsets keep grid coordinates on the grid.
        const double factors[] = {1.0, 0.5, 2.0, 0.75, 1.3};
        const double factor = factors[round % 5];
        const double dx = (round % 7) / 64.0;
        const double dy = (round % 4) * 0.25;
        ASSERT_TRUE(played(commands, factor, dx, dy) == reference(commands, factor, dx, dy));
    }
}

TEST(PaintCommands, PathsContinuedAfterARectangleKeepIt)
{
    // A fill without a new path repaints the rectangle's path with what was added to it.
    DrawCommandList commands;
    appendRectCommands(commands, 2, 10.3, 60.2, 30.6, 20.1);
    appendSetColor(commands, 1);
    appendMoveTo(commands, 50, 70);
    appendLineTo(commands, 90, 70);
    appendLineTo(commands, 70, 10);
    appendFill(commands);
    // An anti-aliased rectangle stays a path.
    appendBeginText(commands);
    appendSetColor(commands, 2);
    appendNewPath(commands);
    appendMoveTo(commands, 40.7, 50.1);
    appendRLineTo(commands, 0, -30.3);
    appendRLineTo(commands, 20.2, 0);
    appendRLineTo(commands, 0, 30.3);
    appendRLineTo(commands, -20.2, 0);
    appendFill(commands);
    ASSERT_TRUE(played(commands, 1.0, 0.2, 0) == reference(commands, 1.0, 0.2, 0));
}
