// Image files made byte by byte: small files that claim pictures of more than 200 megapixels in every format the
// program reads, hostile files that took earlier size checks apart, and GIF files of any picture.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>
#include <QVector>

namespace Testing
{

/// One crafted file: its bytes, a file suffix for its format and the line that refuses it.
struct CraftedImage
{
    const char* name;
    const char* suffix;
    QByteArray bytes;
    QString refusal; ///< "": nothing is decoded and nothing refused, the bytes are no picture that is read
};

/// The value as big-endian bytes, as PNG, MNG and ICNS store numbers.
QByteArray bigEndian16(quint16 value);
QByteArray bigEndian32(quint32 value);
/// The value as little-endian bytes, as GIF, BMP, ICO and WebP store numbers.
QByteArray littleEndian16(quint16 value);
QByteArray littleEndian32(quint32 value);

/// A PNG chunk: length, type, data and CRC (ISO/IEC 15948 5.3); also the chunks of MNG.
QByteArray pngChunk(const char* type, const QByteArray& data);
/// A zlib stream (RFC 1950) of `length` copies of the byte, at most about 1/1000 of its length: one compressed MiB
/// repeated, so that a gigabyte takes about 1 MB and is made in a moment.
QByteArray zlibRepeated(char byte, qint64 length);
/// A PNG of black 8-bit RGB pixels, which Qt decodes as 32-bit pixels, or with `alpha` of transparent black RGBA
/// pixels. The rows are compressed once per MiB and repeated, so 16000 x 16000 pixels (768 MB of rows) take about
/// 750 KB and are made in a moment.
QByteArray blackPng(int width, int height, bool alpha = false);
/// A 1-bit PNG of side x side pixels tiled with QR finder patterns (7 x 7 modules of 1:1:3:1:1) every `step` pixels,
/// a module step / 8 pixels wide: a few KB that keep QZXing's QR finder busy for minutes with a step of 16.
QByteArray finderPatternTiles(int side, int step);

/// A GIF of one frame with one pixel of data: the logical screen and the frame's place on it; `extensions` are
/// the bytes of the blocks between the global colour table and the frame.
QByteArray gifFile(const QSize& screen, const QRect& frame, const QByteArray& extensions = QByteArray());
/// A GIF of the picture in black and white (each pixel lighter than middle grey is white), with a graphic-control
/// and a looping application extension before its one frame, as an animation would have them.
QByteArray gifOf(const QImage& image);
/// A 24-bit BMP stored top down (negative height) with `rowBytes` bytes of its rows.
QByteArray bmpTopDown(const QSize& size, int rowBytes);
/// An ICO file of one entry that holds the PNG.
QByteArray icoWithPng(const QByteArray& png);
/// An ICNS file of one entry of the type with the data.
QByteArray icnsFile(const QByteArray& type, const QByteArray& data);
/// One entry of a TIFF image file directory: its tag, its type (1 BYTE, 3 SHORT, 4 LONG, 8 SSHORT, 11 FLOAT, ...), its
/// count and its value field as a number (a value of up to 4 bytes, or the offset of a longer one).
struct TiffEntry
{
    quint16 tag;
    quint16 type;
    quint32 count;
    quint32 value;
};
/// A little-endian TIFF of one strip that holds the whole picture: `bitsPerSample` 1 (0 is white, as a fax stores
/// it) or 8 (grey, 0 is black); the strip's bytes as they are stored; `compression`, the Compression entries (tag
/// 259) in their order among those of a baseline picture, none for a file without one.
QByteArray tiffFile(const QSize& size, int bitsPerSample, const QVector<TiffEntry>& compression,
                    const QByteArray& strip);
/// The bytes as a zlib stream (RFC 1950), as TIFF's deflate compressions store a strip.
QByteArray zlibOf(const QByteArray& bytes);
/// Rows of `rowLength` bytes as PackBits stores them: runs of a repeated byte and literal runs, none across rows.
QByteArray packBitsOf(const QByteArray& rows, int rowLength);
/// An MNG file: the MHDR chunk with the frame size, the chunks given (for example a PNG's chunks) and MEND.
QByteArray mngFile(const QSize& frame, const QByteArray& chunks);

/// For every format the program reads (PNG, JPEG, TIFF, BMP, GIF, WebP, PBM/PGM/PPM, SVG), a file of a few bytes to
/// 750 KB whose header claims a picture of 16000 x 16000 pixels or more: 1 GB or more once decoded.
QVector<CraftedImage> oversizedImages();

/// Files that got past the earlier checks of a picture's size, each under 2 MB: GIF extensions whose first sub-block
/// is empty, a GIF whose frame follows a comment of more than 1 MiB and one with a broken signature, an ICO whose
/// entry lies past its end, ICNS files whose table of contents hides a PNG, and MNG files that crash their decoder,
/// loop for ever or hold three large hidden images.
QVector<CraftedImage> hostileImages();

} // namespace Testing
