#include "reading/PictureBytes.h"
#include "reading/formats/Formats.h"

namespace
{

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

} // namespace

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
