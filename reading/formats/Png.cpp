#include "reading/PictureBytes.h"
#include "reading/formats/Formats.h"

#include <climits>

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
