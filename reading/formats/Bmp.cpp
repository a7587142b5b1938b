#include "reading/PictureBytes.h"
#include "reading/formats/Formats.h"

#include <climits>
#include <cstdlib>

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
