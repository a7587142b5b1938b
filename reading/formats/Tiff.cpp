#include "reading/PictureBytes.h"
#include "reading/formats/Formats.h"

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
