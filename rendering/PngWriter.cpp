#include "rendering/PngWriter.h"

#include "common/Exception.h"

#include <algorithm>
#include <array>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <new>
#include <png.h>
#include <zlib.h>
#include <vector>

namespace Rendering
{

namespace
{

// zlib level of PNG files, as they have always been written.
constexpr int PNG_COMPRESSION = 6;
// The most entries a PNG palette holds (PNG 11.2.3: 2 to the power of the bit depth, at most 8 bits).
constexpr int MAX_PALETTE = 256;
constexpr char DESCRIPTION_KEY[] = "Description";

/// The distinct pixel values of an image, up to MAX_PALETTE of them, each with its palette index.
class ColourTable
{
public:
    ColourTable() { m_index.fill(-1); }

    /// Adds the value unless it is known; false when it would be one too many for a palette.
    bool add(QRgb colour)
    {
        const size_t slot = find(colour);
        if (m_index[slot] >= 0)
            return true;
        if (m_count == MAX_PALETTE)
            return false;
        m_key[slot] = colour;
        m_index[slot] = static_cast<int16_t>(m_count);
        m_colours[static_cast<size_t>(m_count++)] = colour;
        return true;
    }

    int count() const { return m_count; }
    QRgb colour(int index) const { return m_colours[static_cast<size_t>(index)]; }
    /// The palette index of a value that was added.
    uchar indexOf(QRgb colour) const { return static_cast<uchar>(m_index[find(colour)]); }

    bool allOpaque() const
    {
        return std::all_of(m_colours.begin(), m_colours.begin() + m_count,
                           [](QRgb colour) { return qAlpha(colour) == 255; });
    }

    /// Moves the values that are not opaque to the front, the rest keeping their order of first appearance, so
    /// that the tRNS chunk only lists those; returns how many there are.
    int putTranslucentFirst()
    {
        const auto end = m_colours.begin() + m_count;
        const auto opaque = std::stable_partition(m_colours.begin(), end, [](QRgb c) { return qAlpha(c) < 255; });
        for (int i = 0; i < m_count; ++i)
            m_index[find(m_colours[static_cast<size_t>(i)])] = static_cast<int16_t>(i);
        return static_cast<int>(opaque - m_colours.begin());
    }

private:
    // Open addressing over four times as many slots as values, so that probe runs stay short.
    static constexpr size_t SLOTS = 4 * MAX_PALETTE;

    size_t find(QRgb colour) const
    {
        // Fibonacci hashing: the top 10 bits of the value times 2^32 / golden ratio.
        size_t slot = static_cast<uint32_t>(colour * 0x9E3779B1u) >> 22;
        while (m_index[slot] >= 0 && m_key[slot] != colour)
            slot = (slot + 1) & (SLOTS - 1);
        return slot;
    }

