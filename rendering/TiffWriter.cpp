/*
 * Encodes an image as TIFF bytes in memory by giving libtiff callbacks that act on a growing byte
 * array instead of a file on disk. encodeTiff brings the image to ARGB32, opens a handle over a
 * MemoryFile, sets the tags, writes the rows from top to bottom and then the directory. The
 * callbacks and the error handler get the same MemoryFile pointer, which keeps the data, position
 * and first error of one call together. Tags have to be set before rows, because libtiff sizes
 * scanlines and strips from them, and the handle has to be closed before the data is returned.
 */
#include "rendering/TiffWriter.h"

#include "common/Exception.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <tiffio.h>
#include <vector>

namespace Rendering
{

namespace
{

/// The in-memory file libtiff writes to, and the first error it reported.
struct MemoryFile
{
    QByteArray data;
    // A seek may leave this past the end of the data; a read there gives 0 bytes and a write grows
    // the data.
    qint64 position = 0;
    QString error;
};

// Gives a short count near the end: with 10 bytes of data, position 8 and size 4, it copies 2.
tmsize_t readProc(thandle_t handle, void* buffer, tmsize_t size)
{
    auto* file = static_cast<MemoryFile*>(handle);
    const qint64 available = std::max<qint64>(0, file->data.size() - file->position);
    const qint64 n = std::min<qint64>(available, size);
    std::memcpy(buffer, file->data.constData() + file->position, static_cast<size_t>(n));
    file->position += n;
    return n;
}

tmsize_t writeProc(thandle_t handle, void* buffer, tmsize_t size)
{
    auto* file = static_cast<MemoryFile*>(handle);
    const qint64 end = file->position + size;
    // The array is resized with an int, so a file ending past 2147483647 bytes is refused; -1
    // tells libtiff that the write failed.
    if (end > std::numeric_limits<int>::max())
        return -1;
    // Grows but never shrinks: libtiff goes back to fill in offsets, and such a write must keep
    // what follows it.
    if (end > file->data.size())
        file->data.resize(static_cast<int>(end));
    std::memcpy(file->data.data() + file->position, buffer, static_cast<size_t>(size));
    file->position = end;
    return size;
}

toff_t seekProc(thandle_t handle, toff_t offset, int whence)
{
    auto* file = static_cast<MemoryFile*>(handle);
    qint64 base = 0;
    if (whence == SEEK_CUR)
        base = file->position;
    else if (whence == SEEK_END)
        base = file->data.size();
    // The unsigned offset is read as signed, so that a step backwards from the position or the end
    // works.
    file->position = base + static_cast<qint64>(offset);
    return static_cast<toff_t>(file->position);
}

int closeProc(thandle_t)
{
    // Nothing to release: the MemoryFile belongs to encodeTiff and outlives the handle.
    return 0;
}

toff_t sizeProc(thandle_t handle)
{
    return static_cast<toff_t>(static_cast<MemoryFile*>(handle)->data.size());
}

int mapProc(thandle_t, void**, toff_t*)
{
    // 0 says that mapping is not available, so libtiff reads through readProc.
    return 0;
}

void unmapProc(thandle_t, void*, toff_t)
{
}

int errorHandler(TIFF*, void* userData, const char* module, const char* format, va_list args)
{
    auto* file = static_cast<MemoryFile*>(userData);
    if (file->error.isEmpty())
    {
        char message[512];
        std::vsnprintf(message, sizeof message, format, args);
        file->error =
            QStringLiteral("%1: %2").arg(QString::fromUtf8(module ? module : "libtiff"), QString::fromUtf8(message));
    }
    // A non-zero result keeps libtiff from also calling its global handler, which would print to
    // standard error.
    return 1;
}

// Warnings (unknown tags and the like) are of no interest to the user and must not reach standard error.
int warningHandler(TIFF*, void*, const char*, const char*, va_list)
{
    return 1;
}

struct TiffCloser
{
    void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};
struct OptionsDeleter
{
    void operator()(TIFFOpenOptions* options) const { TIFFOpenOptionsFree(options); }
};

/// FreeImage's grey value of a 32-bit pixel: Rec. 709 luma, rounded.
uchar luma(QRgb pixel)
{
    return static_cast<uchar>(0.2126f * qRed(pixel) + 0.7152f * qGreen(pixel) + 0.0722f * qBlue(pixel) + 0.5f);
}

// Packs a row with the leftmost pixel in the highest bit. A width of 10 takes 2 bytes, and pixel 9
// is bit 0x40 of the second; the unused bits stay 0. The pixels are read as QRgb, so the image
// must be in a 32-bit format.
std::vector<uchar> monochromeRow(const QImage& image, int y)
{
    const int width = image.width();
    std::vector<uchar> row(static_cast<size_t>((width + 7) / 8), 0);
    const auto* pixels = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < width; ++x)
        if (luma(pixels[x]) >= 128)
            row[static_cast<size_t>(x / 8)] |= static_cast<uchar>(0x80 >> (x % 8));
    return row;
}

void setFields(TIFF* tiff, const QImage& image, const TiffOptions& options, const QByteArray& description)
{
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(image.width()));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(image.height()));
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
    TIFFSetField(tiff, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    if (options.monochrome)
    {
        TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 1);
        TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 1);
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
    }
    else
    {
        // ARGB32 is not premultiplied: the alpha is an unassociated extra sample (TIFF 6.0, ExtraSamples = 2).
        const uint16_t extra[] = {EXTRASAMPLE_UNASSALPHA};
        TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 4);
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
        TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, extra);
    }
    // Comes after size, depth and samples, from which libtiff works out its default strip height.
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tiff, 0));
    TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    // TIFFSetField is variadic and reads a double here, so an int passed without the cast would be
    // misread.
    TIFFSetField(tiff, TIFFTAG_XRESOLUTION, static_cast<double>(options.dotsPerInch));
    TIFFSetField(tiff, TIFFTAG_YRESOLUTION, static_cast<double>(options.dotsPerInch));
    if (!description.isEmpty())
        TIFFSetField(tiff, TIFFTAG_IMAGEDESCRIPTION, description.constData());
}

