#include "rendering/SerializerSVG.h"

#include "rendering/NumberFormat.h"

#include <QCoreApplication>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>

namespace
{

// The rounded factor of the SVG files written so far, kept so that their numbers stay identical (not 2.54 / 72).
constexpr double CM_PER_POINT = 0.0352778;

// Room for what one command writes: the start of a path element (under 70 bytes) or its change to another colour,
// and " C" with six numbers and their separators.
constexpr std::size_t COMMAND_ROOM = 128 + 3 + 6 * (Rendering::FIXED5_MAX_LENGTH + 1);

// Bytes per command that a list usually needs: a rectangle takes about 100 bytes for its seven commands, a text
// outline about 50 per curve.
constexpr std::size_t BYTES_PER_COMMAND = 32;

/// Appends `text` to a path start.
void append(SerializerSVG::PathStart& start, const char* text, std::size_t size)
{
    std::memcpy(start.text + start.size, text, size);
    start.size += size;
}

/// The name is that of QColor::name(), in lower-case hexadecimal; an opacity below one has five decimals.
SerializerSVG::PathStart pathStartOf(const QColor& color)
{
    static constexpr char HEX[] = "0123456789abcdef";
    SerializerSVG::PathStart start{};
    append(start, "        <path fill=\"#", 21);
    const QRgb rgb = color.rgb();
    for (int i = 0; i < 6; ++i)
        start.text[start.size++] = HEX[(rgb >> (20 - 4 * i)) & 0xf];
    if (color.alphaF() < 1)
    {
        // Between 0 and 1: "0.12345".
        append(start, "\" fill-opacity=\"", 16);
        char opacity[Rendering::FIXED5_MAX_LENGTH];
        append(start, opacity, static_cast<std::size_t>(Rendering::writeFixed5(opacity, color.alphaF()) - opacity));
    }
    append(start, "\" d=\"", 5);
    return start;
}

/// The texts of the numbers written last, by their exact binary value: a drawing repeats few coordinates (the
/// module edges of a matrix symbol, the top and bottom of bars), and a copy is cheaper than formatting again.
class RecentNumbers
{
public:
    RecentNumbers()
    {
        // Every slot starts as the text of 0.0, so that a lookup compares only the bits.
        for (Entry& entry : m_entries)
        {
            std::memcpy(entry.text, "0.00000", 7);
            entry.length = 7;
        }
    }

    /// Writes the text of Rendering::writeFixed5; `out` must have room for Rendering::FIXED5_MAX_LENGTH characters.
    char* write(char* out, double value)
    {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        Entry& entry = m_entries[(bits * 0x9E3779B97F4A7C15u) >> (64 - INDEX_BITS)];
        if (entry.bits == bits)
        {
            // The whole slot is copied: the room after the text is scratch.
            std::memcpy(out, entry.text, sizeof entry.text);
            return out + entry.length;
        }
        char* const end = Rendering::writeShortFixed5(out, value);
        const auto length = static_cast<std::size_t>(end - out);
        if (length <= sizeof entry.text)
        {
            entry.bits = bits;
            entry.length = static_cast<std::uint8_t>(length);
            // As much as a slot holds, also past the text, in one fixed-size copy.
            std::memcpy(entry.text, out, sizeof entry.text);
        }
        return end;
    }

private:
    static constexpr int INDEX_BITS = 9;
    static_assert(Rendering::FIXED5_MAX_LENGTH >= 23, "a slot is copied whole");