    std::array<QRgb, SLOTS> m_key{};
    std::array<int16_t, SLOTS> m_index{};
    std::array<QRgb, MAX_PALETTE> m_colours{};
    int m_count = 0;
};

/// The colour type and bit depth of the file, and how many palette entries carry an alpha.
struct ColourLayout
{
    int colourType = PNG_COLOR_TYPE_RGB_ALPHA;
    int bitDepth = 8;
    int translucentEntries = 0;
};

const QRgb* pixelRow(const QImage& image, int y)
{
    return reinterpret_cast<const QRgb*>(image.constScanLine(y));
}

/// Whether row y repeats the row above it, as most rows of a barcode do: such a row needs no second look.
bool repeatsAbove(const QImage& image, int y)
{
    return y > 0 && std::memcmp(image.constScanLine(y), image.constScanLine(y - 1),
                                static_cast<size_t>(image.width()) * sizeof(QRgb)) == 0;
}

/// Adds a row's values to the table, looking up only where the value changes; false when they don't fit.
bool addRow(const QRgb* pixels, int width, ColourTable& table)
{
    QRgb last = pixels[0];
    if (!table.add(last))
        return false;
    for (int x = 1; x < width; ++x)
    {
        if (pixels[x] == last)
            continue;
        last = pixels[x];
        if (!table.add(last))
            return false;
    }
    return true;
}

bool rowOpaque(const QRgb* pixels, int width)
{
    QRgb all = ~0u;
    for (int x = 0; x < width; ++x)
        all &= pixels[x];
    return qAlpha(all) == 255;
}

int paletteBitDepth(int count)
{
    if (count <= 2)
        return 1;
    if (count <= 4)
        return 2;
    return count <= 16 ? 4 : 8;
}

/// The smallest lossless colour type; when it is a palette, the table holds it, translucent entries first.
ColourLayout chooseLayout(const QImage& image, ColourTable& table)
{
    const int width = image.width();
    const int height = image.height();
    int y = 0;
    while (y < height && (repeatsAbove(image, y) || addRow(pixelRow(image, y), width, table)))
        ++y;
    ColourLayout layout;
    if (y == height)
    {
        layout.colourType = PNG_COLOR_TYPE_PALETTE;
        layout.bitDepth = paletteBitDepth(table.count());
        layout.translucentEntries = table.putTranslucentFirst();
        return layout;
    }
    // Too many values for a palette: only the opacity is left to find. Every value of the rows before y is in the
    // table; row y is scanned again whole.
    bool opaque = table.allOpaque();
    for (; opaque && y < height; ++y)
        opaque = repeatsAbove(image, y) || rowOpaque(pixelRow(image, y), width);
    layout.colourType = opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA;
    return layout;
}

void paletteRow(const QRgb* pixels, int width, int bitDepth, const ColourTable& table, uchar* out)
{
    QRgb last = pixels[0];
    uchar index = table.indexOf(last);
    if (bitDepth == 8)
    {
        for (int x = 0; x < width; ++x)
        {
            if (pixels[x] != last)
                index = table.indexOf(last = pixels[x]);
            out[x] = index;
        }
        return;
    }
    // Packed from the most significant bit, the leftmost pixel first (PNG 7.2).
    const int firstShift = 8 - bitDepth;
    int shift = firstShift;
    uchar packed = 0;
    for (int x = 0; x < width; ++x)
    {
        if (pixels[x] != last)
            index = table.indexOf(last = pixels[x]);
        packed = static_cast<uchar>(packed | index << shift);
        shift -= bitDepth;
        if (shift < 0)
        {
            *out++ = packed;
            packed = 0;
            shift = firstShift;
        }
    }
    if (shift != firstShift)
        *out = packed;
}

void colourRow(const QRgb* pixels, int width, bool alpha, uchar* out)
{
    for (int x = 0; x < width; ++x)
    {
        const QRgb p = pixels[x];
        *out++ = static_cast<uchar>(qRed(p));
        *out++ = static_cast<uchar>(qGreen(p));
        *out++ = static_cast<uchar>(qBlue(p));
        if (alpha)
            *out++ = static_cast<uchar>(qAlpha(p));
    }
}

/// The file libpng writes, and its first error message.
struct Sink
{
    QByteArray data;
    char error[256] = {};
};

bool append(QByteArray& data, const png_byte* bytes, size_t length) noexcept
{
    if (length > static_cast<size_t>(std::numeric_limits<int>::max() - data.size()))
        return false;
    try
    {
        data.append(reinterpret_cast<const char*>(bytes), static_cast<int>(length));
        return true;
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
}

// The callbacks run inside libpng's C frames: they never throw, and report failure through png_error, which jumps
// back to writeFile.
void writeData(png_structp png, png_bytep bytes, size_t length)
{
    if (!append(static_cast<Sink*>(png_get_io_ptr(png))->data, bytes, length))
        png_error(png, "the file does not fit in memory");
}

void flushData(png_structp)
{
}

void onError(png_structp png, png_const_charp message)
{
    auto* sink = static_cast<Sink*>(png_get_error_ptr(png));
    if (sink->error[0] == '\0')
        std::snprintf(sink->error, sizeof sink->error, "%s", message ? message : "libpng failed");
    png_longjmp(png, 1);
}

// Warnings (a text chunk's keyword, an image over the reading limits) are of no interest to the user and must not
// reach standard error.
void onWarning(png_structp, png_const_charp)
{
}

/// Everything the file is made of, prepared before the jump point.
struct Plan
{
    const QImage* image = nullptr;
    const ColourTable* table = nullptr;
    ColourLayout layout;
    int dotsPerMeter = 0;
    png_text text{};
    bool hasText = false;
    uchar* row = nullptr;
};

void setPalette(png_structp png, png_infop info, const Plan& plan)
{
    std::array<png_color, MAX_PALETTE> palette{};
    std::array<png_byte, MAX_PALETTE> alphas{};
    const int count = plan.table->count();
    for (int i = 0; i < count; ++i)
    {
        const QRgb colour = plan.table->colour(i);
        palette[static_cast<size_t>(i)] = {static_cast<png_byte>(qRed(colour)), static_cast<png_byte>(qGreen(colour)),
                                           static_cast<png_byte>(qBlue(colour))};
        alphas[static_cast<size_t>(i)] = static_cast<png_byte>(qAlpha(colour));
    }
    png_set_PLTE(png, info, palette.data(), count);
    if (plan.layout.translucentEntries > 0)
        png_set_tRNS(png, info, alphas.data(), plan.layout.translucentEntries, nullptr);
}

/// Writes row y; the row buffer still holds the row above, which libpng reads without changing it.
void writeRow(png_structp png, const Plan& plan, int y)
{
    if (repeatsAbove(*plan.image, y))
    {
        png_write_row(png, plan.row);
        return;
    }
    const QRgb* pixels = pixelRow(*plan.image, y);
    const int width = plan.image->width();
    if (plan.layout.colourType == PNG_COLOR_TYPE_PALETTE)
        paletteRow(pixels, width, plan.layout.bitDepth, *plan.table, plan.row);
    else
        colourRow(pixels, width, plan.layout.colourType == PNG_COLOR_TYPE_RGB_ALPHA, plan.row);
    png_write_row(png, plan.row);
}

/// Writes the whole file; false when libpng failed. A png_error anywhere below longjmps back to the setjmp here,
/// past the frames in between: this frame therefore holds no object with a destructor, and the functions it calls
/// hold none while they call into libpng.
bool writeFile(png_structp png, png_infop info, const Plan& plan)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_compression_level(png, PNG_COMPRESSION);
    if (plan.layout.colourType == PNG_COLOR_TYPE_PALETTE)
    {
        // A barcode's rows mostly repeat the row above: Up turns them into zeros, which run-length matching
        // compresses at a fraction of the cost of a full match search. Over the default export of every symbology
        // this writes 13 % fewer bytes in 40 % of the time of no filter with the default strategy.
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
        png_set_compression_strategy(png, Z_RLE);
    }
    // Other images keep libpng's adaptive filters and the default strategy.
    png_set_IHDR(png, info, static_cast<png_uint_32>(plan.image->width()),
                 static_cast<png_uint_32>(plan.image->height()), plan.layout.bitDepth, plan.layout.colourType,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (plan.layout.colourType == PNG_COLOR_TYPE_PALETTE)
        setPalette(png, info, plan);
    if (plan.dotsPerMeter > 0)
        png_set_pHYs(png, info, static_cast<png_uint_32>(plan.dotsPerMeter),
                     static_cast<png_uint_32>(plan.dotsPerMeter), PNG_RESOLUTION_METER);
    if (plan.hasText)
        png_set_text(png, info, &plan.text, 1);
    png_write_info(png, info);
    for (int y = 0; y < plan.image->height(); ++y)
        writeRow(png, plan, y);
    png_write_end(png, nullptr);
    return true;
}

/// libpng's write and info structures, destroyed together.
class PngHandles
{
public:
    explicit PngHandles(Sink* sink) : m_png(png_create_write_struct(PNG_LIBPNG_VER_STRING, sink, onError, onWarning))
    {
        if (m_png)
        {
            m_info = png_create_info_struct(m_png);
            png_set_write_fn(m_png, sink, writeData, flushData);
        }
    }
    ~PngHandles() { png_destroy_write_struct(&m_png, &m_info); }
    PngHandles(const PngHandles&) = delete;
    PngHandles& operator=(const PngHandles&) = delete;

    png_structp png() const { return m_png; }
    png_infop info() const { return m_info; }

private:
    png_structp m_png = nullptr;
    png_infop m_info = nullptr;
};

bool isLatin1(const QString& text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 256; });
}

[[noreturn]] void fail(const QString& reason)
{
    throw Exception(QStringLiteral("Can't encode the image as PNG: %1").arg(reason));
}

} // namespace

