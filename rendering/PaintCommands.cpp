#include "rendering/PaintCommands.h"

#include <QPainter>
#include <QPainterPath>

namespace Rendering
{

void paintCommands(QPainter& painter, const DrawCommandList& commands, double factor,
                   const std::function<QColor(int)>& slotColor)
{
    QBrush brush;
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    QPointF current(0, 0);
    auto at = [factor](double x, double y) { return QPointF(x * factor, y * factor); };
    for (const DrawCommand& c : commands)
    {
        switch (c.type)
        {
        case DrawCommand::SetColor:
            brush = QBrush(slotColor(c.colorIndex));
            break;
        case DrawCommand::NewPath:
            path = QPainterPath();
            path.setFillRule(Qt::WindingFill);
            break;
        case DrawCommand::MoveTo:
            current = QPointF(c.x1, c.y1);
            path.moveTo(at(c.x1, c.y1));
            break;
        case DrawCommand::LineTo:
            current = QPointF(c.x1, c.y1);
            path.lineTo(at(c.x1, c.y1));
            break;
        case DrawCommand::RLineTo:
            current += QPointF(c.x1, c.y1);
            path.lineTo(at(current.x(), current.y()));
            break;
        case DrawCommand::CurveTo:
            current = QPointF(c.x3, c.y3);
            path.cubicTo(at(c.x1, c.y1), at(c.x2, c.y2), at(c.x3, c.y3));
            break;
        case DrawCommand::Fill:
            painter.fillPath(path, brush);
            break;
        case DrawCommand::BeginText:
            painter.setRenderHint(QPainter::Antialiasing, true);
            break;
        case DrawCommand::BeginRect:
            painter.setRenderHint(QPainter::Antialiasing, false);
            break;
        default:
            break;
        }
    }
}

} // namespace Rendering
