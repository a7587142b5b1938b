#include "reading/ImageLimit.h"

#include "reading/PictureBytes.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QImageReader>
#include <QTextStream>
#include <algorithm>
#include <array>
#include <cctype>
#include <climits>
#include <cstdlib>

namespace
{

const QByteArray PNG_SIGNATURE = QByteArrayLiteral("\x89PNG\r\n\x1a\n");

// PNG: after the signature come chunks of a 4-byte big-endian length, a 4-byte type, the data and a 4-byte CRC.
// libpng reads chunks up to IHDR, whose data starts with the width and the height; the picture has that size. A
// first IDAT, or a length of 2^31 or more, ends the decoding without a picture.
QSize pngSize(const PictureBytes& bytes)
{
    for (qint64 at = PNG_SIGNATURE.size();;)
    {
        const QByteArray head = bytes.read(at, 16);
        if (head.size() < 8)
            return QSize();
        const quint32 length = bigEndian32(head, 0);
        const QByteArray type = head.mid(4, 4);
        if (length > quint32(INT_MAX) || type == "IDAT")
            return QSize();
        if (type == "IHDR")
            return head.size() < 16 ? QSize() : sizeOf(bigEndian32(head, 8), bigEndian32(head, 12));
        at += 12 + qint64(length);
    }
}

// JPEG markers (ITU T.81 B.1.1.3, Table B.1) that libjpeg reads before the frame header.
constexpr int JPEG_TEM = 0x01;
constexpr int JPEG_RST0 = 0xd0;
constexpr int JPEG_RST7 = 0xd7;
constexpr int JPEG_APP0 = 0xe0;
constexpr int JPEG_APP15 = 0xef;
constexpr std::array<int, 5> JPEG_LENGTH_MARKERS = {0xc4 /* DHT */, 0xcc /* DAC */, 0xdb /* DQT */, 0xdc /* DNL */,
                                                    0xdd /* DRI */};
constexpr int JPEG_COM = 0xfe;
// The frame headers that libjpeg decodes: baseline, extended and progressive, Huffman or arithmetic coded.
constexpr std::array<int, 5> JPEG_FRAME_MARKERS = {0xc0, 0xc1, 0xc2, 0xc9, 0xca};

// JPEG: libjpeg reads markers from SOI on, each found past any bytes other than FF, any FF fill bytes and any
// stuffed FF 00. Markers without parameters (RSTn, TEM) are passed; the others it reads up to the frame header give
// their length (2 bytes, themselves included; less than 2 is read as 2). The first frame header gives the height and
// the width after the length and the sample precision, and the picture has that size. Any other marker first (SOS,
// EOI, a frame of a kind libjpeg does not decode, a reserved one) ends the decoding without a picture.
QSize jpegSize(const PictureBytes& bytes)
{
    qint64 at = 2;
    for (;;)
    {
        int marker = 0;
        while (marker == 0)
        {
            at = bytes.indexOf('\xff', at);
            if (at < 0)
                return QSize();
            do
                marker = bytes.at(++at);
            while (marker == 0xff);
            if (marker < 0)
                return QSize();
            ++at;
        }
        if ((marker >= JPEG_RST0 && marker <= JPEG_RST7) || marker == JPEG_TEM)
            continue;
        const QByteArray parameters = bytes.read(at, 7);
        if (parameters.size() < 2)
            return QSize();
        if (std::find(JPEG_FRAME_MARKERS.begin(), JPEG_FRAME_MARKERS.end(), marker) != JPEG_FRAME_MARKERS.end())
            return parameters.size() < 7 ? QSize() : sizeOf(bigEndian16(parameters, 5), bigEndian16(parameters, 3));
        const bool skipped =
            (marker >= JPEG_APP0 && marker <= JPEG_APP15) || marker == JPEG_COM ||
            std::find(JPEG_LENGTH_MARKERS.begin(), JPEG_LENGTH_MARKERS.end(), marker) != JPEG_LENGTH_MARKERS.end();
        if (!skipped)
            return QSize();
        at += qMax<qint64>(2, bigEndian16(parameters, 0));
    }
}

// GIF: Qt's decoder reads the data as a stream of states (header, logical screen, global colour table, then blocks
// by their introducer) and makes its canvas when the first image descriptor is complete: the logical screen's size,
// where a side of zero takes the frame's right or bottom edge. The walk below reads the blocks before that point as
// the decoder does, which is not always as the format has them: the first sub-block of a graphic-control or
// application extension is read as the length its first byte gives, even 0, and only what follows it as sub-blocks
// up to an empty one; every other extension is sub-blocks up to an empty one. A trailer or an unknown introducer
// before the first frame, or the end of the data, leaves no picture.
QSize gifSize(const PictureBytes& bytes)
{
    const QByteArray screen = bytes.read(6, 7);
    if (screen.size() < 7)
        return QSize();
    int screenWidth = littleEndian16(screen, 0);
    int screenHeight = littleEndian16(screen, 2);
    const quint8 flags = quint8(screen.at(4));
    qint64 at = 13;
    if (flags & 0x80)
        at += 3 * (2 << (flags & 0x07));
    for (;;)
    {
        const int introducer = bytes.at(at);
        if (introducer == ',')
            break;
        if (introducer != '!')
            return QSize();
        const int label = bytes.at(at + 1);
        if (label < 0)
            return QSize();
        at += 2;
        if (label == 0xf9 || label == 0xff)
        {
            const int length = bytes.at(at);
            if (length < 0)
                return QSize();
            at += 1 + length;
        }
        for (;;)
        {
            const int length = bytes.at(at);
            if (length < 0)
                return QSize();
            at += 1 + length;
            if (length == 0)
                break;
        }
    }
    const QByteArray frame = bytes.read(at + 1, 9);
    if (frame.size() < 9)
        return QSize();
    const int left = littleEndian16(frame, 0);
    const int top = littleEndian16(frame, 2);
    const int width = littleEndian16(frame, 4);
    const int height = littleEndian16(frame, 6);
    // The decoder's own rules, in its order: a screen far larger than its frames is disbelieved (never the case with
    // 16-bit sides), and a side of zero takes the frame's edge.
    if (screenWidth / 10 > qMax(width, 16384))
        screenWidth = -1;
    if (screenHeight / 10 > qMax(height, 16384))
        screenHeight = -1;
    if (screenWidth <= 0)
        screenWidth = left + width;
    if (screenHeight <= 0)
        screenHeight = top + height;
    return sizeOf(screenWidth, screenHeight);
}

// BMP (Qt's reader): the 14-byte file header, then an info header whose first field gives its length. Headers of 40,
// 64, 108 and 124 bytes hold the width and the height as 32-bit signed numbers, any other length as 16-bit ones; a
// negative height marks rows stored top down, and the picture takes its absolute value. A width that is not
// positive, or a height of zero, leaves no picture.
QSize bmpSize(const PictureBytes& bytes)
{
    const QByteArray header = bytes.read(14, 12);
    if (header.size() < 12)
        return QSize();
    const quint32 headerSize = littleEndian32(header, 0);
    qint64 width = 0;
    qint64 height = 0;
    if (headerSize == 40 || headerSize == 64 || headerSize == 108 || headerSize == 124)
    {
        width = qint32(littleEndian32(header, 4));
        height = qint32(littleEndian32(header, 8));
    }
    else
    {
        width = qint16(littleEndian16(header, 4));
        height = qint16(littleEndian16(header, 6));
    }
    if (width <= 0 || height == 0 || height == INT_MIN)
        return QSize();
    return sizeOf(width, std::abs(height));
}

// PBM, PGM and PPM (Qt's reader): "P", the type digit and a white-space character, then the width, the height and,
// but for PBM, the largest sample value, each a run of digits after white space; "#" starts a comment to the end
// of its line, before a number or right after one. The digit and white-space classes are the C library's, as the
// decoder's. Qt takes only sides from 1 to 32767 and sample values from 1 to 65535.
class PnmHeader
{
public:
    explicit PnmHeader(const PictureBytes& bytes) : m_bytes(bytes) {}

