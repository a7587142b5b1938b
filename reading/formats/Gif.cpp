#include "reading/PictureBytes.h"
#include "reading/formats/Formats.h"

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
