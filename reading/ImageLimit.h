// Reading a picture with a bound on its size: the size comes from the file's header, and a picture larger than the
// bound is refused before any pixel is decoded, so that a small file that claims a huge picture cannot take the
// machine's memory. Where Qt's image handler reports another size than its decoder makes (GIF, BMP, ICO and CUR) or
// none (ICNS, MNG), the size is read from the format's own headers; a picture whose size cannot be told (an MNG that
// magnifies, pastes into or changes its images after their headers, a broken header) is not decoded either.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

class QImageReader;

/// The most pixels a picture may have to be searched for barcodes: 200 megapixels, more than the largest camera
/// photo (a 200-megapixel phone sensor) or an A4 page scanned at 1200 dpi (140 megapixels). Decoded as 32-bit pixels
/// such a picture takes 800 MB.
inline constexpr qint64 MAX_IMAGE_PIXELS = 200'000'000;

/// True when a picture of this size has more pixels than MAX_IMAGE_PIXELS.
bool isImageTooLarge(const QSize& size);

/// "The image is too large: %1 x %2 pixels" with the width and the height.
QString imageTooLargeText(const QSize& size);

/// "The size of the %1 image cannot be told before it is decoded" with the format's name in capitals ("MNG").
QString imageSizeUnknownText(const QByteArray& format);

/// A picture read with the bound: either the decoded image (null when the data is no readable picture) or, when the
/// picture is refused, a null image and the reason.
struct BoundedImage
{
    QImage image;
    QSize size;            ///< the picture's size as its header gives it; invalid when the header does not tell
    bool tooLarge = false; ///< the picture was refused for its size; nothing was decoded
    QString refusal;       ///< why nothing was decoded: imageTooLargeText or imageSizeUnknownText; "" otherwise
};

/// Reads the picture from the reader, refusing a too large one from its header's size. A picture of a format that Qt
/// reads whose size the header does not tell is refused too (imageSizeUnknownText); data of no readable format gives
/// a null image and no refusal.
BoundedImage readBoundedImage(QImageReader& reader);

/// The picture of a file (format from its content and suffix).
BoundedImage loadBoundedImage(const QString& path);

/// The picture in the bytes (format from the content).
BoundedImage loadBoundedImageData(const QByteArray& data);