    QSize size()
    {
        const int type = m_bytes.at(1);
        m_at = 3;
        bool ok = true;
        const int width = number(ok);
        const int height = number(ok);
        const int largest = type == '1' || type == '4' ? 1 : number(ok);
        if (!ok || m_ended || width <= 0 || width > 32767 || height <= 0 || height > 32767 || largest <= 0 ||
            largest > 0xffff)
            return QSize();
        return QSize(width, height);
    }

private:
    int next()
    {
        const int c = m_bytes.at(m_at);
        if (c < 0)
            m_ended = true;
        else
            ++m_at;
        return c;
    }

    void skipLine()
    {
        const qint64 end = m_bytes.indexOf('\n', m_at);
        m_at = end < 0 ? m_at : end + 1;
        if (end < 0)
            m_ended = true;
    }

    int number(bool& ok)
    {
        int value = -1;
        bool overflow = false;
        for (;;)
        {
            const int c = next();
            if (c < 0)
                break;
            const bool digit = std::isdigit(c);
            if (value != -1)
            {
                if (digit)
                {
                    const int digitValue = c - '0';
                    if (value <= (INT_MAX - digitValue) / 10)
                        value = 10 * value + digitValue;
                    else
                        overflow = true;
                    continue;
                }
                if (c == '#')
                    skipLine();
                break;
            }
            if (digit)
                value = c - '0';
            else if (std::isspace(c))
                continue;
            else if (c == '#')
                skipLine();
            else
                break;
        }
        if (value < 0)
            ok = false;
        return overflow ? -1 : value;
    }

