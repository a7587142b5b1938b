/*
 * Builds an EPS file as one growing string. beginPage discards the earlier text and writes the
 * header comments and the page size, then draw turns the drawing commands into PostScript
 * operators. The constructor converts the colours to CMYK and prepares the spot names once, so the
 * header and the colour operators use the same names. beginPage must come before draw, since it
 * starts the text and forgets the last colour.
 */
#include "rendering/SerializerEPS.h"

#include "rendering/NumberFormat.h"

#include <QCoreApplication>
#include <cstring>
#include <initializer_list>

using Rendering::formatNumber;

namespace
{

// Characters escaped in PostScript strings, backslash first so that inserted backslashes are not doubled again.
const char* const ESCAPED_CHARACTERS[] = {"\\", "(", ")"};

// Parentheses delimit a PostScript string and a backslash starts an escape, so both need a
// backslash in front: Red (2) becomes Red \(2\).
QString escapePostScript(QString name)
{
    for (const char* c : ESCAPED_CHARACTERS)
        name.replace(QLatin1String(c), QLatin1String("\\") + QLatin1String(c));
    return name;
}

QString cmykText(const QColor& color)
{
    const QColor c = color.toCmyk();
    return QStringLiteral("%1 %2 %3 %4")
        .arg(formatNumber(c.cyanF()), formatNumber(c.magentaF()), formatNumber(c.yellowF()), formatNumber(c.blackF()));
}

// The procedure finds the tint on the stack and must leave four inks there. Each group of dup, mul
// and exch leaves one product below the tint, and the last mul uses the tint up; with tint 1 and
// cyan 0.5 the first ink is 0.5. The name must already be escaped.
QString separationOperator(const QString& name, const QColor& color)
{
    const QColor c = color.toCmyk();
    // All values go in through one arg call, which replaces the markers in a single pass, so a
    // name that itself contains %2 stays as it is.
    return QStringLiteral("[/Separation (%1) /DeviceCMYK { dup %2 mul exch dup %3 mul exch dup %4 mul exch %5 mul } "
                          "] setcolorspace 1 setcolor\n")
        .arg(name, formatNumber(c.cyanF()), formatNumber(c.magentaF()), formatNumber(c.yellowF()),
             formatNumber(c.blackF()));
}

/// Appends the line "x y ... operator" with the numbers as formatNumber writes them, without a QString per number.
void appendOperator(QString& text, std::initializer_list<double> numbers, const char* op)
{
    // Room for six numbers, each followed by a space, and 16 characters for the operator and the
    // line feed. curveto is the case with six numbers; a seventh number or an operator of more
    // than 15 characters would need a larger buffer.
    char line[6 * (Rendering::FIXED5_MAX_LENGTH + 1) + 16];
    char* end = line;
    for (const double v : numbers)
    {
        end = Rendering::writeNumber(end, v);
        *end++ = ' ';
    }
    const std::size_t length = std::strlen(op);
    std::memcpy(end, op, length);
    end += length;
    *end++ = '\n';
    text += QLatin1String(line, static_cast<int>(end - line));
}

} // namespace

namespace Rendering
{

QString spotColorName(const QString& name)
{
    if (name.isEmpty())
        return name;
    QString kept;
    for (const QChar c : name)
        if (c.unicode() >= 1 && c.unicode() <= 127)
            kept += c;
    return kept.isEmpty() ? QStringLiteral("Global Color") : kept;
}

std::pair<QString, QString> spotColorNames(const QString& front, const QString& back)
{
    std::pair<QString, QString> names{spotColorName(front), spotColorName(back)};
    // Equal names would give one separation two different ink mixtures. Gold and Gold become Gold
    // and Gold 1; two names without a single ASCII character become Global Color and Global Color
    // 1.
    if (!names.first.isEmpty() && names.first == names.second)
        names.second += QLatin1String(" 1");
    return names;
}

} // namespace Rendering

SerializerEPS::SerializerEPS(const SerializerColors& colors)
    : m_front(colors.front.toCmyk()), m_back(colors.back.toCmyk())
{
    const auto names = Rendering::spotColorNames(colors.frontSpot, colors.backSpot);
    m_frontSpot = escapePostScript(names.first);
    m_backSpot = escapePostScript(names.second);
}