    struct Entry
    {
        std::uint64_t bits = 0;
        char text[23] = {};
        std::uint8_t length = 0;
    };
    std::array<Entry, std::size_t(1) << INDEX_BITS> m_entries;
};

// Each thread writes with its own table, made for its first page. draw() holds the table's address as a value read
// once: bound to the thread-local object itself, the compiler looked the thread's storage up again after every call
// (a library call each time, as the code is position-independent).
thread_local std::unique_ptr<RecentNumbers> recentNumbers;

// The size of the last document a thread handed out; a very large one does not make every later page take as much.
constexpr std::size_t MAX_SIZE_RESERVED = std::size_t(1) << 20;
thread_local std::size_t lastDocumentSize = 0;

/// Writes " M x,y" with the letter given; numbers as QString::number(v, 'f', 5).
char* writePoint(RecentNumbers& numbers, char* out, char letter, double x, double y)
{
    out[0] = ' ';
    out[1] = letter;
    out[2] = ' ';
    out = numbers.write(out + 3, x);
    *out++ = ',';
    return numbers.write(out, y);
}

/// Writes " C x1,y1,x2,y2,x3,y3". Curves draw the text outlines: the heights come back with every glyph on the same
/// line, but the positions seldom do, and looking them up cost more than it saved.
char* writeCurve(RecentNumbers& numbers, char* out, const double (&values)[6])
{
    // Written out in full: a loop that chose between the two ways at each number cost a tenth of the curve.
    std::memcpy(out, " C ", 3);
    out = Rendering::writeShortFixed5(out + 3, values[0]);
    *out = ',';
    out = numbers.write(out + 1, values[1]);
    *out = ',';
    out = Rendering::writeShortFixed5(out + 1, values[2]);
    *out = ',';
    out = numbers.write(out + 1, values[3]);
    *out = ',';
    out = Rendering::writeShortFixed5(out + 1, values[4]);
    *out = ',';
    return numbers.write(out + 1, values[5]);
}

/// The text of a page size, with the six significant digits of QString::arg(double). The rows of a batch share
/// their size, so each thread keeps the last few texts.
QByteArray pageSizeText(double value)
{
    struct Recent
    {
        std::uint64_t bits = ~std::uint64_t(0);
        QByteArray text;
    };
    thread_local std::array<Recent, 4> recent;
    thread_local std::size_t next = 0;
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    for (const Recent& r : recent)
        if (r.bits == bits)
            return r.text;
    Recent& r = recent[next++ % recent.size()];
    r = {bits, QByteArray::number(value, 'g', 6)};
    return r.text;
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

constexpr char TAIL[] = "    </g>\n</svg>\n";
constexpr std::size_t TAIL_LENGTH = sizeof TAIL - 1;
constexpr char EMPTY_TAIL[] = "/>\n</svg>\n";
constexpr std::size_t EMPTY_TAIL_LENGTH = sizeof EMPTY_TAIL - 1;

/// The text that QXmlStreamWriter wrote with auto-formatting (indent 4), built by hand, up to the end of the start tag
/// of the group: an export writes thousands of numbers, and the stream writer with a QString per number took half of
/// its time. Sizes in centimetres.
QByteArray headText(const QString& version, double width, double height)
{
    QByteArray out;
    out.reserve(1024);
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1 Tiny//EN\" "
           "\"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11-tiny.dtd\">\n"
           "<!-- Generator: Lumenta Tessara ";
    appendCommentText(out, version);
    out += " -->\n"
           "<svg version=\"1.1\" baseProfile=\"tiny\" xmlns=\"http://www.w3.org/2000/svg\" "
           "xmlns:xlink=\"http://www.w3.org/1999/xlink\" xmlns:tessara=\"https://www.veltrane.com/tessara\" width=\"";
    const QByteArray widthText = pageSizeText(width);
    const QByteArray heightText = pageSizeText(height);
    out += widthText;
    out += "cm\" height=\"";
    out += heightText;
    out += "cm\" viewBox=\"0 0 ";
    out += widthText;
    out += ' ';
    out += heightText;
    out += "\">\n    <g stroke-width=\"0\" stroke=\"transparent\" transform=\"translate(0, ";
    out += heightText;
    out += ") scale(1,-1)\"";
    return out;
}

/// headText of the application version: the rows of a batch share their head, so each thread keeps the last one.
const QByteArray& headText(double width, double height)
{
    struct Recent
    {
        QString version;
        std::uint64_t widthBits = 0;
        std::uint64_t heightBits = 0;
        QByteArray text;
    };
    thread_local Recent recent;
    const QString version = QCoreApplication::applicationVersion();
    std::uint64_t widthBits = 0;
    std::uint64_t heightBits = 0;
    std::memcpy(&widthBits, &width, sizeof widthBits);
    std::memcpy(&heightBits, &height, sizeof heightBits);
    if (recent.text.isEmpty() || recent.widthBits != widthBits || recent.heightBits != heightBits ||
        recent.version != version)
        recent = {version, widthBits, heightBits, headText(version, width, height)};
    return recent.text;
}

} // namespace

SerializerSVG::SerializerSVG(const SerializerColors& colors)
{
    const QColor front = colors.front.toRgb();
    const QColor back = colors.back.toRgb();
    m_pathStarts = {pathStartOf(back), pathStartOf(front), pathStartOf(Qt::black)};
    m_backTransparent = back.alpha() == 0;
}

void SerializerSVG::beginPage(double width, double height)
{
    // The head goes first in the buffer, so that takeDocument hands the whole text out without a copy.
    const QByteArray& head = headText(width * CM_PER_POINT, height * CM_PER_POINT);
    m_size = 0;
    m_headSize = static_cast<std::size_t>(head.size());
    // The pages a thread writes one after another are mostly of one design (the rows of a batch): room for half as
    // much again as the last one's text saves growing the buffer step by step (the outlines of other texts make the
    // rows of an EAN-13 batch differ by up to a third).
    reserve(std::max(m_headSize + 2, lastDocumentSize + lastDocumentSize / 2));
    std::memcpy(m_base, head.constData(), m_headSize);
    std::memcpy(m_base + m_headSize, ">\n", 2);
    m_size = m_headSize + 2;
    m_pathStart = NO_PATH;
    m_slot = 2;
    m_skip = false;
}

void SerializerSVG::reserve(std::size_t bytes)
{
    if (m_capacity - m_size >= bytes)
        return;
    // At least doubles, so that a page drawn in many small parts still costs linear time.
    const std::size_t capacity = std::max(m_size + bytes, 2 * m_capacity);
    // A new buffer of the exact size, with only the text written so far copied: resizing would copy the whole old
    // buffer and round the new one up to a power of two.
    QByteArray text(static_cast<int>(capacity), Qt::Uninitialized);
    if (m_size != 0)
        std::memcpy(text.data(), m_base, m_size);
    m_text = std::move(text);
    m_base = m_text.data();
    m_capacity = capacity;
}

inline char* SerializerSVG::openPath()
{
    if (m_capacity - m_size < COMMAND_ROOM)
        reserve(COMMAND_ROOM);
    char* const out = m_base + m_size;
    return m_pathStart != NO_PATH ? out : writePathStart(out);
}

char* SerializerSVG::writePathStart(char* out)
{
    // The colour is the one at the fill; a SetColor between here and there rewrites this start.
    const PathStart& start = m_pathStarts[m_slot];
    std::memcpy(out, start.text, start.size);
    m_pathStart = m_size;
    m_pathSlot = m_slot;
    return out + start.size;
}

void SerializerSVG::draw(const DrawCommandList& commands, double dx, double dy)
{
    // Positions in centimetres, with the offset added as the commands were copied before: relative steps take the
    // offset off again, which is not always the plain product, and the files keep the numbers they had.
    const double ox = dx * CM_PER_POINT;
    const double oy = dy * CM_PER_POINT;
    // Without room from an earlier page, room by the number of commands.
    if (m_capacity - m_size < 2 * COMMAND_ROOM)
        reserve(commands.size() * BYTES_PER_COMMAND + COMMAND_ROOM);
    if (!recentNumbers)
        recentNumbers = std::make_unique<RecentNumbers>();
    RecentNumbers& numbers = *recentNumbers;
    for (const DrawCommand& c : commands)
    {
        if (c.type == DrawCommand::SetColor)
        {
            // A fully transparent background is not drawn.
            m_skip = c.colorIndex == 0 && m_backTransparent;
            if (!m_skip)
                m_slot = c.colorIndex == 0 || c.colorIndex == 1 ? c.colorIndex : 2;
            continue;
        }
        if (m_skip)
            continue;
        switch (c.type)
        {
        case DrawCommand::ClosePath: {
            char* out = openPath();
            out[0] = ' ';
            out[1] = 'z';
            m_size = static_cast<std::size_t>(out + 2 - m_base);
            break;
        }
        case DrawCommand::MoveTo:
        case DrawCommand::LineTo: {
            char* const out = writePoint(numbers, openPath(), c.type == DrawCommand::MoveTo ? 'M' : 'L',
                                         c.x1 * CM_PER_POINT + ox, c.y1 * CM_PER_POINT + oy);
            m_size = static_cast<std::size_t>(out - m_base);
            break;
        }
        case DrawCommand::RLineTo: {
            char* const out =
                writePoint(numbers, openPath(), 'l', c.x1 * CM_PER_POINT + ox - ox, c.y1 * CM_PER_POINT + oy - oy);
            m_size = static_cast<std::size_t>(out - m_base);
            break;
        }
        case DrawCommand::CurveTo: {
            const double values[6] = {c.x1 * CM_PER_POINT + ox, c.y1 * CM_PER_POINT + oy, c.x2 * CM_PER_POINT + ox,
                                      c.y2 * CM_PER_POINT + oy, c.x3 * CM_PER_POINT + ox, c.y3 * CM_PER_POINT + oy};
            char* const out = writeCurve(numbers, openPath(), values);
            m_size = static_cast<std::size_t>(out - m_base);
            break;
        }
        case DrawCommand::Fill:
            closePath();
            break;
        default:
            break;
        }
    }
}

void SerializerSVG::closePath()
{
    char* out = openPath();
    if (m_pathSlot != m_slot)
    {
        const PathStart& was = m_pathStarts[m_pathSlot];
        const PathStart& now = m_pathStarts[m_slot];
        char* const start = m_base + m_pathStart;
        std::memmove(start + now.size, start + was.size, static_cast<std::size_t>(out - start) - was.size);
        std::memcpy(start, now.text, now.size);
        out = out + now.size - was.size;
    }
    std::memcpy(out, "\"/>\n", 4);
    m_size = static_cast<std::size_t>(out + 4 - m_base);
    m_pathStart = NO_PATH;
}

QByteArray SerializerSVG::document() const
{
    const std::size_t body = m_pathStart == NO_PATH ? m_size : m_pathStart;
    QByteArray out;
    if (m_base == nullptr)
        return QByteArray(headText(0, 0)).append(EMPTY_TAIL, static_cast<int>(EMPTY_TAIL_LENGTH));
    // An element without children is closed in its start tag.
    if (body == m_headSize + 2)
    {
        out.reserve(static_cast<int>(m_headSize + EMPTY_TAIL_LENGTH));
        out.append(m_base, static_cast<int>(m_headSize));
        return out.append(EMPTY_TAIL, static_cast<int>(EMPTY_TAIL_LENGTH));
    }
    out.reserve(static_cast<int>(body + TAIL_LENGTH));
    out.append(m_base, static_cast<int>(body));
    return out.append(TAIL, static_cast<int>(TAIL_LENGTH));
}

QByteArray SerializerSVG::takeDocument()
{
    const std::size_t body = m_pathStart == NO_PATH ? m_size : m_pathStart;
    if (m_base == nullptr || body == m_headSize + 2)
        return document();
    m_size = body;
    reserve(TAIL_LENGTH);
    std::memcpy(m_base + body, TAIL, TAIL_LENGTH);
    lastDocumentSize = std::min(body + TAIL_LENGTH, MAX_SIZE_RESERVED);
    // Shrinking keeps the allocation: the text is handed out as it is.
    m_text.resize(static_cast<int>(body + TAIL_LENGTH));
    QByteArray out = std::move(m_text);
    m_text = QByteArray();
    m_base = nullptr;
    m_capacity = 0;
    m_size = 0;
    m_headSize = 0;
    m_pathStart = NO_PATH;
    return out;
}
