#include "rendering/ExportImage.h"

#include "common/Exception.h"
#include "rendering/PngWriter.h"
#include "rendering/SerializerImage.h"
#include "rendering/TiffWriter.h"

#include <stdexcept>

namespace Rendering
{

namespace
{

// The single-precision value of 0.0254 that the resolutions of earlier files were computed with.
constexpr double METRES_PER_INCH = 0.0254f;

int dotsPerMeter(double dpi)
{
    return int(dpi / METRES_PER_INCH + 0.5);
}

} // namespace

QByteArray ExportImage(const SerializerImage& serializer, int kind)
{
    if (kind != Png && kind != FullColorTiff && kind != MonochromeTiff)
        throw std::invalid_argument("ExportImage() error: unsupported image format");
    const QImage image = serializer.image();
    if (image.isNull())
        throw Exception(QStringLiteral("Can't export an image: the picture has no pixels or is too large to "
                                       "allocate"));
    const QString description = serializer.keywords().join(QStringLiteral(", "));
    if (kind == Png)
    {
        PngOptions options;
        options.dotsPerMeter = dotsPerMeter(serializer.dpi());
        options.description = description;
        return encodePng(image, options);
    }
    TiffOptions options;
    options.monochrome = kind == MonochromeTiff;
    // As whole dots per inch from the stated dots per metre, the way TIFF files have always stated it.
    options.dotsPerInch = int(0.5 + METRES_PER_INCH * dotsPerMeter(serializer.dpi()));
    options.description = description;
    return encodeTiff(image, options);
}

} // namespace Rendering