void SerializerEPS::beginPage(double width, double height)
{
    // The new text has no colour set yet, so its first colour operator must be written even if it
    // equals the last one of the earlier page.
    m_lastColor.clear();
    m_text = QStringLiteral("%!PS-Adobe-3.0 EPSF-3.0\n");
    m_text += QStringLiteral("%%Creator: Tessara %1\n").arg(QCoreApplication::applicationVersion());
    m_text += QStringLiteral("%%BoundingBox: 0 0 %1 %2\n").arg(int(width + 0.5)).arg(int(height + 0.5));
    m_text += QStringLiteral("%%HiResBoundingBox: 0 0 %1 %2\n").arg(formatNumber(width), formatNumber(height));
    const QString F = m_frontSpot;
    const QString B = m_backSpot;
    // Each spot colour is declared by name and with its CMYK equivalent; a line starting with %%+
    // continues the comment before it for the second colour. Without spot names nothing is
    // declared.
    if (!F.isEmpty() && !B.isEmpty())
        m_text += QStringLiteral("%%DocumentCustomColors: (%1)\n%%+ (%2)\n%%CMYKCustomColor: %3 (%4)\n%%+ %5 (%6)\n")
                      .arg(F, B, cmykText(m_front), F, cmykText(m_back), B);
    else if (!F.isEmpty())
        m_text +=
            QStringLiteral("%%DocumentCustomColors: (%1)\n%%CMYKCustomColor: %2 (%3)\n").arg(F, cmykText(m_front), F);
    else if (!B.isEmpty())
        m_text +=
            QStringLiteral("%%DocumentCustomColors: (%1)\n%%CMYKCustomColor: %2 (%3)\n").arg(B, cmykText(m_back), B);
    m_text += QStringLiteral("%%EndComments\n");
    m_text += QStringLiteral("<</PageSize [%1 %2] >> setpagedevice\n").arg(width, 0, 'g').arg(height, 0, 'g');
}

// Slot 1 is the front colour and slot 0 the back, each a separation when it has a spot name and
// plain CMYK otherwise. Other slots get the registration colour.
QString SerializerEPS::colorOperator(int slot) const
{
    if (slot == 1 && !m_frontSpot.isEmpty())
        return separationOperator(m_frontSpot, m_front);
    if (slot == 0 && !m_backSpot.isEmpty())
        return separationOperator(m_backSpot, m_back);
    if (slot == 1 || slot == 0)
        return cmykText(slot == 1 ? m_front : m_back) + QStringLiteral(" setcmykcolor\n");
    // Registration: full tint on all four plates.
    return QStringLiteral("[/Separation (All) /DeviceCMYK {1 1 1 1 pop} ] setcolorspace\n1 setcolor\n");
}

void SerializerEPS::draw(const DrawCommandList& commands, double dx, double dy)
{
    bool skip = false;
    for (const DrawCommand& c : commands)
    {
        if (c.type == DrawCommand::SetColor)
        {
            // A fully transparent background is not painted, and its rectangle vanishes with it.
            skip = c.colorIndex == 0 && m_back.alpha() == 0;
            // Alpha counts for nothing else: a background that is only partly transparent is
            // painted in full.
            if (skip)
                continue;
            const QString op = colorOperator(c.colorIndex);
            // Operators are compared as text, not by slot, so two slots with the same CMYK values
            // need only one operator.
            if (op != m_lastColor)
            {
                m_text += op;
                m_lastColor = op;
            }
            continue;
        }
        // Drops the path and fill commands up to the next SetColor.
        if (skip)
            continue;
        switch (c.type)
        {
        case DrawCommand::NewPath:
            m_text += QLatin1String("newpath ");
            break;
        case DrawCommand::ClosePath:
            m_text += QLatin1String("closepath\n");
            break;
        case DrawCommand::MoveTo:
            appendOperator(m_text, {dx + c.x1, dy + c.y1}, "moveto");
            break;
        case DrawCommand::LineTo:
            appendOperator(m_text, {dx + c.x1, dy + c.y1}, "lineto");
            break;
        // Relative to the current point, which already contains dx and dy, so the offset is not
        // added again.
        case DrawCommand::RLineTo:
            appendOperator(m_text, {c.x1, c.y1}, "rlineto");
            break;
        case DrawCommand::CurveTo:
            appendOperator(m_text, {dx + c.x1, dy + c.y1, dx + c.x2, dy + c.y2, dx + c.x3, dy + c.y3}, "curveto");
            break;
        case DrawCommand::Fill:
            m_text += QLatin1String("fill\n");
            break;
        default:
            break;
        }
    }
}
