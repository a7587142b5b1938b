#include "reading/PictureBytes.h"
#include "reading/formats/Formats.h"

#include <array>

// TIFF (libtiff, as Qt's reader uses it): the byte order ("II" or "MM"), 42 and the offset of the first image file
// directory; the directory holds a 16-bit count (libtiff takes at most 4096) and 12-byte entries of a tag, a type, a
// count and a value. The picture has the width (tag 256) and length (257) of the first directory, each the first
// entry of its tag, a single value of an 8-, 16- or 32-bit type; any other form leaves the size untold.
//
// The same directory gives the compression (tag 259) that libtiff decodes the picture with, and only the compressions
// that pictures of barcodes come in are read: the rest are codecs of their own (JBIG, LZMA, ZSTD, WebP, ...) that a
// barcode picture never needs. libtiff (4.5, as tiffinfo shows on crafted files) takes the first entry of a tag and
// ignores any later one; without an entry the picture is not compressed. It reads the value as the size walk reads a
// side, and also takes a value of one of the 64-bit types, stored elsewhere in the file, and a list of one value per
// sample (the first one, when those of every sample agree); a negative value, one above 65535, or another type fails
// the whole directory. The walk reads only the single 8-, 16- or 32-bit value: any other form, and Compression
// entries that do not all give the same value (where a reader that took another entry than the first would decode
// otherwise), leave the compression untold, and the picture is refused.

namespace
{

constexpr int TAG_WIDTH = 256;
constexpr int TAG_LENGTH = 257;
constexpr int TAG_COMPRESSION = 259;
// No Compression entry: the picture is not compressed.
constexpr qint64 COMPRESSION_NONE = 1;

struct TiffCompression
{
    quint16 value;
    const char* name; ///< as refusals name it
    bool read;
};

// The compressions that libtiff 4.5's tiff.h names (COMPRESSION_*). Those read: none, the CCITT fax codings and
// PackBits of scanners and fax machines, and the LZW, deflate and JPEG compressions of any writer.
constexpr std::array<TiffCompression, 31> TIFF_COMPRESSIONS = {{
    {1, "none", true},
    {2, "CCITT RLE", false},
    {3, "CCITT Group 3", true},
    {4, "CCITT Group 4", true},
    {5, "LZW", true},
    // 5
    {6, "old-style JPEG", false},
    {7, "JPEG", true},
    {8, "Adobe deflate", true},
    {9, "JBIG (T.85)", false},
    {10, "JBIG colour (T.43)", false},
    // 10
    {32766, "NeXT", false},
    {32771, "CCITT RLEW", false},
    {32773, "PackBits", true},
    {32809, "ThunderScan", false},
    {32895, "IT8 CT with padding", false},
    // 15
    {32896, "IT8 line work RLE", false},
    {32897, "IT8 monochrome picture", false},
    {32898, "IT8 binary line art", false},
    {32908, "Pixar film", false},
    {32909, "PixarLog", false},
    // 20
    {32946, "deflate", true},
    {32947, "Kodak DCS", false},
    {34661, "JBIG", false},
    {34676, "SGILog", false},
    {34677, "SGILog", false},
    // 25
    {34712, "JPEG 2000", false},
    {34887, "LERC", false},
    {34925, "LZMA", false},
    {50000, "ZSTD", false},
    {50001, "WebP", false},
    // 30
    {50002, "JPEG XL", false},
}};

// What the first directory tells, from one pass over its entries.
struct TiffDirectory
{
    bool read = false;       ///< the directory lies within the data and its count is one libtiff takes
    QSize size;              ///< untold (invalid) when the width or the length is
    qint64 compression = -1; ///< the compression to decode with; -1: untold
};

// The value of an entry that holds one value of an 8-, 16- or 32-bit integer type; -1 for any other form, and for a
// negative value.
template <typename Read16, typename Read32>
qint64 singleValue(const QByteArray& entries, int at, Read16 read16, Read32 read32)
{
    if (read32(entries, at + 4) != 1)
        return -1;
    const int value = at + 8;
    switch (read16(entries, at + 2))
    {
    case 1: // BYTE
        return quint8(entries.at(value));
    case 3: // SHORT
        return read16(entries, value);
    case 4: // LONG
        return read32(entries, value);
    case 6: // SBYTE
        return qMax<qint64>(-1, qint8(entries.at(value)));
    case 8: // SSHORT
        return qMax<qint64>(-1, qint16(read16(entries, value)));
    case 9: // SLONG
        return qMax<qint64>(-1, qint32(read32(entries, value)));
    default:
        return -1;
    }
}

TiffDirectory firstDirectory(const PictureBytes& bytes)
{
    TiffDirectory result;
    const QByteArray header = bytes.read(0, 8);
    if (header.size() < 8)
        return result;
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
        return result;
    const int count = read16(countBytes, 0);
    if (count > 4096)
        return result;
    const QByteArray entries = bytes.read(directory + 2, 12 * count);
    if (entries.size() < 12 * count)
        return result;
    result.read = true;

    qint64 sides[2] = {-1, -1};
    bool sidesUntold = false;
    bool compressionSeen = false;
    bool compressionsAgree = true;
    qint64 compression = COMPRESSION_NONE;
    for (int entry = 0; entry < count; ++entry)
    {
        const int at = 12 * entry;
        const int tag = read16(entries, at);
        if (tag == TAG_COMPRESSION)
        {
            const qint64 value = singleValue(entries, at, read16, read32);
            compressionsAgree = compressionsAgree && (!compressionSeen || value == compression);
            if (!compressionSeen)
                compression = value;
            compressionSeen = true;
            continue;
        }
        if ((tag != TAG_WIDTH && tag != TAG_LENGTH) || sidesUntold || sides[tag - TAG_WIDTH] >= 0)
            continue;
        const qint64 side = singleValue(entries, at, read16, read32);
        if (side < 0)
            sidesUntold = true;
        sides[tag - TAG_WIDTH] = side;
    }
    if (!sidesUntold && sides[0] >= 0 && sides[1] >= 0)
        result.size = sizeOf(sides[0], sides[1]);
    if (compressionsAgree && compression >= 0 && compression <= 0xffff)
        result.compression = compression;
    return result;
}

} // namespace

QSize tiffSize(const PictureBytes& bytes)
{
    return firstDirectory(bytes).size;
}

QString tiffRefusal(const PictureBytes& bytes)
{
    const TiffDirectory directory = firstDirectory(bytes);
    // A directory that cannot be read leaves the size untold, which refuses the picture.
    if (!directory.read)
        return QString();
    if (directory.compression < 0)
        return QStringLiteral("TIFF pictures whose compression cannot be told are not read");
    for (const TiffCompression& compression : TIFF_COMPRESSIONS)
    {
        if (compression.value == directory.compression)
        {
            if (compression.read)
                return QString();
            return QStringLiteral("TIFF pictures compressed with %1 are not read").arg(compression.name);
        }
    }
    return QStringLiteral("TIFF pictures compressed with compression %1 are not read").arg(directory.compression);
}
