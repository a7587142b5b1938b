/*
 * Replays a command list through a QPainter opened on the printer for that one draw call, with
 * slotColor supplying the colours. beginPage must come first, because draw needs the stored page
 * height to flip the y axis.
 */
#include "rendering/SerializerPrinter.h"

#include "common/Exception.h"
#include "rendering/PaintCommands.h"

#include <QPainter>
#include <QPrinter>

SerializerPrinter::SerializerPrinter(const SerializerColors& colors, QPrinter* printer)
    : m_printer(printer), m_front(colors.front.toCmyk()), m_back(colors.back.toCmyk())
{
}

QColor SerializerPrinter::slotColor(int slot) const
{
    // A fully transparent background becomes opaque white.
    if (slot == 0)
        return m_back.alpha() != 0 ? m_back : QColor::fromRgb(255, 255, 255, 255);
    if (slot == 1)
        return m_front;
    // Full strength in all four inks, not black alone.
    if (slot == 2)
        return QColor::fromCmykF(1, 1, 1, 1, 1);
    return QColor::fromRgbF(1, 0, 1, 1);
}

void SerializerPrinter::beginPage(double width, double height)
{
    m_pageSize = QSizeF(width, height);
    if (!m_firstPage && m_printer)
        m_printer->newPage();
    m_firstPage = false;
}

void SerializerPrinter::draw(const DrawCommandList& commands, double dx, double dy)
{
    QPainter painter;
    if (!m_printer || !painter.begin(m_printer))
    {
        const QString name = m_printer ? m_printer->printerName() : QString();
        throw Exception(QStringLiteral("Can't start a print job on printer '%1'").arg(name));
    }
    const double r = m_printer->resolution();
    // Points meet these transforms in reverse order: at 600 dpi on a 72-point page without offset,
    // y = 72 lands on row 0 and y = 0 on row 600.
    painter.scale(r / 72, -r / 72);
    painter.translate(0, -m_pageSize.height());
    painter.translate(dx, dy);
    Rendering::paintCommands(painter, commands, 1, [this](int slot) { return slotColor(slot); });
    if (!painter.end())
        throw Exception(QStringLiteral("Can't finish the print job on printer '%1'").arg(m_printer->printerName()));
}
