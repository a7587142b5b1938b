// Encoding of a painted image as PNG, full-colour TIFF or monochrome TIFF, with the information list as its
// description.
#pragma once

#include <QByteArray>

class SerializerImage;

namespace Rendering
{

/// Export kinds of ExportImage, in the order of the export formats.
enum ImageKind : int
{
    Png = 0,
    FullColorTiff = 1,
    MonochromeTiff = 2,
};

/// The serializer's image encoded as `kind`, stating the serializer's dpi as asked for (also when the image was
/// shrunk) and its keywords joined with ", " as the description ("Description" text chunk for PNG,
/// ImageDescription tag for TIFF). Throws std::invalid_argument "ExportImage() error: unsupported image format"
/// for another kind, and Exception when there is no image or the encoder fails: never returns empty bytes.
/// Reentrant.
QByteArray ExportImage(const SerializerImage& serializer, int kind);

} // namespace Rendering
