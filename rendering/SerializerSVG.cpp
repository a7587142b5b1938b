#include "rendering/SerializerSVG.h"

#include "rendering/NumberFormat.h"

#include <QCoreApplication>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <iterator>

namespace
{

// The rounded factor of the SVG files written so far, kept so that their numbers stay identical (not 2.54 / 72).
constexpr double CM_PER_POINT = 0.0352778;

/// The fill attributes of one colour slot: "#rrggbb" and, when not opaque, the opacity.
struct Fill
{
    QByteArray name;
    QByteArray opacity;
};

Fill fillOf(const QColor& color)
{
    Fill fill{color.name().toLatin1(), {}};
    if (color.alphaF() < 1)
        Rendering::appendFixed5(fill.opacity, color.alphaF());
    return fill;
}

/// The texts of the numbers written last, by their exact binary value: a drawing repeats few coordinates (the
/// module edges of a matrix symbol, the top and bottom of bars), and a copy is cheaper than formatting again.
class RecentNumbers
{
public:
    /// Writes the text of Rendering::writeFixed5; `out` must have room for Rendering::FIXED5_MAX_LENGTH characters.
    char* write(char* out, double value)
    {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        Entry& entry = m_entries[(bits * 0x9E3779B97F4A7C15u) >> (64 - INDEX_BITS)];
        if (entry.length != 0 && entry.bits == bits)
        {
            // The whole slot is copied: the room after the text is scratch.
            std::memcpy(out, entry.text, sizeof entry.text);
            return out + entry.length;
        }
        char* const end = Rendering::writeFixed5(out, value);
        const auto length = static_cast<std::size_t>(end - out);
        if (length <= sizeof entry.text)
        {
            entry.bits = bits;
            entry.length = static_cast<std::uint8_t>(length);
            std::memcpy(entry.text, out, length);
        }
        return end;
    }

private:
    static constexpr int INDEX_BITS = 9;
    static_assert(Rendering::FIXED5_MAX_LENGTH >= 23, "a slot is copied whole");

