#include "reading/ImageLimit.h"

#include <QBuffer>
#include <QIODevice>
#include <QImageReader>
#include <QPair>
#include <QRect>
#include <QVector>
#include <QtEndian>
#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>

namespace
{

// A pipe cannot be sought: its header is looked at in what can be peeked, at most this much.
constexpr qint64 MAX_PEEK = qint64(1) << 20;

// The bytes of a picture at offsets from its first byte. The device is put back where the image reader left it, so
// that the reader goes on as if nothing had been read.
class PictureBytes
{
public:
    explicit PictureBytes(QIODevice* device) : m_device(device), m_start(device ? device->pos() : 0) {}

    /// True for a pipe: its data is what can be peeked, and more may follow.
    bool isSequential() const { return m_device && m_device->isSequential(); }

    /// `length` bytes from `offset`; fewer at the end of the data, none past it.
    QByteArray read(qint64 offset, qint64 length) const
    {
        if (!m_device || offset < 0 || length <= 0)
            return QByteArray();
        if (m_device->isSequential())
        {
            if (m_peeked.isNull())
                m_peeked = m_device->peek(MAX_PEEK);
            return offset < m_peeked.size() ? m_peeked.mid(int(offset), int(qMin(length, MAX_PEEK))) : QByteArray();
        }
        // A walk over many small chunks reads from a window of the data, not from the device for each of them.
        if (m_windowAt < 0 || offset < m_windowAt || offset + length > m_windowAt + m_window.size())
        {
            if (!m_device->seek(m_start + offset))
                return QByteArray();
            m_window = m_device->read(qMax(length, WINDOW));
            m_windowAt = offset;
            m_device->seek(m_start);
        }
        return m_window.mid(int(offset - m_windowAt), int(qMin(length, qint64(m_window.size()))));
    }

private:
    static constexpr qint64 WINDOW = 64 * 1024;