    const PictureBytes& m_bytes;
    qint64 m_at = 0;
    // The data ended within the header.
    bool m_ended = false;
};

QSize pnmSize(const PictureBytes& bytes)
{
    return PnmHeader(bytes).size();
}

// TIFF (libtiff, as Qt's reader uses it): the byte order ("II" or "MM"), 42 and the offset of the first image file
// directory; the directory holds a 16-bit count (libtiff takes at most 4096) and 12-byte entries of a tag, a type, a
// count and a value. The picture has the width (tag 256) and length (257) of the first directory, each the first
// entry of its tag, a single value of an 8-, 16- or 32-bit type; any other form leaves the size untold.
QSize tiffSize(const PictureBytes& bytes)
{
    const QByteArray header = bytes.read(0, 8);
    if (header.size() < 8)
        return QSize();
    const bool little = header.startsWith("II");
    const auto read16 = [little](const QByteArray& b, int at) {
        return little ? littleEndian16(b, at) : bigEndian16(b, at);
    };
    const auto read32 = [little](const QByteArray& b, int at) {
        return little ? littleEndian32(b, at) : bigEndian32(b, at);
    };
    const qint64 directory = read32(header, 4);
    const QByteArray countBytes = bytes.read(directory, 2);
    if (countBytes.size() < 2)
        return QSize();
    const int count = read16(countBytes, 0);
    if (count > 4096)
        return QSize();
    const QByteArray entries = bytes.read(directory + 2, 12 * count);
    if (entries.size() < 12 * count)
        return QSize();
    constexpr int TAG_WIDTH = 256;
    constexpr int TAG_LENGTH = 257;
    qint64 sides[2] = {-1, -1};
    for (int entry = 0; entry < count; ++entry)
    {
        const int at = 12 * entry;
        const int tag = read16(entries, at);
        if ((tag != TAG_WIDTH && tag != TAG_LENGTH) || sides[tag - TAG_WIDTH] >= 0)
            continue;
        if (read32(entries, at + 4) != 1)
            return QSize();
        const int value = at + 8;
        qint64 side = -1;
        switch (read16(entries, at + 2))
        {
        case 1: // BYTE
            side = quint8(entries.at(value));
            break;
        case 3: // SHORT
            side = read16(entries, value);
            break;
        case 4: // LONG
            side = read32(entries, value);
            break;
        case 6: // SBYTE
            side = qint8(entries.at(value));
            break;
        case 8: // SSHORT
            side = qint16(read16(entries, value));
            break;
        case 9: // SLONG
            side = qint32(read32(entries, value));
            break;
        default:
            return QSize();
        }
        if (side < 0)
            return QSize();
        sides[tag - TAG_WIDTH] = side;
    }
    if (sides[0] < 0 || sides[1] < 0)
        return QSize();
    return sizeOf(sides[0], sides[1]);
}

// WebP (RIFF container): "RIFF", its length, "WEBP", then chunks of a 4-byte tag, a 4-byte little-endian length and
// the data, padded to an even length. Qt's reader takes the picture's size from the first chunk (libwebp's
// features: VP8X gives the canvas of an extended file, VP8 or VP8L the size of a simple one) and decodes the images
// that libwebp's demuxer finds, each at its own size: VP8 and VP8L images at the top level or inside ANMF frames. A
// first chunk of another kind leaves the size untold; otherwise the picture's size is the largest of all of these.
QSize webpImageSize(const QByteArray& tag, const QByteArray& data)
{
    if (tag == "VP8 ")
    {
        // A key frame's 3-byte tag and start code 9D 01 2A, then 14-bit width and height with 2 bits of scale each.
        if (data.size() < 10 || quint8(data.at(3)) != 0x9d || quint8(data.at(4)) != 0x01 || quint8(data.at(5)) != 0x2a)
            return QSize();
        return QSize(littleEndian16(data, 6) & 0x3fff, littleEndian16(data, 8) & 0x3fff);
    }
    if (tag == "VP8L")
    {
        // The signature 2F, then 14 bits of width - 1 and 14 bits of height - 1.
        if (data.size() < 5 || data.at(0) != '\x2f')
            return QSize();
        const quint32 bits = littleEndian32(data, 1);
        return QSize(int(bits & 0x3fff) + 1, int((bits >> 14) & 0x3fff) + 1);
    }
    return QSize();
}

QSize webpSize(const PictureBytes& bytes)
{
    constexpr qint64 FIRST_CHUNK = 12;
    // A chunk's header and as much of its data as any size needs: an ANMF frame header is 16 bytes.
    constexpr int HEAD = 8 + 16;
    const QByteArray riff = bytes.read(4, 4);
    if (riff.size() < 4)
        return QSize();
    const qint64 end = 8 + qint64(littleEndian32(riff, 0));
    QSize largest;
    for (qint64 at = FIRST_CHUNK; at + 8 <= end;)
    {
        const QByteArray head = bytes.read(at, HEAD);
        if (head.size() < 8)
            break;
        const QByteArray tag = head.left(4);
        const qint64 length = littleEndian32(head, 4);
        const QByteArray data = head.mid(8);
        QSize size = webpImageSize(tag, data);
        if (tag == "VP8X" && data.size() >= 10)
            size = QSize(int(littleEndian24(data, 4)) + 1, int(littleEndian24(data, 7)) + 1);
        if (tag == "ANMF" && data.size() >= 16)
        {
            size = QSize(int(littleEndian24(data, 6)) + 1, int(littleEndian24(data, 9)) + 1);
            // The frame's own chunks (frames do not nest).
            const qint64 frameEnd = qMin(end, at + 8 + length);
            for (qint64 inner = at + HEAD; inner + 8 <= frameEnd;)
            {
                const QByteArray innerHead = bytes.read(inner, HEAD);
                if (innerHead.size() < 8)
                    break;
                const qint64 innerLength = littleEndian32(innerHead, 4);
                largest = larger(largest, webpImageSize(innerHead.left(4), innerHead.mid(8)));
                inner += 8 + innerLength + (innerLength & 1);
            }
        }
        if (at == FIRST_CHUNK && !size.isValid())
            return QSize();
        largest = larger(largest, size);
        at += 8 + length + (length & 1);
    }
    return largest;
}

// A format that is read: its name, the decoder Qt gives it and how its size is read.
struct ReadFormat
{
    const char* name;
    const char* decoder;
    /// How its size is read from its headers; none for SVG, whose size only Qt's SVG reader tells: it is what the
    /// reader makes of the whole document (its width and height, or its view box).
    QSize (*size)(const PictureBytes& bytes);
};

const ReadFormat PNG = {"PNG", "png", pngSize};
const ReadFormat JPEG = {"JPEG", "jpeg", jpegSize};
const ReadFormat GIF = {"GIF", "gif", gifSize};
const ReadFormat BMP = {"BMP", "bmp", bmpSize};
const ReadFormat TIFF = {"TIFF", "tiff", tiffSize};
const ReadFormat WEBP = {"WebP", "webp", webpSize};
const ReadFormat PBM = {"PBM", "pbm", pnmSize};
const ReadFormat PGM = {"PGM", "pgm", pnmSize};
const ReadFormat PPM = {"PPM", "ppm", pnmSize};
const ReadFormat SVG = {"SVG", "svg", nullptr};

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

// The format that the picture's first bytes are of; null when it is none of those read.
const ReadFormat* readFormat(const QByteArray& head)
{
    if (head.startsWith(PNG_SIGNATURE))
        return &PNG;
    if (head.startsWith("\xff\xd8"))
        return &JPEG;
    if (head.startsWith("GIF87a") || head.startsWith("GIF89a"))
        return &GIF;
    if (head.startsWith("BM"))
        return &BMP;
    if (head.startsWith(QByteArrayLiteral("II*\0")) || head.startsWith(QByteArrayLiteral("MM\0*")))
        return &TIFF;
    if (head.startsWith("RIFF") && head.mid(8, 4) == "WEBP")
        return &WEBP;
    if (head.size() >= 3 && head.at(0) == 'P' && std::isspace(quint8(head.at(2))))
    {
        switch (head.at(1))
        {
        case '1':
        case '4':
            return &PBM;
        case '2':
        case '5':
            return &PGM;
        case '3':
        case '6':
            return &PPM;
        default:
            break;
        }
    }
    if (isSvg(head.left(64)))
        return &SVG;
    return nullptr;
}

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

// The name of a format that is not read, from the picture's first bytes, its end or the hint; "" when none tells.
QString otherFormat(const QByteArray& head, const QByteArray& tail, const QString& nameHint)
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

BoundedImage refused(const QString& reason, const QSize& size = QSize(), bool tooLarge = false)
{
    BoundedImage result;
    result.size = size;
    result.tooLarge = tooLarge;
    result.refusal = reason;
    return result;
}

} // namespace