QByteArray encodePng(const QImage& source, const PngOptions& options)
{
    if (source.isNull())
        fail(QStringLiteral("the image has no pixels"));
    // A shallow copy when the image is ARGB32 already.
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);

    ColourTable table;
    Plan plan;
    plan.image = &image;
    plan.table = &table;
    plan.layout = chooseLayout(image, table);
    plan.dotsPerMeter = options.dotsPerMeter;

    // tEXt holds Latin-1 (PNG 11.3.4.3); other text goes in an uncompressed iTXt chunk as UTF-8.
    const bool latin1 = isLatin1(options.description);
    QByteArray text = latin1 ? options.description.toLatin1() : options.description.toUtf8();
    plan.hasText = !text.isEmpty();
    plan.text.compression = latin1 ? PNG_TEXT_COMPRESSION_NONE : PNG_ITXT_COMPRESSION_NONE;
    plan.text.key = const_cast<png_charp>(DESCRIPTION_KEY);
    plan.text.text = text.data();
    plan.text.text_length = static_cast<size_t>(text.size());

    std::vector<uchar> row(static_cast<size_t>(image.width()) * 4);
    plan.row = row.data();

    Sink sink;
    PngHandles handles(&sink);
    if (!handles.png() || !handles.info())
        fail(QStringLiteral("libpng could not start"));
    if (!writeFile(handles.png(), handles.info(), plan))
        fail(QString::fromUtf8(sink.error));
    return sink.data;
}

} // namespace Rendering