    struct Entry
    {
        std::uint64_t bits = 0;
        std::uint8_t length = 0;
        char text[23] = {};
    };
    std::array<Entry, std::size_t(1) << INDEX_BITS> m_entries{};
};

// Each thread writes with its own table.
thread_local RecentNumbers recentNumbers;

/// Appends " M x,y" (the letter given) or " C x1,y1,x2,y2,x3,y3": numbers as QString::number(v, 'f', 5), in pairs.
void appendSegment(QByteArray& data, char letter, std::initializer_list<double> numbers)
{
    char text[3 + 6 * (Rendering::FIXED5_MAX_LENGTH + 1)];
    char* end = text;
    *end++ = ' ';
    *end++ = letter;
    *end++ = ' ';
    for (const double* v = numbers.begin(); v != numbers.end(); ++v)
    {
        if (v != numbers.begin())
            *end++ = ',';
        end = recentNumbers.write(end, *v);
    }
    data.append(text, static_cast<int>(end - text));
}

/// A comment cannot escape anything: characters that XML does not allow are left out, and a space goes between two
/// hyphens, which would otherwise be illegal inside it. Everything else is written as UTF-8.
void appendCommentText(QByteArray& out, const QString& text)
{
    QString kept;
    kept.reserve(text.size());
    for (int i = 0; i < text.size(); ++i)
    {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
        {
            kept += c;
            kept += text.at(++i);
            continue;
        }
        const ushort u = c.unicode();
        const bool allowed = u == '\t' || u == '\n' || u == '\r' || (u >= 0x20 && !c.isSurrogate() && u < 0xfffe);
        if (!allowed)
            continue;
        if (u == '-' && kept.endsWith(QLatin1Char('-')))
            kept += QLatin1Char(' ');
        kept += c;
    }
    out += kept.toUtf8();
}

/// Bytes for the document of the commands, a little more than usual so that the text rarely needs to grow.
int estimatedSize(const DrawCommandList& commands)
{
    // Per command type: " M 12.34567,12.34567", " C" and six such numbers, " z", and "        <path fill=\"#rrggbb\"
    // d=\"\"/>" with a newline; the head and tail of the document are under 700 bytes.
    constexpr int BYTES[] = {0, 0, 2, 22, 22, 22, 60, 40, 0, 0};
    int size = 700;
    for (const DrawCommand& c : commands)
        size += c.type >= 0 && c.type < int(std::size(BYTES)) ? BYTES[c.type] : 0;
    return size;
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
    // At least doubles, so that a page drawn in many small parts still costs linear time.
    const size_t needed = m_commands.size() + commands.size();
    if (needed > m_commands.capacity())
        m_commands.reserve(std::max(needed, 2 * m_commands.capacity()));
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
    // The text that QXmlStreamWriter wrote with auto-formatting (indent 4), built by hand: an export writes thousands
    // of numbers, and the stream writer with a QString per number took half of its time.
    QByteArray out;
    out.reserve(estimatedSize(m_commands));
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1 Tiny//EN\" "
           "\"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11-tiny.dtd\">\n"
           "<!-- Generator: Lumenta Tessara ";
    appendCommentText(out, QCoreApplication::applicationVersion());
    out += " -->\n"
           "<svg version=\"1.1\" baseProfile=\"tiny\" xmlns=\"http://www.w3.org/2000/svg\" "
           "xmlns:xlink=\"http://www.w3.org/1999/xlink\" xmlns:tessara=\"https://www.veltrane.com/tessara\" width=\"";
    // The page size has the six significant digits of QString::arg(double).
    const QByteArray width = QByteArray::number(m_width, 'g', 6);
    const QByteArray height = QByteArray::number(m_height, 'g', 6);
    out += width;
    out += "cm\" height=\"";
    out += height;
    out += "cm\" viewBox=\"0 0 ";
    out += width;
    out += ' ';
    out += height;
    out += "\">\n    <g stroke-width=\"0\" stroke=\"transparent\" transform=\"translate(0, ";
    out += height;
    out += ") scale(1,-1)\"";

    const Fill fills[] = {fillOf(m_back), fillOf(m_front), fillOf(Qt::black)};
    const Fill* fill = &fills[2];
    QByteArray data;
    data.reserve(1024);
    bool skip = false;
    bool childless = true;
    for (const DrawCommand& c : m_commands)
    {
        if (c.type == DrawCommand::SetColor)
        {
            // A fully transparent background is not drawn.
            skip = c.colorIndex == 0 && m_back.alpha() == 0;
            if (!skip)
                fill = &fills[c.colorIndex == 0 || c.colorIndex == 1 ? c.colorIndex : 2];
            continue;
        }
        if (skip)
            continue;
        switch (c.type)
        {
        case DrawCommand::ClosePath:
            data += " z";
            break;
        case DrawCommand::MoveTo:
            appendSegment(data, 'M', {c.x1, c.y1});
            break;
        case DrawCommand::LineTo:
            appendSegment(data, 'L', {c.x1, c.y1});
            break;
        case DrawCommand::RLineTo:
            appendSegment(data, 'l', {c.x1, c.y1});
            break;
        case DrawCommand::CurveTo:
            appendSegment(data, 'C', {c.x1, c.y1, c.x2, c.y2, c.x3, c.y3});
            break;
        case DrawCommand::Fill:
            out += childless ? ">\n        <path fill=\"" : "        <path fill=\"";
            childless = false;
            out += fill->name;
            if (!fill->opacity.isEmpty())
            {
                out += "\" fill-opacity=\"";
                out += fill->opacity;
            }
            out += "\" d=\"";
            out += data;
            out += "\"/>\n";
            data.truncate(0);
            break;
        default:
            break;
        }
    }
    // An element without children is closed in its start tag.
    out += childless ? "/>\n</svg>\n" : "    </g>\n</svg>\n";
    return out;
}