bool isImageTooLarge(const QSize& size)
{
    return size.isValid() && pixels(size) > MAX_IMAGE_PIXELS;
}

QString imageTooLargeText(const QSize& size)
{
    return QStringLiteral("The image is too large: %1 x %2 pixels").arg(size.width()).arg(size.height());
}

QString imageSizeUnknownText(const QString& format)
{
    return QStringLiteral("The size of the %1 image cannot be told before it is decoded").arg(format);
}

QString imageFormatNotReadText(const QString& format)
{
    return QStringLiteral("%1 pictures are not read").arg(format);
}

QString pictureTooLongText()
{
    return QStringLiteral("The picture is larger than %1 MB").arg(MAX_PICTURE_BYTES >> 20);
}

namespace
{

// The device's bytes from its position to its end into `bytes`; false when they are more than MAX_PICTURE_BYTES,
// and then no more is read than one byte past the bound. A file is read at the size it has; a device that cannot
// seek (a pipe, a socket) is read until it ends, waiting for more where it has none yet.
bool readWhole(QIODevice& device, QByteArray& bytes)
{
    if (!device.isSequential())
    {
        const qint64 left = device.size() - device.pos();
        if (left > MAX_PICTURE_BYTES)
            return false;
        bytes = device.read(qMax<qint64>(left, 0));
        return true;
    }
    constexpr qint64 LIMIT = MAX_PICTURE_BYTES + 1;
    constexpr qint64 PIECE = qint64(1) << 20;
    bytes.clear();
    for (;;)
    {
        const qint64 had = bytes.size();
        const qint64 wanted = qMin(PIECE, LIMIT - had);
        if (wanted <= 0)
            return false;
        // The capacity doubles up to the bound, never past it.
        if (had + wanted > bytes.capacity())
            bytes.reserve(int(qMin(LIMIT, qMax(had + wanted, 2 * qint64(bytes.capacity())))));
        bytes.resize(int(had + wanted));
        const qint64 got = device.read(bytes.data() + had, wanted);
        bytes.resize(int(had + qMax<qint64>(got, 0)));
        if (got < 0 || (got == 0 && (device.atEnd() || !device.waitForReadyRead(-1))))
            return true;
    }
}

} // namespace