bool writeRows(TIFF* tiff, const QImage& image, bool monochrome)
{
    if (monochrome)
    {
        for (int y = 0; y < image.height(); ++y)
        {
            std::vector<uchar> row = monochromeRow(image, y);
            if (TIFFWriteScanline(tiff, row.data(), static_cast<uint32_t>(y), 0) < 0)
                return false;
        }
        return true;
    }
    // ARGB32 bytes lie in the machine's order; RGBA8888 is R, G, B, A everywhere, as the RGB tags
    // promise.
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    for (int y = 0; y < rgba.height(); ++y)
    {
        auto* row = const_cast<uchar*>(rgba.constScanLine(y));
        if (TIFFWriteScanline(tiff, row, static_cast<uint32_t>(y), 0) < 0)
            return false;
    }
    return true;
}

} // namespace

QByteArray encodeTiff(const QImage& image, const TiffOptions& options)
{
    if (image.isNull())
        throw Exception(QStringLiteral("Can't write a TIFF file of an empty image"));
    const QImage source = image.convertToFormat(QImage::Format_ARGB32);
    const QByteArray description = options.description.toUtf8();

    MemoryFile file;
    std::unique_ptr<TIFFOpenOptions, OptionsDeleter> openOptions(TIFFOpenOptionsAlloc());
    TIFFOpenOptionsSetErrorHandlerExtR(openOptions.get(), errorHandler, &file);
    TIFFOpenOptionsSetWarningHandlerExtR(openOptions.get(), warningHandler, &file);
    {
        std::unique_ptr<TIFF, TiffCloser> tiff(TIFFClientOpenExt("memory", "wm", &file, readProc, writeProc, seekProc,
                                                                 closeProc, sizeProc, mapProc, unmapProc,
                                                                 openOptions.get()));
        if (!tiff)
            throw Exception(QStringLiteral("Can't start a TIFF file: %1").arg(file.error));
        setFields(tiff.get(), source, options, description);
        const bool written = writeRows(tiff.get(), source, options.monochrome) && TIFFWriteDirectory(tiff.get());
        // The error text is checked too, since setFields ignores the results of TIFFSetField.
        if (!written || !file.error.isEmpty())
            throw Exception(QStringLiteral("Can't encode the image as TIFF: %1").arg(file.error));
    }
    // Closing the handle at the end of the block can still write, so errors are checked once more.
    if (!file.error.isEmpty() || file.data.isEmpty())
        throw Exception(QStringLiteral("Can't encode the image as TIFF: %1").arg(file.error));
    return file.data;
}

} // namespace Rendering