    QIODevice* m_device;
    qint64 m_start;
    mutable QByteArray m_peeked;
    mutable QByteArray m_window;
    mutable qint64 m_windowAt = -1;
};

quint16 littleEndian16(const QByteArray& bytes, int at)
{
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

quint32 littleEndian32(const QByteArray& bytes, int at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

quint32 bigEndian32(const QByteArray& bytes, int at)
{
    return qFromBigEndian<quint32>(bytes.constData() + at);
}

// A size from 32-bit fields; invalid when a side does not fit a QSize (no decoder takes such a picture either).
QSize sizeOf(quint32 width, quint32 height)
{
    if (width > quint32(INT_MAX) || height > quint32(INT_MAX))
        return QSize();
    return QSize(int(width), int(height));
}

qint64 pixels(const QSize& size)
{
    return qint64(size.width()) * qint64(size.height());
}

const QByteArray PNG_SIGNATURE = QByteArrayLiteral("\x89PNG\r\n\x1a\n");
// JPEG 2000 signature box (ISO/IEC 15444-1 I.5.1): length 12, type "jP  ", content 0D 0A 87 0A.
const QByteArray JP2_SIGNATURE = QByteArrayLiteral("\0\0\0\x0cjP  \r\n\x87\n");

// PNG (ISO/IEC 15948 5.2, 11.2.2): the 8-byte signature, then the IHDR chunk (4-byte length, 4-byte type) whose
// data starts with the width and the height, 32-bit big-endian.
QSize pngSize(const PictureBytes& bytes, qint64 at)
{
    const QByteArray header = bytes.read(at, 24);
    if (header.size() < 24 || !header.startsWith(PNG_SIGNATURE) || header.mid(12, 4) != "IHDR")
        return QSize();
    return sizeOf(bigEndian32(header, 16), bigEndian32(header, 20));
}

// JPEG 2000 (ISO/IEC 15444-1 I.4, I.5.3): boxes of a 4-byte length (1: a 64-bit length follows the type; 0: up to
// the end) and a 4-byte type follow the signature box; the header box "jp2h" starts with the image header box
// "ihdr", which gives the height and then the width, 32-bit big-endian.
QSize jp2Size(const PictureBytes& bytes, qint64 at, qint64 end)
{
    qint64 box = at + JP2_SIGNATURE.size();
    while (box + 8 <= end)
    {
        const QByteArray head = bytes.read(box, 16);
        if (head.size() < 8)
            return QSize();
        qint64 headLength = 8;
        quint64 length = bigEndian32(head, 0);
        if (length == 1 && head.size() == 16)
        {
            headLength = 16;
            length = qFromBigEndian<quint64>(head.constData() + 8);
        }
        if (head.mid(4, 4) == "jp2h")
        {
            const QByteArray image = bytes.read(box + headLength, 16);
            if (image.size() < 16 || image.mid(4, 4) != "ihdr")
                return QSize();
            return sizeOf(bigEndian32(image, 12), bigEndian32(image, 8));
        }
        if (length < quint64(headLength) || length > quint64(end - box))
            return QSize();
        box += qint64(length);
    }
    return QSize();
}

// The rectangle of a GIF's first frame on its screen; an empty one when the data ends before a frame. The global
// colour table follows the logical screen descriptor when its flags say so (GIF89a 18, 19); extensions before the
// frame are a label and data sub-blocks up to an empty one (GIF89a 15, 23-26); then comes the image descriptor
// with the frame's left, top, width and height, 16-bit little-endian (GIF89a 20).
QRect firstGifFrame(const PictureBytes& bytes, quint8 screenFlags)
{
    qint64 at = 13;
    if (screenFlags & 0x80)
        at += 3 << ((screenFlags & 0x07) + 1);
    for (;;)
    {
        const QByteArray block = bytes.read(at, 10);
        if (block.size() == 10 && block.at(0) == ',')
        {
            return QRect(littleEndian16(block, 1), littleEndian16(block, 3), littleEndian16(block, 5),
                         littleEndian16(block, 7));
        }
        if (block.size() < 2 || block.at(0) != '!')
            return QRect();
        at += 2;
        for (;;)
        {
            const QByteArray length = bytes.read(at, 1);
            if (length.isEmpty())
                return QRect();
            at += 1 + quint8(length.at(0));
            if (length.at(0) == 0)
                break;
        }
    }
}

// GIF: Qt's handler reports the first frame's size when the logical screen is more than ten times larger, but its
// decoder paints every frame on a canvas of the screen's size (GIF89a 18: width and height after the 6-byte
// signature), so a tiny frame can stand for a huge picture. Only a screen side of zero takes the first frame's right
// or bottom edge instead.
QSize gifSize(QImageReader& /*reader*/, const PictureBytes& bytes)
{
    const QByteArray screen = bytes.read(6, 7);
    if (screen.size() < 7)
        return QSize();
    QSize size(littleEndian16(screen, 0), littleEndian16(screen, 2));
    if (size.width() > 0 && size.height() > 0)
        return size;
    const QRect frame = firstGifFrame(bytes, quint8(screen.at(4)));
    if (size.width() == 0)
        size.setWidth(frame.x() + frame.width());
    if (size.height() == 0)
        size.setHeight(frame.y() + frame.height());
    return size;
}

// BMP: a negative height in the info header marks rows stored top down. Qt's handler reports the height as it stands,
// an invalid size, while its decoder takes the absolute value.
QSize bmpSize(QImageReader& reader, const PictureBytes& /*bytes*/)
{
    const QSize size = reader.size();
    if (size.height() == INT_MIN)
        return QSize();
    return QSize(size.width(), std::abs(size.height()));
}

// ICO and CUR: a 6-byte header, then 16-byte directory entries whose last four bytes give the offset of the entry's
// picture; Qt's decoder reads the first entry. The entry's one-byte width and height (0 for 256), which Qt's handler
// reports, bound a bitmap entry, but an entry may hold a whole PNG file, whose own header gives its size.
QSize iconSize(QImageReader& reader, const PictureBytes& bytes)
{
    const QByteArray entry = bytes.read(6, 16);
    if (entry.size() == 16)
    {
        const qint64 offset = littleEndian32(entry, 12);
        if (bytes.read(offset, PNG_SIGNATURE.size()) == PNG_SIGNATURE)
            return pngSize(bytes, offset);
    }
    return reader.size();
}

// ICNS containers of icon variants: Qt reads the entries inside them as the file's own.
const std::array<QByteArray, 5> ICNS_CONTAINERS = {"tile", "over", "open", "drop", "odrp"};
const QByteArray ICNS_TABLE_OF_CONTENTS = "TOC ";
// Far more rows (8 bytes each) than any icon file has; a longer table is read up to here.
constexpr quint32 MAX_ICNS_TABLE = 64 * 1024;

// Where the data of each ICNS entry starts, and where it ends. Entries follow the 8-byte file header, each a 4-byte
// type and a 4-byte length that includes these eight bytes. A table of contents as the first entry lists the types
// and lengths of the entries after it, and Qt's handler places the entries by it alone, so both walks are followed.
QVector<QPair<qint64, qint64>> icnsEntries(const PictureBytes& bytes)
{
    QVector<QPair<qint64, qint64>> entries;
    constexpr qint64 FIRST_ENTRY = 8;
    for (qint64 at = FIRST_ENTRY;;)
    {
        const QByteArray head = bytes.read(at, 8);
        if (head.size() < 8)
            break;
        const quint32 length = bigEndian32(head, 4);
        if (std::find(ICNS_CONTAINERS.begin(), ICNS_CONTAINERS.end(), head.left(4)) != ICNS_CONTAINERS.end())
        {
            at += 8;
            continue;
        }
        if (length < 8)
            break;
        if (at == FIRST_ENTRY && head.left(4) == ICNS_TABLE_OF_CONTENTS)
        {
            const QByteArray table = bytes.read(at + 8, qMin<quint32>(length - 8, MAX_ICNS_TABLE));
            qint64 data = at + length;
            for (int row = 0; row + 8 <= table.size(); row += 8)
            {
                const quint32 rowLength = bigEndian32(table, row + 4);
                if (rowLength < 8)
                    break;
                entries.append({data + 8, data + rowLength});
                data += rowLength;
            }
        }
        entries.append({at + 8, at + length});
        at += length;
    }
    return entries;
}

// ICNS: Qt's handler reports no size. The classic entry types are bitmaps of the fixed size their type names (at most
// 1024 x 1024), but an entry may hold a whole PNG or JPEG 2000 file of any size. Which entry Qt decodes first follows
// an order of its own, so the largest embedded picture counts; a file without one counts as empty.
QSize icnsSize(QImageReader& /*reader*/, const PictureBytes& bytes)
{
    QSize largest(0, 0);
    for (const auto& [start, end] : icnsEntries(bytes))
    {
        const QByteArray magic = bytes.read(start, JP2_SIGNATURE.size());
        QSize size(0, 0);
        if (magic.startsWith(PNG_SIGNATURE))
            size = pngSize(bytes, start);
        else if (magic == JP2_SIGNATURE)
            size = jp2Size(bytes, start, end);
        if (!size.isValid())
            return QSize();
        if (pixels(size) > pixels(largest))
            largest = size;
    }
    return largest;
}

const QByteArray MNG_SIGNATURE = QByteArrayLiteral("\x8aMNG\r\n\x1a\n");
// Far more chunks than any animation has (each frame takes a few); a longer walk is not followed to its end.
constexpr int MAX_MNG_CHUNKS = 1 << 20;

// MNG (MNG-1.0): the 8-byte signature, then chunks as in PNG: a 4-byte big-endian length, a 4-byte type, the
// data and a 4-byte CRC. Qt's handler reports no size; its decoder (libmng) makes a picture of the frame that the
// first chunk, MHDR, gives (width and height, 32-bit big-endian, first in its data), but holds every image object
// besides it at the object's own size: an embedded PNG or JNG datastream, whose IHDR or JHDR starts with its width
// and height, or a BASI chunk, which starts with them too (a 300 x 200 frame with a 16000 x 16000 layer takes
// 1.5 GB). So every chunk up to MEND, or to the end of the data, is walked and the largest of these sizes counts.
// Chunks that change an object after its header (MAGN magnifies objects, PAST pastes into one, a Delta-PNG
// datastream from DHDR changes one) may make it larger than the header says, so they leave the size untold, as does a
// first chunk other than MHDR, a chunk cut by the end of the data, a pipe's data that ends before MEND within what can
// be peeked, or a walk of more than MAX_MNG_CHUNKS chunks.
QSize mngSize(QImageReader& /*reader*/, const PictureBytes& bytes)
{
    if (bytes.read(0, MNG_SIGNATURE.size()) != MNG_SIGNATURE)
        return QSize();
    QSize largest(0, 0);
    qint64 at = MNG_SIGNATURE.size();
    for (int chunk = 0; chunk < MAX_MNG_CHUNKS; ++chunk)
    {
        const QByteArray head = bytes.read(at, 16);
        if (head.isEmpty())
        {
            // The data ends where a chunk ends, without MEND: the walk is whole, unless more of a pipe's data may
            // follow what could be peeked.
            const bool whole = chunk > 0 && !bytes.isSequential() && !bytes.read(at - 1, 1).isEmpty();
            return whole ? largest : QSize();
        }
        if (head.size() < 8)
            return QSize();
        const quint32 length = bigEndian32(head, 0);
        const QByteArray type = head.mid(4, 4);
        // A chunk's length is at most 2^31 - 1, as in PNG; the first chunk is MHDR, and only the first.
        if (length > quint32(INT_MAX) || (chunk == 0) != (type == "MHDR"))
            return QSize();
        if (type == "MHDR" || type == "IHDR" || type == "JHDR" || type == "BASI")
        {
            if (head.size() < 16 || length < 8)
                return QSize();
            const QSize size = sizeOf(bigEndian32(head, 8), bigEndian32(head, 12));
            if (!size.isValid())
                return QSize();
            if (pixels(size) > pixels(largest))
                largest = size;
        }
        else if (type == "MAGN" || type == "PAST" || type == "DHDR")
        {
            return QSize();
        }
        if (type == "MEND")
            return largest;
        at += 12 + qint64(length);
    }
    return QSize();
}

struct HeaderSizeReader
{
    const char* format; // Qt's format name
    QSize (*size)(QImageReader& reader, const PictureBytes& bytes);
};

// The formats whose size Qt 5.15's handler does not report as its decoder makes the picture, checked for each format
// that QImageReader reads here (with the image format plugins and Qt SVG). Every other handler (PNG, JPEG, TIFF, WebP,
// TGA, WBMP, PBM/PGM/PPM, XBM, XPM, SVG) reports the size of the picture that read() makes: TIFF its first page, WebP
// the canvas of an animation, SVG its default size.
const std::array<HeaderSizeReader, 6> HEADER_SIZE_READERS = {{
    {"bmp", bmpSize},
    {"gif", gifSize},
    {"ico", iconSize},
    {"cur", iconSize},
    {"icns", icnsSize},
    {"mng", mngSize},
}};

// The size of the picture that read() will make, from the header alone; invalid when it cannot be told.
QSize pictureSize(QImageReader& reader)
{
    const QByteArray format = reader.format().toLower();
    for (const HeaderSizeReader& row : HEADER_SIZE_READERS)
    {
        if (format == row.format)
            return row.size(reader, PictureBytes(reader.device()));
    }
    return reader.size();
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

QString imageSizeUnknownText(const QByteArray& format)
{
    return QStringLiteral("The size of the %1 image cannot be told before it is decoded")
        .arg(QString::fromLatin1(format.toUpper()));
}

BoundedImage readBoundedImage(QImageReader& reader)
{
    BoundedImage result;
    // Only the header is read here; the pixels are decoded by read() below.
    result.size = pictureSize(reader);
    if (isImageTooLarge(result.size))
    {
        result.tooLarge = true;
        result.refusal = imageTooLargeText(result.size);
        return result;
    }
    if (!result.size.isValid())
    {
        // Without its size a picture cannot be held to the bound, so it is not decoded. Data that no format reads
        // ends here too, as a null image without a word.
        if (reader.canRead())
            result.refusal = imageSizeUnknownText(reader.format());
        return result;
    }
    result.image = reader.read();
    if (!result.image.isNull())
    {
        // A second line of defence: for every format above the header and the decoded picture agree.
        result.size = result.image.size();
        if (isImageTooLarge(result.size))
        {
            result.image = QImage();
            result.tooLarge = true;
            result.refusal = imageTooLargeText(result.size);
        }
    }
    return result;
}

BoundedImage loadBoundedImage(const QString& path)
{
    QImageReader reader(path);
    return readBoundedImage(reader);
}

BoundedImage loadBoundedImageData(const QByteArray& data)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return readBoundedImage(reader);
}
