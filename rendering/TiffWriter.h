// TIFF encoding with libtiff: full colour (32-bit RGBA) or monochrome (1-bit), LZW, with resolution and
// description.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace Rendering
{

/// What a TIFF file is made of.
struct TiffOptions
{
    /// 1 bit per pixel, a pixel white when its Rec. 709 luma is 128 or more (alpha ignored); else RGBA.
    bool monochrome = false;
    /// Whole dots per inch stored for both axes (resolution unit inch).
    int dotsPerInch = 300;
    /// The ImageDescription tag (UTF-8); none when empty.
    QString description;
};

/// The encoded file. Throws Exception when the image is null or libtiff fails (with libtiff's message).
/// Reentrant: each call has its own libtiff handle and error state.
QByteArray encodeTiff(const QImage& image, const TiffOptions& options);

} // namespace Rendering
