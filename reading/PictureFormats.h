// The formats that pictures are read in, as one table, and the formats that are told from their bytes but not read.
#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>

class PictureBytes;

/// A format that is read: its name, the decoder Qt gives it and how its headers are judged.
struct PictureFormat
{
    const char* name;    ///< "PNG", as refusal texts name it
    const char* decoder; ///< Qt's format key, "png"
    /// How its size is read from its headers; null for SVG, whose size only Qt's SVG reader tells: it is what the
    /// reader makes of the whole document (its width and height, or its view box).
    QSize (*size)(const PictureBytes& bytes);
    /// Null, or a check that refuses some pictures of the format (TIFF compression); "" = accepted.
    QString (*refusal)(const PictureBytes& bytes);
    /// The memory its decoder takes for each pixel beside the decoded picture itself: libwebp decodes a lossless
    /// picture into 32-bit pixels of its own before Qt's copy; the other decoders write into the picture as they go.
    int decoderBytesPerPixel;
};

/// The format that the picture's first bytes (its first 64, or all of a shorter one) are of; null when it is none of
/// those read. The format lives as long as the program.
const PictureFormat* pictureFormat(const QByteArray& head);

/// The name of a format that Qt's plugins read but a picture of a barcode does not come in ("MNG", "ICO"), from the
/// picture's first bytes, its last bytes (at least its last 18 where it has them) or the name hint (a file suffix or
/// a MIME type's subtype); "" when none tells.
QString otherPictureFormat(const QByteArray& head, const QByteArray& tail, const QString& nameHint);