BoundedImage readBoundedImage(QIODevice& device, const QString& nameHint)
{
    QByteArray data;
    if (!readWhole(device, data))
        return refused(pictureTooLongText());
    return loadBoundedImageData(data, nameHint);
}

BoundedImage loadBoundedImage(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return BoundedImage();
    return readBoundedImage(file, QFileInfo(path).suffix());
}

BoundedImage loadBoundedImageData(const QByteArray& data, const QString& nameHint)
{
    if (data.size() > MAX_PICTURE_BYTES)
        return refused(pictureTooLongText());
    const PictureBytes bytes(data);
    const QByteArray head = data.left(64);
    const ReadFormat* format = readFormat(head);
    if (!format)
    {
        const QString other = otherFormat(head, data.right(64), nameHint);
        if (other.isEmpty())
            return BoundedImage();
        BoundedImage result = refused(imageFormatNotReadText(other));
        result.formatNotRead = true;
        return result;
    }

    // Only the decoder of the format the bytes are of reads them: no other plugin is asked.
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format->decoder);
    reader.setAutoDetectImageFormat(false);
    QSize size;
    if (format->size)
    {
        size = format->size(bytes);
    }
    else
    {
        // A document that Qt's SVG reader cannot load is no picture at all.
        size = reader.size();
        if (!size.isValid())
            return BoundedImage();
    }
    if (!size.isValid())
        return refused(imageSizeUnknownText(QString::fromLatin1(format->name)));
    if (isImageTooLarge(size))
        return refused(imageTooLargeText(size), size, true);

    BoundedImage result;
    result.size = size;
    result.image = reader.read();
    // A second line of defence: a decoded picture beyond the bound is never handed on.
    if (isImageTooLarge(result.image.size()))
    {
        const QSize decoded = result.image.size();
        return refused(imageTooLargeText(decoded), size, true);
    }
    return result;
}
