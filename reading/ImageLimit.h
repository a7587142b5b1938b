// The bounds of an outside picture and the checks of its bytes before any decoder sees them: the format is picked from
// the picture's first bytes out of the few formats a picture of a barcode comes in (PNG, JPEG, TIFF, BMP, GIF, WebP,
// PBM/PGM/PPM and SVG), and only that format's decoder ever sees the bytes. The size comes from the format's own
// headers, read the way its decoder reads them, and a picture larger than the bound, or one whose size cannot be told,
// is refused before any pixel is decoded, so that a small file that claims a huge picture cannot take the machine's
// memory. Any other format is refused before a decoder sees it, and so are the kinds of a format read that a picture of
// a barcode does not come in (TIFF compressions). The table of the formats read is in reading/PictureFormats, the walk
// of each one's headers in reading/formats/. A picture is read, decoded and searched through reading/PictureSearch.h;
// what a decoder does beyond its headers is held by the child process that decodes the picture
// (reading/PictureReader.h).
#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

struct PictureFormat;

// A build may set a lower bound: the fuzzing build does, so that its inputs decode quickly.
#ifndef TESSARA_MAX_IMAGE_PIXELS
#define TESSARA_MAX_IMAGE_PIXELS 200'000'000
#endif

/// The most pixels a picture may have to be searched for barcodes: 200 megapixels, more than the largest camera
/// photo (a 200-megapixel phone sensor) or an A4 page scanned at 1200 dpi (140 megapixels). Decoded as 32-bit pixels
/// such a picture takes 800 MB.
inline constexpr qint64 MAX_IMAGE_PIXELS = TESSARA_MAX_IMAGE_PIXELS;

/// The most bytes a picture may take: 256 MiB. A picture is read whole into memory before it is judged; a compressed
/// photo of 200 megapixels takes well under 100 MB, and only an uncompressed picture near the pixel bound is longer.
inline constexpr qint64 MAX_PICTURE_BYTES = qint64(256) << 20;

/// True when a picture of this size has more pixels than MAX_IMAGE_PIXELS.
bool isImageTooLarge(const QSize& size);

/// "The image is too large: %1 x %2 pixels" with the width and the height.
QString imageTooLargeText(const QSize& size);

/// "The size of the %1 image cannot be told before it is decoded" with the format's name ("GIF").
QString imageSizeUnknownText(const QString& format);

/// "%1 pictures are not read" with the format's name ("MNG").
QString imageFormatNotReadText(const QString& format);

/// "The picture is larger than 256 MB": a picture of more than MAX_PICTURE_BYTES.
QString pictureTooLongText();

/// A picture read with the bound: either the decoded image (null when the data is no readable picture) or, when the
/// picture is refused, a null image and the reason.
struct BoundedImage
{
    QImage image;
    QSize size;                 ///< the picture's size as its headers give it; invalid when they do not tell
    bool tooLarge = false;      ///< the picture was refused for its size; nothing was decoded
    bool formatNotRead = false; ///< the picture was refused for its format, one that is not read, or for a kind of
                                ///< its format that is not read (a TIFF compression)
    QString refusal;            ///< why nothing was decoded: imageTooLargeText, imageSizeUnknownText,
                                ///< imageFormatNotReadText, pictureTooLongText or a format's own refusal ("TIFF
                                ///< pictures compressed with JBIG are not read"); "" otherwise
};

/// What the bytes tell before any decoder sees them.
struct PictureHeaders
{
    /// The format to decode with; null when the bytes are of no format read.
    const PictureFormat* format = nullptr;
    /// A refusal (refusal, tooLarge, formatNotRead set), or the size the headers give (invalid for SVG).
    BoundedImage verdict;
};

/// The front checks of a picture held whole in `bytes`: its length against MAX_PICTURE_BYTES, its format from its
/// first bytes, a format that is not read (named by the bytes or, when they do not tell, by `nameHint`), the format's
/// own refusal of some of its pictures (TIFF compressions that are not read), and the size its headers give against
/// the bound. Nothing is decoded. A `format` with a verdict that refuses nothing is then decoded by the picture
/// reader (reading/PictureReader.h).
PictureHeaders readPictureHeaders(const QByteArray& bytes, const QString& nameHint = QString());
