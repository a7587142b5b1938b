#include "rendering/EmbeddedFonts.h"

#include "rendering/TextLayout.h"

#include <QFile>
#include <QFontDatabase>
#include <QMutex>
#include <QMutexLocker>
#include <QtEndian>
#include <vector>

// Outside any namespace, as Q_INIT_RESOURCE requires; the call also keeps the linker from dropping the resource.
static void initFontResources()
{
    Q_INIT_RESOURCE(tessara_fonts);
}

namespace Rendering
{

namespace
{

// The embedded files and the family each is registered under.
struct EmbeddedFont
{
    const char* resource;
    const char* family;
};
constexpr EmbeddedFont EMBEDDED_FONTS[] = {
    {":/fonts/OCRA.ttf", "Tessara_OCRA"},
    {":/fonts/OCRB.otf", "Tessara_OCRB"},
};

// OpenType 'name' table identifiers (OpenType 1.9, "name" table): family, subfamily, full name, PostScript name.
constexpr quint16 NAME_IDS[] = {1, 2, 4, 6};
// Platform, encoding and language of the two record sets written: Macintosh Roman and Windows Unicode BMP en-US.
constexpr quint16 MAC_PLATFORM = 1;
constexpr quint16 WINDOWS_PLATFORM = 3;
constexpr quint16 WINDOWS_UNICODE_BMP = 1;
constexpr quint16 WINDOWS_ENGLISH_US = 0x409;
// OpenType: checkSumAdjustment = 0xB1B0AFBA - checksum of the whole font.
constexpr quint32 CHECKSUM_MAGIC = 0xB1B0AFBA;

struct Table
{
    quint32 tag;
    QByteArray data;
};

quint32 tagOf(const char* name)
{
    return qFromBigEndian<quint32>(reinterpret_cast<const uchar*>(name));
}

void put16(QByteArray& out, quint16 v)
{
    out += static_cast<char>(v >> 8);
    out += static_cast<char>(v & 0xff);
}

void put32(QByteArray& out, quint32 v)
{
    put16(out, static_cast<quint16>(v >> 16));
    put16(out, static_cast<quint16>(v & 0xffff));
}

quint32 checksum(const QByteArray& data)
{
    quint32 sum = 0;
    for (int i = 0; i < data.size(); i += 4)
    {
        quint32 word = 0;
        for (int j = 0; j < 4; ++j)
            word = (word << 8) | (i + j < data.size() ? static_cast<uchar>(data[i + j]) : 0u);
        sum += word;
    }
    return sum;
}

/// A 'name' table that names the font `family`, style Regular, and nothing else.
QByteArray nameTable(const QString& family)
{
    const QString values[] = {family, QStringLiteral("Regular"), family, family};
    QByteArray strings;
    QByteArray records;
    int count = 0;
    const auto addRecord = [&](quint16 platform, quint16 encoding, quint16 language, quint16 nameId,
                               const QByteArray& bytes) {
        put16(records, platform);
        put16(records, encoding);
        put16(records, language);
        put16(records, nameId);
        put16(records, static_cast<quint16>(bytes.size()));
        put16(records, static_cast<quint16>(strings.size()));
        strings += bytes;
        ++count;
    };
    // Records sorted by platform, encoding, language and name id, as the format requires.
    for (int i = 0; i < 4; ++i)
        addRecord(MAC_PLATFORM, 0, 0, NAME_IDS[i], values[i].toLatin1());
    for (int i = 0; i < 4; ++i)
    {
        QByteArray utf16;
        for (const QChar c : values[i])
            put16(utf16, c.unicode());
        addRecord(WINDOWS_PLATFORM, WINDOWS_UNICODE_BMP, WINDOWS_ENGLISH_US, NAME_IDS[i], utf16);
    }
    QByteArray table;
    put16(table, 0);
    put16(table, static_cast<quint16>(count));
    put16(table, static_cast<quint16>(6 + 12 * count));
    return table + records + strings;
}

/// The tables of an sfnt font file (TrueType or CFF-based OpenType); empty when the file is malformed.
std::vector<Table> readTables(const QByteArray& font, quint32& version)
{
    std::vector<Table> tables;
    if (font.size() < 12)
        return tables;
    const auto* base = reinterpret_cast<const uchar*>(font.constData());
    version = qFromBigEndian<quint32>(base);
    const int numTables = qFromBigEndian<quint16>(base + 4);
    if (font.size() < 12 + 16 * numTables)
        return tables;
    for (int i = 0; i < numTables; ++i)
    {
        const uchar* record = base + 12 + 16 * i;
        const quint32 offset = qFromBigEndian<quint32>(record + 8);
        const quint32 length = qFromBigEndian<quint32>(record + 12);
        if (offset > static_cast<quint32>(font.size()) || length > static_cast<quint32>(font.size()) - offset)
            return {};
        tables.push_back(
            {qFromBigEndian<quint32>(record), font.mid(static_cast<int>(offset), static_cast<int>(length))});
    }
    return tables;
}

/// The font with its 'name' table replaced, so that font databases list it under `family`.
QByteArray renameFont(const QByteArray& font, const QString& family)
{
    quint32 version = 0;
    std::vector<Table> tables = readTables(font, version);
    if (tables.empty())
        return {};
    bool renamed = false;
    for (Table& t : tables)
    {
        if (t.tag == tagOf("name"))
        {
            t.data = nameTable(family);
            renamed = true;
        }
        if (t.tag == tagOf("head") && t.data.size() >= 12)
            t.data.replace(8, 4, QByteArray(4, '\0'));
    }
    if (!renamed)
        return {};

    const quint16 n = static_cast<quint16>(tables.size());
    quint16 power = 1;
    quint16 log2 = 0;
    while (power * 2 <= n)
    {
        power *= 2;
        ++log2;
    }
    QByteArray out;
    put32(out, version);
    put16(out, n);
    put16(out, static_cast<quint16>(power * 16));
    put16(out, log2);
    put16(out, static_cast<quint16>(n * 16 - power * 16));
    quint32 offset = 12 + 16u * n;
    QByteArray body;
    int headOffset = -1;
    for (const Table& t : tables)
    {
        put32(out, t.tag);
        put32(out, checksum(t.data));
        put32(out, offset + static_cast<quint32>(body.size()));
        put32(out, static_cast<quint32>(t.data.size()));
        if (t.tag == tagOf("head"))
            headOffset = static_cast<int>(offset) + body.size();
        body += t.data;
        while (body.size() % 4)
            body += '\0';
    }
    out += body;
    if (headOffset >= 0)
    {
        QByteArray adjustment;
        put32(adjustment, CHECKSUM_MAGIC - checksum(out));
        out.replace(headOffset + 8, 4, adjustment);
    }
    return out;
}

} // namespace

QStringList registerEmbeddedFonts()
{
    static QMutex mutex;
    static QStringList registered;
    static bool done = false;
    QMutexLocker locker(&mutex);
    if (done)
        return registered;
    done = true;
    initFontResources();
    for (const EmbeddedFont& font : EMBEDDED_FONTS)
    {
        QFile file(QString::fromLatin1(font.resource));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray renamed = renameFont(file.readAll(), QString::fromLatin1(font.family));
        if (renamed.isEmpty())
            continue;
        const int id = QFontDatabase::addApplicationFontFromData(renamed);
        if (id >= 0)
            registered += QFontDatabase::applicationFontFamilies(id);
    }
    fontsChanged();
    return registered;
}

} // namespace Rendering
