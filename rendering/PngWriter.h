// PNG encoding with libpng straight from an image's rows, in the smallest lossless colour type, with resolution
// and description.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace Rendering
{

/// What a PNG file states besides its pixels.
struct PngOptions
{
    /// Dots per metre stored for both axes (pHYs, unit metre); no pHYs chunk when 0 or less.
    int dotsPerMeter = 11811;
    /// The "Description" text: a tEXt chunk when every character is Latin-1, an iTXt chunk (UTF-8) otherwise;
    /// none when empty.
    QString description;
};

/// The image as a PNG file (zlib level 6). Pixels are stored exactly as their unpremultiplied ARGB values: a
/// palette of 1, 2, 4 or 8 bits when there are at most 256 distinct values (with a tRNS chunk only when one of
/// them is not opaque; rows filtered Up and compressed with run-length matching), else 8-bit RGB when every pixel is
/// opaque, else 8-bit RGBA (libpng's adaptive filters). Formats other than ARGB32 are converted first. Throws
/// Exception "Can't encode the image as PNG: ..." with libpng's message when the image is null or libpng fails.
/// Reentrant: each call has its own libpng state.
QByteArray encodePng(const QImage& image, const PngOptions& options);

} // namespace Rendering
