#include "rendering/SerializerSVG.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QXmlStreamWriter>

namespace
{

// The rounded factor of the SVG files written so far, kept so that their numbers stay identical (not 2.54 / 72).
constexpr double CM_PER_POINT = 0.0352778;

const QString SVG_NAMESPACE = QStringLiteral("http://www.w3.org/2000/svg");
const QString XLINK_NAMESPACE = QStringLiteral("http://www.w3.org/1999/xlink");
const QString TESSARA_NAMESPACE = QStringLiteral("https://www.veltrane.com/tessara");

QString fixed5(double value)
{
    return QString::number(value, 'f', 5);
}

} // namespace

SerializerSVG::SerializerSVG(const SerializerColors& colors)
    : m_front(colors.front.toRgb()), m_back(colors.back.toRgb())
{
}

void SerializerSVG::beginPage(double width, double height)
{
    m_commands.clear();
    m_width = width * CM_PER_POINT;
    m_height = height * CM_PER_POINT;
}

void SerializerSVG::draw(const DrawCommandList& commands, double dx, double dy)
{
    const double ox = dx * CM_PER_POINT;
    const double oy = dy * CM_PER_POINT;
    for (DrawCommand c : commands)
    {
        c.x1 = c.x1 * CM_PER_POINT + ox;
        c.y1 = c.y1 * CM_PER_POINT + oy;
        c.x2 = c.x2 * CM_PER_POINT + ox;
        c.y2 = c.y2 * CM_PER_POINT + oy;
        c.x3 = c.x3 * CM_PER_POINT + ox;
        c.y3 = c.y3 * CM_PER_POINT + oy;
        if (c.type == DrawCommand::RLineTo)
        {
            // Relative steps are lengths, not positions: no offset.
            c.x1 -= ox;
            c.y1 -= oy;
        }
        m_commands.push_back(c);
    }
}

QByteArray SerializerSVG::document() const
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QXmlStreamWriter xml(&buffer);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(4);
    xml.writeStartDocument();
    xml.writeDTD(QStringLiteral("<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1 Tiny//EN\" "
                                "\"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11-tiny.dtd\">"));
    xml.writeComment(QStringLiteral(" Generator: Lumenta Tessara %1 ").arg(QCoreApplication::applicationVersion()));
    xml.writeStartElement(QStringLiteral("svg"));
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("1.1"));
    xml.writeAttribute(QStringLiteral("baseProfile"), QStringLiteral("tiny"));
    xml.writeDefaultNamespace(SVG_NAMESPACE);
    xml.writeNamespace(XLINK_NAMESPACE, QStringLiteral("xlink"));
    xml.writeNamespace(TESSARA_NAMESPACE, QStringLiteral("tessara"));
    xml.writeAttribute(QStringLiteral("width"), QStringLiteral("%1cm").arg(m_width));
    xml.writeAttribute(QStringLiteral("height"), QStringLiteral("%1cm").arg(m_height));
    xml.writeAttribute(QStringLiteral("viewBox"),
                       QStringLiteral("%1 %2 %3 %4").arg(0).arg(0).arg(m_width).arg(m_height));
    xml.writeStartElement(QStringLiteral("g"));
    xml.writeAttribute(QStringLiteral("stroke-width"), QStringLiteral("0"));
    xml.writeAttribute(QStringLiteral("stroke"), QStringLiteral("transparent"));
    xml.writeAttribute(QStringLiteral("transform"), QStringLiteral("translate(0, %1) scale(1,-1)").arg(m_height));

    QColor color = Qt::black;
    QString data;
    bool skip = false;
    for (const DrawCommand& c : m_commands)
    {
        if (c.type == DrawCommand::SetColor)
        {
            // A fully transparent background is not drawn.
            skip = c.colorIndex == 0 && m_back.alpha() == 0;
            if (!skip)
                color = c.colorIndex == 0 ? m_back : (c.colorIndex == 1 ? m_front : QColor(Qt::black));
            continue;
        }
        if (skip)
            continue;
        switch (c.type)
        {
        case DrawCommand::ClosePath:
            data += QLatin1String(" z");
            break;
        case DrawCommand::MoveTo:
            data += QStringLiteral(" M %1,%2").arg(fixed5(c.x1), fixed5(c.y1));
            break;
        case DrawCommand::LineTo:
            data += QStringLiteral(" L %1,%2").arg(fixed5(c.x1), fixed5(c.y1));
            break;
        case DrawCommand::RLineTo:
            data += QStringLiteral(" l %1,%2").arg(fixed5(c.x1), fixed5(c.y1));
            break;
        case DrawCommand::CurveTo:
            data += QStringLiteral(" C %1,%2,%3,%4,%5,%6")
                        .arg(fixed5(c.x1), fixed5(c.y1), fixed5(c.x2), fixed5(c.y2), fixed5(c.x3), fixed5(c.y3));
            break;
        case DrawCommand::Fill:
            xml.writeEmptyElement(QStringLiteral("path"));
            xml.writeAttribute(QStringLiteral("fill"), color.name());
            if (color.alphaF() < 1)
                xml.writeAttribute(QStringLiteral("fill-opacity"), fixed5(color.alphaF()));
            xml.writeAttribute(QStringLiteral("d"), data);
            data.clear();
            break;
        default:
            break;
        }
    }
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    return bytes;
}
