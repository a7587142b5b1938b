#include "tests/support/CraftedImages.h"

#include <QBuffer>
#include <QImage>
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

// Raw deflate (RFC 1951) of `length` copies of the byte, ended with a full flush (non-final blocks up to a byte
// boundary, no reference to earlier data) or, with `last`, as the final block.
QByteArray deflateRepeated(char byte, qint64 length, bool last)
{
    z_stream stream = {};
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    QByteArray bytes(int(length), byte);
    QByteArray out(int(deflateBound(&stream, uLong(length))) + 16, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(bytes.data());
    stream.avail_in = uInt(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    deflate(&stream, last ? Z_FINISH : Z_FULL_FLUSH);
    out.resize(int(stream.total_out));
    deflateEnd(&stream);
    return out;
}

// The Adler-32 (RFC 1950 8.2) of n copies of the byte: A is 1 plus the sum of the bytes, B the sum of A after each
// byte, n + byte * n (n + 1) / 2; both modulo 65521.
quint32 adler32Repeated(char byte, qint64 length)
{
    constexpr quint64 BASE = 65521;
    const quint64 value = quint8(byte);
    const quint64 n = quint64(length);
    const quint64 a = (1 + n % BASE * value) % BASE;
    const quint64 triangle = n % 2 == 0 ? n / 2 % BASE * ((n + 1) % BASE) : n % BASE * ((n + 1) / 2 % BASE);
    const quint64 b = (n + triangle % BASE * value) % BASE;
    return quint32(b << 16 | a);
}

} // namespace

QByteArray littleEndian16(quint16 value)
{
    return fieldBytes<QSysInfo::LittleEndian>(value);
}

QByteArray littleEndian32(quint32 value)
{
    return fieldBytes<QSysInfo::LittleEndian>(value);
}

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

QByteArray zlibRepeated(char byte, qint64 length)
{
    constexpr qint64 PIECE = 1 << 20;
    const QByteArray piece = deflateRepeated(byte, PIECE, false);
    QByteArray stream("\x78\xda", 2);
    stream.reserve(int(piece.size() * (length / PIECE + 1) + 64));
    for (qint64 i = 0; i < length / PIECE; ++i)
        stream += piece;
    stream += deflateRepeated(byte, length % PIECE, true);
    stream += bigEndian32(adler32Repeated(byte, length));
    return stream;
}

QByteArray blackPng(int width, int height, bool alpha)
{
    // IHDR: width, height, bit depth 8, colour type 2 (RGB) or 6 (RGBA), compression, filter and interlace methods 0.
    // Each row is its filter byte (0, none) and three or four zero bytes a pixel.
    const QByteArray header = bigEndian32(quint32(width)) + bigEndian32(quint32(height)) +
                              QByteArray(alpha ? "\x08\x06\0\0\0" : "\x08\x02\0\0\0", 5);
    const qint64 rows = qint64(height) * (1 + (alpha ? 4 : 3) * qint64(width));
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) +
           pngChunk("IDAT", zlibRepeated('\0', rows)) + pngChunk("IEND", QByteArray());
}

