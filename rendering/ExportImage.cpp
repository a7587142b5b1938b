#include "rendering/ExportImage.h"

#include "common/Exception.h"
#include "rendering/SerializerImage.h"
#include "rendering/TiffWriter.h"

#include <FreeImage.h>
#include <cstring>
#include <memory>
#include <mutex>
#include <stdexcept>

namespace Rendering
{

namespace
{

// The single-precision value of 0.0254 that the resolutions of earlier files were computed with.
constexpr double METRES_PER_INCH = 0.0254f;
// zlib level of PNG files (FreeImage save flag).
constexpr int PNG_COMPRESSION = 6;

/// FreeImage reports errors through one process-wide callback; each thread keeps its own last message.
thread_local QString lastFreeImageMessage;

void freeImageMessage(FREE_IMAGE_FORMAT, const char* message)
{
    lastFreeImageMessage = QString::fromUtf8(message ? message : "");
}

void initialiseFreeImage()
{
    static std::once_flag once;
    std::call_once(once, [] {
        FreeImage_Initialise(FALSE);
        FreeImage_SetOutputMessage(freeImageMessage);
    });
}

struct BitmapDeleter
{
    void operator()(FIBITMAP* bitmap) const { FreeImage_Unload(bitmap); }
};
struct MemoryDeleter
{
    void operator()(FIMEMORY* memory) const { FreeImage_CloseMemory(memory); }
};
struct TagDeleter
{
    void operator()(FITAG* tag) const { FreeImage_DeleteTag(tag); }
};

int dotsPerMeter(double dpi)
{
    return int(dpi / METRES_PER_INCH + 0.5);
}

void setDescription(FIBITMAP* bitmap, const QByteArray& description)
{
    if (description.isEmpty())
        return;
    std::unique_ptr<FITAG, TagDeleter> tag(FreeImage_CreateTag());
    if (!tag)
        return;
    FreeImage_SetTagKey(tag.get(), "Description");
    FreeImage_SetTagType(tag.get(), FIDT_ASCII);
    FreeImage_SetTagCount(tag.get(), static_cast<DWORD>(description.size()));
    FreeImage_SetTagLength(tag.get(), static_cast<DWORD>(description.size()));
    FreeImage_SetTagValue(tag.get(), description.constData());
    FreeImage_SetMetadata(FIMD_COMMENTS, bitmap, FreeImage_GetTagKey(tag.get()), tag.get());
}

QByteArray encodePng(const QImage& source, double dpi, const QByteArray& description)
{
    initialiseFreeImage();
    lastFreeImageMessage.clear();
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    const int width = image.width();
    const int height = image.height();
    std::unique_ptr<FIBITMAP, BitmapDeleter> bitmap(FreeImage_Allocate(width, height, 32));
    if (!bitmap)
        throw Exception(QStringLiteral("Can't allocate a bitmap of %1 x %2 pixels").arg(width).arg(height));
    // FreeImage's rows run bottom-up; its 32-bit pixels have ARGB32's byte order on little-endian machines.
    for (int y = 0; y < height; ++y)
        std::memcpy(FreeImage_GetScanLine(bitmap.get(), height - 1 - y), image.constScanLine(y),
                    static_cast<size_t>(width) * 4);
    FreeImage_SetDotsPerMeterX(bitmap.get(), static_cast<unsigned>(dotsPerMeter(dpi)));
    FreeImage_SetDotsPerMeterY(bitmap.get(), static_cast<unsigned>(dotsPerMeter(dpi)));
    setDescription(bitmap.get(), description);

    std::unique_ptr<FIMEMORY, MemoryDeleter> memory(FreeImage_OpenMemory());
    if (!memory || !FreeImage_SaveToMemory(FIF_PNG, bitmap.get(), memory.get(), PNG_COMPRESSION))
        throw Exception(QStringLiteral("Can't encode the image as PNG: %1").arg(lastFreeImageMessage));
    BYTE* data = nullptr;
    DWORD size = 0;
    if (!FreeImage_AcquireMemory(memory.get(), &data, &size) || size == 0)
        throw Exception(QStringLiteral("Can't encode the image as PNG: the encoder wrote nothing"));
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<int>(size));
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
        return encodePng(image, serializer.dpi(), description.toUtf8());
    TiffOptions options;
    options.monochrome = kind == MonochromeTiff;
    // As whole dots per inch from the stated dots per metre, the way TIFF files have always stated it.
    options.dotsPerInch = int(0.5 + METRES_PER_INCH * dotsPerMeter(serializer.dpi()));
    options.description = description;
    return encodeTiff(image, options);
}

} // namespace Rendering
