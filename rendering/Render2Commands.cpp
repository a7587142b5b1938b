#include "rendering/Render2Commands.h"

#include "rendering/ISerializer.h"
#include "rendering/TextLayout.h"
#include "rendering/TextMeasurement.h"
#include "rendering/Units.h"

#include <algorithm>

using Rendering::mmToPt;

Render2Commands::Render2Commands(const QRectF& bounds, DrawCommandList* commands)
    : m_bounds(bounds), m_commands(commands)
{
}

void Render2Commands::setOffsets(double offsetX, double offsetY)
{
    m_offsetX = offsetX;
    m_offsetY = offsetY;
}

void Render2Commands::drawRect(int colourSlot, double x, double y, double width, double height, double widthAdjustment)
{
    if (width <= 0 || height <= 0 || m_scale == 0)
        return;
    // The adjustment is in final millimetres: divided by the scale here, multiplied by it below.
    const double a = widthAdjustment / m_scale;
    const double left = mmToPt(x - a / 2);
    const double top = mmToPt(y);
    const double w = mmToPt(width + a);
    const double h = mmToPt(height);
    if (w * m_scale <= 0)
        return;
    const double X = left * m_scale + m_offsetX;
    const double Y = m_bounds.height() - (top * m_scale + m_offsetY);
    Rendering::appendRectCommands(*m_commands, colourSlot, X, Y, w * m_scale, h * m_scale);
}

void Render2Commands::drawText(const std::string& text, const BarcodesLib::Point& position,
                               const BarcodesLib::FontSpec& font, int colourSlot, int alignment)
{
    const double x = mmToPt(position.x) * m_scale + m_offsetX;
    const double y = mmToPt(position.y) * m_scale + m_offsetY;
    const double boxWidth = mmToPt(font.width) * m_scale;
    BarcodesLib::FontSpec scaled = font;
    scaled.scale = font.scale * m_scale;
    Rendering::appendTextCommands(*m_commands, QString::fromStdString(text), x, y, boxWidth, m_bounds.height(), scaled,
                                  colourSlot, alignment);
}

namespace Rendering
{

RecordedPicture recordPicture(BarcodesLib::IRenderable& tree)
{
    RecordedPicture picture;
    TextMeasurement measurement;
    tree.render(picture.area, nullptr, &measurement);
    const BarcodesLib::Rect& total = picture.area.total;
    picture.bounds = QRectF(mmToPt(total.x), mmToPt(total.y), mmToPt(total.width), mmToPt(total.height));
    // Pictures drawn one after another on a thread are mostly of one design (the rows of a batch, the previews of
    // an edit): room made from the last one's command count saves growing the list step by step. Each text makes
    // room for one command per element of its outline, about twice the commands it appends (a curve is three
    // elements), so the last text of the picture asks for well over the picture's own count: a list only as large
    // as the last one would be copied whole into one twice as large. A very large picture does not make every later
    // one take as much memory.
    constexpr std::size_t MAX_COMMANDS_RESERVED = 16384;
    thread_local std::size_t lastCommandCount = 0;
    picture.commands.reserve(std::min(lastCommandCount * 5 / 2, MAX_COMMANDS_RESERVED));
    Render2Commands canvas(picture.bounds, &picture.commands);
    canvas.setOffsets(-picture.bounds.left(), -picture.bounds.top());
    picture.area = {};
    tree.render(picture.area, &canvas, &measurement);
    lastCommandCount = picture.commands.size();
    return picture;
}

void drawPicture(ISerializer& serializer, const RecordedPicture& picture, const QStringList& keywords)
{
    serializer.setKeywords(keywords);
    serializer.beginPage(picture.bounds.width(), picture.bounds.height());
    serializer.draw(picture.commands, 0, 0);
}

} // namespace Rendering
