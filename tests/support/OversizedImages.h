// Small image files that claim pictures of more than 200 megapixels, in the formats whose Qt handlers report another
// size than their decoders make, or none.
#pragma once

#include <QByteArray>
#include <QRect>
#include <QSize>
#include <QString>
#include <QVector>

namespace Testing
{

/// One crafted file: its bytes, a file suffix for its format and the line that refuses it.
struct OversizedImage
{
    const char* name;
    const char* suffix;
    QByteArray bytes;
    QString refusal;
};

/// The value as big-endian bytes, as PNG, MNG and ICNS store numbers.
QByteArray bigEndian16(quint16 value);
QByteArray bigEndian32(quint32 value);

/// A PNG chunk: length, type, data and CRC (ISO/IEC 15948 5.3); also the chunks of MNG.
QByteArray pngChunk(const char* type, const QByteArray& data);
/// A PNG of black 8-bit RGB pixels, which Qt decodes as 32-bit pixels. The rows are compressed once per MiB and
/// repeated, so 16000 x 16000 pixels (768 MB of rows) take about 750 KB and are made in a moment.
QByteArray blackPng(int width, int height);

/// A GIF of one frame with one pixel of data: the logical screen and the frame's place on it.
QByteArray gifFile(const QSize& screen, const QRect& frame);
/// A 24-bit BMP stored top down (negative height) with `rowBytes` bytes of its rows.
QByteArray bmpTopDown(const QSize& size, int rowBytes);
/// An ICO file of one entry that holds the PNG.
QByteArray icoWithPng(const QByteArray& png);
/// An ICNS file of one entry of the type with the data.
QByteArray icnsFile(const QByteArray& type, const QByteArray& data);
/// An MNG file: the MHDR chunk with the frame size, the chunks given (for example a PNG's chunks) and MEND.
QByteArray mngFile(const QSize& frame, const QByteArray& chunks);

/// Each 16000 x 16000 pixels, 1 GB once decoded as 32-bit pixels: a 35-byte GIF whose logical screen has that size
/// and whose only frame is 1 x 1; a 3 KB 24-bit BMP stored top down (negative height); an ICO whose entry holds the
/// PNG; an ICNS "ic10" entry that holds the same PNG; an MNG whose 300 x 200 frame holds a layer of that PNG's size.
QVector<OversizedImage> oversizedImages();

} // namespace Testing
