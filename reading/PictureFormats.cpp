#include "reading/PictureFormats.h"

#include "reading/PictureBytes.h"
#include "reading/formats/Formats.h"

#include <QTextStream>
#include <array>
#include <cctype>

namespace
{

// Every format read: the name that refusals give it, the key of the decoder that Qt's plugins give it, the walk of
// its headers and the check that refuses some of its pictures. Only the formats a picture of a barcode comes in are
// read: those of cameras, scanners, screenshots and the programs that make barcodes.
constexpr std::array<PictureFormat, 10> PICTURE_FORMATS = {{
    {"PNG", "png", pngSize, nullptr, 0},
    {"JPEG", "jpeg", jpegSize, nullptr, 0},
    {"GIF", "gif", gifSize, nullptr, 0},
    {"BMP", "bmp", bmpSize, nullptr, 0},
    {"TIFF", "tiff", tiffSize, tiffRefusal, 0},
    // 5
    {"WebP", "webp", webpSize, nullptr, 4},
    {"PBM", "pbm", pnmSize, nullptr, 0},
    {"PGM", "pgm", pnmSize, nullptr, 0},
    {"PPM", "ppm", pnmSize, nullptr, 0},
    {"SVG", "svg", nullptr, nullptr, 0},
}};

const PictureFormat* formatNamed(const char* name)
{
    for (const PictureFormat& format : PICTURE_FORMATS)
    {
        if (qstrcmp(format.name, name) == 0)
            return &format;
    }
    return nullptr;
}

// Qt's SVG reader takes a document whose first 16 characters (of its first 64 bytes, in the encoding a byte-order
// mark gives, else UTF-8), trimmed, start the way an XML document or an SVG element does.
bool isSvg(const QByteArray& head)
{
    if (head.size() < 8)
        return false;
    QTextStream stream(head);
    const QByteArray start = stream.read(16).trimmed().toLatin1();
    return start.startsWith("<?xml") || start.startsWith("<svg") || start.startsWith("<!--") ||
           start.startsWith("<!DOCTYPE svg");
}

} // namespace

const PictureFormat* pictureFormat(const QByteArray& head)
{
    if (head.startsWith(PNG_SIGNATURE))
        return formatNamed("PNG");
    if (head.startsWith("\xff\xd8"))
        return formatNamed("JPEG");
    if (head.startsWith("GIF87a") || head.startsWith("GIF89a"))
        return formatNamed("GIF");
    if (head.startsWith("BM"))
        return formatNamed("BMP");
    if (head.startsWith(QByteArrayLiteral("II*\0")) || head.startsWith(QByteArrayLiteral("MM\0*")))
        return formatNamed("TIFF");
    if (head.startsWith("RIFF") && head.mid(8, 4) == "WEBP")
        return formatNamed("WebP");
    if (head.size() >= 3 && head.at(0) == 'P' && std::isspace(quint8(head.at(2))))
    {
        switch (head.at(1))
        {
        case '1':
        case '4':
            return formatNamed("PBM");
        case '2':
        case '5':
            return formatNamed("PGM");
        case '3':
        case '6':
            return formatNamed("PPM");
        default:
            break;
        }
    }
    if (isSvg(head.left(64)))
        return formatNamed("SVG");
    return nullptr;
}

namespace
{

struct OtherFormat
{
    const char* name;
    QByteArray magic;
    std::array<const char*, 3> hints; // file suffixes and MIME subtypes of the format
};

// Formats that Qt's plugins read but a picture of a barcode does not come in, with the first bytes that tell them
// where they have such bytes.
const std::array<OtherFormat, 11> OTHER_FORMATS = {{
    {"MNG", QByteArrayLiteral("\x8aMNG\r\n\x1a\n"), {"mng", "x-mng", "video/x-mng"}},
    {"JNG", QByteArrayLiteral("\x8bJNG\r\n\x1a\n"), {"jng", "x-jng", nullptr}},
    {"ICNS", QByteArrayLiteral("icns"), {"icns", "x-icns", nullptr}},
    // ICO and CUR: reserved 0 and the type 1 or 2, then a count of entries that is not 0 (checked below).
    {"ICO", QByteArrayLiteral("\0\0\x01\0"), {"ico", "x-icon", "vnd.microsoft.icon"}},
    {"CUR", QByteArrayLiteral("\0\0\x02\0"), {"cur", "x-win-bitmap", nullptr}},
    {"XPM", QByteArrayLiteral("/* XPM */"), {"xpm", "x-xpixmap", nullptr}},
    {"XBM", QByteArrayLiteral("#define"), {"xbm", "x-xbitmap", nullptr}},
    {"JPEG 2000", QByteArrayLiteral("\0\0\0\x0cjP  \r\n\x87\n"), {"jp2", "jp2", "j2k"}},
    {"TGA", QByteArray(), {"tga", "x-tga", "x-targa"}},
    {"WBMP", QByteArray(), {"wbmp", "vnd.wap.wbmp", nullptr}},
    {"SVGZ", QByteArray(), {"svgz", "svg+xml-compressed", nullptr}},
}};

// A TGA 2.0 file ends with this footer.
const QByteArray TGA_FOOTER = QByteArrayLiteral("TRUEVISION-XFILE.\0");

} // namespace

QString otherPictureFormat(const QByteArray& head, const QByteArray& tail, const QString& nameHint)
{
    if (tail.endsWith(TGA_FOOTER))
        return QStringLiteral("TGA");
    // An icon directory counts at least one entry: a TGA header of a true-colour picture starts as a cursor's does.
    const bool iconEntries = head.size() >= 6 && littleEndian16(head, 4) > 0;
    for (const OtherFormat& format : OTHER_FORMATS)
    {
        const bool icon = qstrcmp(format.name, "ICO") == 0 || qstrcmp(format.name, "CUR") == 0;
        if (!format.magic.isEmpty() && head.startsWith(format.magic) && (iconEntries || !icon))
            return QString::fromLatin1(format.name);
    }
    const QString hint = nameHint.toLower();
    for (const OtherFormat& format : OTHER_FORMATS)
    {
        for (const char* name : format.hints)
        {
            if (name && hint == QLatin1String(name))
                return QString::fromLatin1(format.name);
        }
    }
    return QString();
}
