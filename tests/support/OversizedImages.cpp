#include "tests/support/OversizedImages.h"

#include <QSysInfo>
#include <QtEndian>
#include <zlib.h>

namespace Testing
{

namespace
{

// A number field of a file header: the value's bytes in the byte order given.
template <QSysInfo::Endian order, typename T> QByteArray fieldBytes(T value)
{
    QByteArray bytes(int(sizeof(T)), '\0');
    if (order == QSysInfo::BigEndian)
        qToBigEndian(value, bytes.data());
    else
        qToLittleEndian(value, bytes.data());
    return bytes;
}

constexpr int SIDE = 16000;

QByteArray littleEndian16(quint16 value)
{
    return fieldBytes<QSysInfo::LittleEndian>(value);
}

QByteArray littleEndian32(quint32 value)
{
    return fieldBytes<QSysInfo::LittleEndian>(value);
}

// Raw deflate (RFC 1951) of `length` zero bytes, ended with a full flush (non-final blocks up to a byte boundary, no
// reference to earlier data) or, with `last`, as the final block.
QByteArray deflateZeros(qint64 length, bool last)
{
    z_stream stream = {};
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    QByteArray zeros(int(length), '\0');
    QByteArray out(int(deflateBound(&stream, uLong(length))) + 16, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(zeros.data());
    stream.avail_in = uInt(zeros.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    deflate(&stream, last ? Z_FINISH : Z_FULL_FLUSH);
    out.resize(int(stream.total_out));
    deflateEnd(&stream);
    return out;
}

// A zlib stream (RFC 1950) of `length` zero bytes: one compressed MiB repeated, the rest as the final block. The
// Adler-32 of zeros keeps A at 1 and adds 1 to B for each byte.
QByteArray zlibZeros(qint64 length)
{
    constexpr qint64 PIECE = 1 << 20;
    const QByteArray piece = deflateZeros(PIECE, false);
    QByteArray stream("\x78\xda", 2);
    stream.reserve(int(piece.size() * (length / PIECE + 1) + 64));
    for (qint64 i = 0; i < length / PIECE; ++i)
        stream += piece;
    stream += deflateZeros(length % PIECE, true);
    stream += bigEndian32(quint32((length % 65521) << 16 | 1));
    return stream;
}

} // namespace

QByteArray bigEndian16(quint16 value)
{
    return fieldBytes<QSysInfo::BigEndian>(value);
}

QByteArray bigEndian32(quint32 value)
{
    return fieldBytes<QSysInfo::BigEndian>(value);
}

QByteArray pngChunk(const char* type, const QByteArray& data)
{
    const QByteArray typed = type + data;
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(typed.constData()), uInt(typed.size()));
    return bigEndian32(quint32(data.size())) + typed + bigEndian32(quint32(crc));
}

QByteArray blackPng(int width, int height)
{
    // IHDR: width, height, bit depth 8, colour type 2 (RGB), compression, filter and interlace methods 0. Each row is
    // its filter byte (0, none) and three zero bytes a pixel.
    const QByteArray header =
        bigEndian32(quint32(width)) + bigEndian32(quint32(height)) + QByteArray("\x08\x02\0\0\0", 5);
    const qint64 rows = qint64(height) * (1 + 3 * qint64(width));
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) + pngChunk("IDAT", zlibZeros(rows)) +
           pngChunk("IEND", QByteArray());
}

QByteArray gifFile(const QSize& screen, const QRect& frame)
{
    // Header, logical screen with a global table of two colours, the table, the image descriptor, then LZW minimum
    // code size 2 and one sub-block with the codes clear (4), 0 and end (5) in 3 bits each.
    return QByteArray("GIF89a") + littleEndian16(quint16(screen.width())) + littleEndian16(quint16(screen.height())) +
           QByteArray("\x80\0\0", 3) + QByteArray("\0\0\0\xff\xff\xff", 6) + QByteArray(",") +
           littleEndian16(quint16(frame.x())) + littleEndian16(quint16(frame.y())) +
           littleEndian16(quint16(frame.width())) + littleEndian16(quint16(frame.height())) + QByteArray(1, '\0') +
           QByteArray("\x02\x02\x44\x01\0;", 6);
}

QByteArray bmpTopDown(const QSize& size, int rowBytes)
{
    // BITMAPFILEHEADER, then BITMAPINFOHEADER with a negative height: 1 plane, 24 bits, no compression, 72 dpi.
    const quint32 fullRows = quint32(size.width() * 3 + 3) / 4 * 4 * quint32(size.height());
    return QByteArray("BM") + littleEndian32(54 + fullRows) + littleEndian32(0) + littleEndian32(54) +
           littleEndian32(40) + littleEndian32(quint32(size.width())) + littleEndian32(quint32(-size.height())) +
           littleEndian16(1) + littleEndian16(24) + littleEndian32(0) + littleEndian32(0) + littleEndian32(2835) +
           littleEndian32(2835) + littleEndian32(0) + littleEndian32(0) + QByteArray(rowBytes, '\0');
}

QByteArray icoWithPng(const QByteArray& png)
{
    // Header (reserved, type 1, one entry), then the entry: width and height 0 (256), no palette, 1 plane, 32 bits,
    // the PNG's length and its offset right after the directory.
    return QByteArray("\0\0\x01\0\x01\0", 6) + QByteArray("\0\0\0\0\x01\0\x20\0", 8) +
           littleEndian32(quint32(png.size())) + littleEndian32(22) + png;
}

QByteArray icnsFile(const QByteArray& type, const QByteArray& data)
{
    const QByteArray entry = type + bigEndian32(quint32(8 + data.size())) + data;
    return "icns" + bigEndian32(quint32(8 + entry.size())) + entry;
}

QByteArray mngFile(const QSize& frame, const QByteArray& chunks)
{
    // MHDR: frame width and height, then ticks per second, layer count, frame count, play time, simplicity profile.
    QByteArray header = bigEndian32(quint32(frame.width())) + bigEndian32(quint32(frame.height()));
    for (quint32 field : {1, 1, 1, 1, 0})
        header += bigEndian32(field);
    return QByteArray("\x8aMNG\r\n\x1a\n", 8) + pngChunk("MHDR", header) + chunks + pngChunk("MEND", QByteArray());
}

QVector<OversizedImage> oversizedImages()
{
    const QString tooLarge = QStringLiteral("The image is too large: %1 x %1 pixels").arg(SIDE);
    const QByteArray png = blackPng(SIDE, SIDE);
    return {
        {"GIF: a 16000 x 16000 screen with a 1 x 1 frame", "gif", gifFile({SIDE, SIDE}, {0, 0, 1, 1}), tooLarge},
        {"BMP stored top down", "bmp", bmpTopDown({SIDE, SIDE}, 3000), tooLarge},
        {"ICO entry holding a PNG", "ico", icoWithPng(png), tooLarge},
        {"ICNS ic10 entry holding a PNG", "icns", icnsFile("ic10", png), tooLarge},
        // The PNG's chunks after its signature make the layer.
        {"MNG: a small frame with a large layer", "mng", mngFile({300, 200}, png.mid(8)), tooLarge},
    };
}

} // namespace Testing