QByteArray finderPatternTiles(int side, int step)
{
    static const char* const FINDER[7] = {"1111111", "1000001", "1011101", "1011101", "1011101", "1000001", "1111111"};
    const int module = qMax(1, step / 8);
    QImage image(side, side, QImage::Format_Mono);
    image.fill(1);
    image.setColor(0, qRgb(0, 0, 0));
    image.setColor(1, qRgb(255, 255, 255));
    for (int y = 0; y < side; ++y)
    {
        const int row = y % step / module;
        for (int x = 0; row < 7 && x < side; ++x)
        {
            const int column = x % step / module;
            if (column < 7 && FINDER[row][column] == '1')
                image.setPixel(x, y, 0);
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray gifFile(const QSize& screen, const QRect& frame, const QByteArray& extensions)
{
    // Header, logical screen with a global table of two colours, the table, the extensions, the image descriptor,
    // then LZW minimum code size 2 and one sub-block with the codes clear (4), 0 and end (5) in 3 bits each.
    return QByteArray("GIF89a") + littleEndian16(quint16(screen.width())) + littleEndian16(quint16(screen.height())) +
           QByteArray("\x80\0\0", 3) + QByteArray("\0\0\0\xff\xff\xff", 6) + extensions + QByteArray(",") +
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

QByteArray tiffFile(const QSize& size, int bitsPerSample, const QVector<TiffEntry>& compression,
                    const QByteArray& strip)
{
    // Width, length, bits per sample, the Compression entries, photometric interpretation (0: white is 0, 1: black
    // is 0), strip offset, samples per pixel, rows per strip and strip byte count, in the order of their tags
    // (TIFF 6.0, section 2), then no next directory and the strip.
    QVector<TiffEntry> entries = {
        {256, 4, 1, quint32(size.width())}, {257, 4, 1, quint32(size.height())}, {258, 3, 1, quint32(bitsPerSample)}};
    entries += compression;
    entries += {{262, 3, 1, bitsPerSample == 1 ? 0u : 1u},
                {273, 4, 1, 0},
                {277, 3, 1, 1},
                {278, 4, 1, quint32(size.height())},
                {279, 4, 1, quint32(strip.size())}};
    const quint32 stripAt = quint32(8 + 2 + 12 * entries.size() + 4);
    QByteArray file = QByteArray("II*\0", 4) + littleEndian32(8) + littleEndian16(quint16(entries.size()));
    for (const TiffEntry& entry : entries)
    {
        file += littleEndian16(entry.tag) + littleEndian16(entry.type) + littleEndian32(entry.count) +
                littleEndian32(entry.tag == 273 ? stripAt : entry.value);
    }
    return file + littleEndian32(0) + strip;
}

QByteArray zlibOf(const QByteArray& bytes)
{
    QByteArray out(int(compressBound(uLong(bytes.size()))), '\0');
    uLongf length = uLongf(out.size());
    compress(reinterpret_cast<Bytef*>(out.data()), &length, reinterpret_cast<const Bytef*>(bytes.constData()),
             uLong(bytes.size()));
    out.resize(int(length));
    return out;
}

QByteArray packBitsOf(const QByteArray& rows, int rowLength)
{
    // A header byte n of 0 to 127 is followed by n + 1 literal bytes; one of -1 to -127 by one byte repeated 1 - n
    // times (Apple Technical Note TN1023).
    QByteArray packed;
    for (int row = 0; row < rows.size(); row += rowLength)
    {
        const QByteArray line = rows.mid(row, rowLength);
        for (int at = 0; at < line.size();)
        {
            int run = 1;
            while (at + run < line.size() && run < 128 && line.at(at + run) == line.at(at))
                ++run;
            if (run > 1)
            {
                packed += char(1 - run) + line.mid(at, 1);
                at += run;
                continue;
            }
            int literal = 1;
            while (at + literal < line.size() && literal < 128 &&
                   (at + literal + 1 >= line.size() || line.at(at + literal) != line.at(at + literal + 1)))
                ++literal;
            packed += char(literal - 1) + line.mid(at, literal);
            at += literal;
        }
    }
    return packed;
}

QByteArray gifOf(const QImage& image)
{
    // LZW with the minimum code size 2 (colours 0 and 1 of a table of four, black and white): clear (4) and end (5)
    // codes, and each pixel's colour as a code of its own. The decoder adds a string to its table for each code after
    // the first one following a clear, and widens its codes from 3 to 4 bits once the table reaches 8, after the third
    // code: a clear before every second pixel keeps every code at 3 bits.
    QByteArray codes;
    quint32 bits = 0;
    int bitCount = 0;
    const auto put = [&](int code) {
        bits |= quint32(code) << bitCount;
        bitCount += 3;
        while (bitCount >= 8)
        {
            codes.append(char(bits & 0xff));
            bits >>= 8;
            bitCount -= 8;
        }
    };
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    int run = 0;
    for (int y = 0; y < grey.height(); ++y)
    {
        const uchar* line = grey.constScanLine(y);
        for (int x = 0; x < grey.width(); ++x)
        {
            if (run % 2 == 0)
                put(4);
            put(line[x] >= 128 ? 1 : 0);
            ++run;
        }
    }
    put(4);
    put(5);
    if (bitCount > 0)
        codes.append(char(bits & 0xff));
    QByteArray data(1, '\x02');
    for (int at = 0; at < codes.size(); at += 255)
    {
        const QByteArray block = codes.mid(at, 255);
        data += char(block.size()) + block;
    }
    data += '\0';
    // A graphic-control extension (no transparency, no delay) and the NETSCAPE looping extension (loop for ever).
    const QByteArray extensions = QByteArray("!\xf9\x04\0\0\0\0\0", 8) + QByteArray("!\xff\x0bNETSCAPE2.0", 14) +
                                  QByteArray("\x03\x01\0\0\0", 5);
    return QByteArray("GIF89a") + littleEndian16(quint16(image.width())) + littleEndian16(quint16(image.height())) +
           QByteArray("\x81\0\0", 3) + QByteArray("\0\0\0\xff\xff\xff\xff\xff\xff\xff\xff\xff", 12) + extensions +
           QByteArray(",") + littleEndian16(0) + littleEndian16(0) + littleEndian16(quint16(image.width())) +
           littleEndian16(quint16(image.height())) + QByteArray(1, '\0') + data + QByteArray(";");
}

namespace
{

// An MNG object: DEFI gives its id, whether it is shown, abstract, at 0, 0; then the chunks of a PNG datastream.
QByteArray mngObject(quint16 id, bool hidden, const QByteArray& png)
{
    return pngChunk("DEFI", bigEndian16(id) + QByteArray(1, hidden ? '\x01' : '\0') + QByteArray(1, '\0') +
                                bigEndian32(0) + bigEndian32(0)) +
           png.mid(8);
}

// A baseline JPEG frame header of the size with three components, after SOI and whatever `before` holds.
QByteArray jpegFile(const QByteArray& before, const QSize& size)
{
    return QByteArray("\xff\xd8", 2) + before + QByteArray("\xff\xc0", 2) + bigEndian16(17) + QByteArray(1, '\x08') +
           bigEndian16(quint16(size.height())) + bigEndian16(quint16(size.width())) +
           QByteArray("\x03\x01\x11\0\x02\x11\0\x03\x11\0", 10) + QByteArray("\xff\xd9", 2);
}

// A RIFF WebP file of the chunks.
QByteArray webpFile(const QByteArray& chunks)
{
    return "RIFF" + littleEndian32(quint32(4 + chunks.size())) + "WEBP" + chunks;
}

QByteArray riffChunk(const char* tag, const QByteArray& data)
{
    QByteArray chunk = tag + littleEndian32(quint32(data.size())) + data;
    if (data.size() % 2)
        chunk += '\0';
    return chunk;
}

QByteArray littleEndian24(quint32 value)
{
    return littleEndian32(value).left(3);
}

// A GIF of a 0 x 0 screen whose one frame of 16000 x 16000 follows the extension bytes given.
QByteArray gifZeroScreen(const QByteArray& extensions)
{
    return gifFile({0, 0}, {0, 0, SIDE, SIDE}, extensions);
}

} // namespace

QVector<CraftedImage> oversizedImages()
{
    const QString tooLarge = QStringLiteral("The image is too large: %1 x %1 pixels").arg(SIDE);
    // A TIFF image file directory of two entries: width and length, 32-bit, and no next directory.
    const QByteArray tiff = QByteArray("II*\0", 4) + littleEndian32(8) + littleEndian16(2) + littleEndian16(256) +
                            littleEndian16(4) + littleEndian32(1) + littleEndian32(SIDE) + littleEndian16(257) +
                            littleEndian16(4) + littleEndian32(1) + littleEndian32(SIDE) + littleEndian32(0);
    // JPEG markers before the frame header as libjpeg passes them: bytes other than FF, fill bytes, a comment, an
    // empty APP1, a stuffed FF 00 and a restart marker.
    const QByteArray jpegMarkers = QByteArray("junk\xff\xff\xff\xfe", 8) + bigEndian16(4) + "ab" +
                                   QByteArray("\xff\xe1\0\x02\xff\0\xff\xd0", 8);
    // VP8X: no flags, 3 reserved bytes, then width - 1 and height - 1 in 24 bits each.
    const QByteArray vp8x = riffChunk("VP8X", QByteArray(4, '\0') + littleEndian24(SIDE - 1) + littleEndian24(SIDE - 1));
    // VP8L: the signature 2F, then 14 bits each of width - 1 and height - 1: 16384 x 16384.
    const QByteArray vp8l = riffChunk("VP8L", QByteArray("\x2f", 1) + littleEndian32(0x3fff | 0x3fff << 14));
    return {
        {"PNG", "png", blackPng(SIDE, SIDE), tooLarge},
        {"JPEG with markers before its frame header", "jpg", jpegFile(jpegMarkers, {SIDE, SIDE}), tooLarge},
        {"TIFF", "tiff", tiff, tooLarge},
        {"BMP stored top down", "bmp", bmpTopDown({SIDE, SIDE}, 3000), tooLarge},
        {"GIF: a 16000 x 16000 screen with a 1 x 1 frame", "gif", gifFile({SIDE, SIDE}, {0, 0, 1, 1}), tooLarge},
        {"WebP: an extended file's canvas", "webp", webpFile(vp8x), tooLarge},
        {"WebP: a lossless image", "webp", webpFile(vp8l), "The image is too large: 16384 x 16384 pixels"},
        {"PBM", "pbm", QByteArray("P4\n# a comment\n16000 16000\n"), tooLarge},
        {"PPM", "ppm", QByteArray("P6 16000\t16000 255\n"), tooLarge},
        {"SVG", "svg", QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16000\" height=\"16000\"/>"),
         tooLarge},
    };
}

QVector<CraftedImage> hostileImages()
{
    const QString tooLarge = QStringLiteral("The image is too large: %1 x %1 pixels").arg(SIDE);
    const QString mng = QStringLiteral("MNG pictures are not read");
    const QString icns = QStringLiteral("ICNS pictures are not read");

    // Graphic-control and application extensions whose first sub-block is empty: the decoder reads the next byte as
    // a sub-block's length, so the block it reads next is the frame.
    const QByteArray graphicControl = QByteArray("!\xf9\0\x04\0\0\0\0\0", 9);
    const QByteArray application = QByteArray("!\xff\0\x0bNETSCAPE2.0\x03\x01\0\0\0", 20);
    // A comment of 4200 sub-blocks of 255 bytes, 1.07 MB.
    QByteArray comment("!\xfe", 2);
    for (int i = 0; i < 4200; ++i)
        comment += '\xff' + QByteArray(255, 'c');
    comment += '\0';
    QByteArray brokenSignature = gifZeroScreen(QByteArray());
    brokenSignature.replace(0, 6, "GIF00a");

    const QByteArray png = blackPng(15000, 15000);
    // ICO: one 16 x 16 entry whose offset lies past the end of the file; the PNG follows the directory.
    const QByteArray icoPastTheEnd = QByteArray("\0\0\x01\0\x01\0", 6) + QByteArray("\x10\x10\0\0\x01\0\x20\0", 8) +
                                     littleEndian32(quint32(png.size())) + littleEndian32(0xfffffff0u) + png;

    // ICNS tables of contents that place an "ic10" entry holding the PNG inside the data of another entry: after a
    // row 4 bytes long, after 8199 rows (a table of 8200), and inside a "tile" container 16 bytes long.
    const QByteArray ic10 = "ic10" + bigEndian32(quint32(8 + png.size())) + png;
    const auto icnsWithTable = [&ic10](const QByteArray& rows, const QByteArray& entries) {
        const QByteArray table = "TOC " + bigEndian32(quint32(8 + rows.size())) + rows;
        return "icns" + bigEndian32(quint32(8 + table.size() + entries.size())) + table + entries;
    };
    const QByteArray shortRow = icnsWithTable("junk" + bigEndian32(4) + "ic10" + bigEndian32(quint32(ic10.size())),
                                              QByteArray("abcd") + ic10);
    QByteArray rows;
    for (int i = 0; i < 8199; ++i)
        rows += "junk" + bigEndian32(8);
    rows += "ic10" + bigEndian32(quint32(ic10.size()));
    const QByteArray hidden = QByteArray(8199 * 8, '\0') + ic10;
    const QByteArray longTable = icnsWithTable(rows, "junk" + bigEndian32(quint32(8 + hidden.size())) + hidden);
    const QByteArray tileEntry = "tile" + bigEndian32(16) + ic10;
    const QByteArray tile = "icns" + bigEndian32(quint32(8 + tileEntry.size())) + tileEntry;

    // MNG: a PNG object cloned with a clone type that does not exist (13; CLON holds the source id, the clone id and
    // the type, a length libmng takes), a loop of 2^31 - 1 turns around a hidden 2000 x 2000 object, and three hidden
    // 8000 x 8000 objects of one colour each (BASI: width, height, 8-bit RGB).
    const QByteArray clone = mngFile({300, 200}, mngObject(1, false, blackPng(16, 16)) +
                                                     pngChunk("CLON", bigEndian16(1) + bigEndian16(2) +
                                                                          QByteArray(1, '\x0d')));
    const QByteArray loop = mngFile({300, 200}, pngChunk("LOOP", QByteArray(1, '\0') + bigEndian32(0x7fffffff)) +
                                                    mngObject(1, true, blackPng(2000, 2000)) +
                                                    pngChunk("ENDL", QByteArray(1, '\0')));
    QByteArray objects;
    for (quint16 id = 1; id <= 3; ++id)
    {
        objects += pngChunk("DEFI", bigEndian16(id) + QByteArray("\x01\0", 2) + bigEndian32(0) + bigEndian32(0)) +
                   pngChunk("BASI", bigEndian32(8000) + bigEndian32(8000) + QByteArray("\x08\x02\0\0\0", 5)) +
                   pngChunk("IEND", QByteArray());
    }
    const QByteArray threeObjects = mngFile({300, 200}, objects);

    return {
        {"GIF: a graphic-control extension whose first sub-block is empty", "gif", gifZeroScreen(graphicControl),
         tooLarge},
        {"GIF: an application extension whose first sub-block is empty", "gif", gifZeroScreen(application), tooLarge},
        {"GIF: the frame after a comment of more than 1 MiB", "gif", gifZeroScreen(comment), tooLarge},
        {"GIF with a broken signature", "gif", brokenSignature, QString()},
        {"ICO entry past the end of the file", "ico", icoPastTheEnd, "ICO pictures are not read"},
        {"ICNS: a table-of-contents row 4 bytes long", "icns", shortRow, icns},
        {"ICNS: a table of contents of 8200 rows", "icns", longTable, icns},
        {"ICNS: a tile container whose entry runs past it", "icns", tile, icns},
        {"MNG: a clone of a type that does not exist", "mng", clone, mng},
        {"MNG: a loop of 2^31 - 1 turns", "mng", loop, mng},
        {"MNG: three hidden 8000 x 8000 objects", "mng", threeObjects, mng},
    };
}

} // namespace Testing
