#include "reading/PictureBytes.h"
#include "reading/formats/Formats.h"

#include <algorithm>
#include <array>

namespace
{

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

} // namespace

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
