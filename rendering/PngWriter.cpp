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
/// `repeats` gets, for each row looked at, whether it repeats the row above: all of them when the layout is a
/// palette.
ColourLayout chooseLayout(const QImage& image, ColourTable& table, std::vector<char>& repeats)
{
    const int width = image.width();
    const int height = image.height();
    repeats.assign(static_cast<size_t>(height), 0);
    int y = 0;
    for (; y < height; ++y)
    {
        repeats[static_cast<size_t>(y)] = repeatsAbove(image, y);
        if (!repeats[static_cast<size_t>(y)] && !addRow(pixelRow(image, y), width, table))
            break;
    }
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

/// The image data of a palette image, compressed here rather than by libpng: every row filtered Up, so that rows
/// repeating the one above are zeros, and the whole image deflated in a few large steps with run-length matching.
/// Row by row through libpng the same stream cost several times as much. The zlib header and Adler-32 trailer are
/// written here too, as the checksum of the zero rows follows from their length alone.
struct PaletteData
{
    z_stream zlib{};
    bool started = false;
    /// Filtered rows waiting to be compressed.
    std::vector<uchar> input;
    size_t inputSize = 0;
    /// Compressed bytes waiting to go out as an IDAT chunk.
    std::vector<uchar> output;
    /// The packed rows: the one above and the current one.
    std::vector<uchar> above;
    std::vector<uchar> current;
    uLong adler = 1;

    PaletteData() = default;
    PaletteData(const PaletteData&) = delete;
    PaletteData& operator=(const PaletteData&) = delete;
    ~PaletteData()
    {
        if (started)
            deflateEnd(&zlib);
    }
};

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
    PaletteData* palette = nullptr;
    /// Whether each row repeats the one above, for palette images.
    const std::vector<char>* repeats = nullptr;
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

// Filtered rows are compressed once this many bytes wait; compressed bytes go out in IDAT chunks of this size.
// Each step is compressed on its own, ending on a byte boundary, and the stream is then started afresh with the
// step's last bytes as its history: run-length matches reach back one byte only, and a step that fits zlib's window
// spares it the sliding of its hash tables, which otherwise took more than half of the time.
constexpr size_t PALETTE_INPUT_STEP = 32 * 1024;
constexpr size_t IDAT_SIZE = 64 * 1024;
constexpr png_byte FILTER_UP = 2;
constexpr size_t HISTORY = 16;
constexpr uLong ADLER_BASE = 65521;
const png_byte IDAT_NAME[] = {'I', 'D', 'A', 'T', '\0'};
const png_byte IEND_NAME[] = {'I', 'E', 'N', 'D', '\0'};

/// Bytes of one packed palette row.
size_t packedRowBytes(int width, int bitDepth)
{
    return (static_cast<size_t>(width) * static_cast<size_t>(bitDepth) + 7) / 8;
}

/// The Adler-32 checksum moved on by `count` zero bytes: the sum of bytes stays, the sum of sums grows by it each time.
uLong adlerOfZeros(uLong adler, size_t count)
{
    const uLong a = adler & 0xffff;
    const uLong b = adler >> 16;
    return ((b + a * (count % ADLER_BASE)) % ADLER_BASE) << 16 | a;
}

/// Compresses the waiting input with `flush` (Z_SYNC_FLUSH between steps, Z_FINISH at the end), writing an IDAT chunk
/// each time the output fills.
void deflateInput(png_structp png, PaletteData& data, int flush)
{
    z_stream& z = data.zlib;
    z.next_in = data.input.data();
    z.avail_in = static_cast<uInt>(data.inputSize);
    for (;;)
    {
        const int result = deflate(&z, flush);
        if (result == Z_STREAM_ERROR || (flush == Z_FINISH && result == Z_BUF_ERROR && z.avail_out != 0))
            png_error(png, "zlib failed to compress the image");
        if (z.avail_out == 0)
        {
            png_write_chunk(png, IDAT_NAME, data.output.data(), data.output.size());
            z.next_out = data.output.data();
            z.avail_out = static_cast<uInt>(data.output.size());
            continue;
        }
        if (flush != Z_FINISH || result == Z_STREAM_END)
            break;
    }
    if (flush == Z_FINISH)
        return;
    // The history the next step's matches may use: the last bytes of this one.
    const size_t history = std::min<size_t>(data.inputSize, HISTORY);
    if (deflateReset(&z) != Z_OK ||
        deflateSetDictionary(&z, data.input.data() + data.inputSize - history, static_cast<uInt>(history)) != Z_OK)
        png_error(png, "zlib failed to compress the image");
    data.inputSize = 0;
}

/// Adds row y, filtered Up, to the input waiting for compression.
void addPaletteRow(png_structp png, const Plan& plan, int y, size_t rowBytes)
{
    PaletteData& data = *plan.palette;
    if (data.inputSize + rowBytes + 1 > data.input.size())
        deflateInput(png, data, Z_SYNC_FLUSH);
    uchar* out = data.input.data() + data.inputSize;
    *out++ = FILTER_UP;
    data.adler = adler32(data.adler, &FILTER_UP, 1);
    if ((*plan.repeats)[static_cast<size_t>(y)])
    {
        std::memset(out, 0, rowBytes);
        data.adler = adlerOfZeros(data.adler, rowBytes);
    }
    else
    {
        paletteRow(pixelRow(*plan.image, y), plan.image->width(), plan.layout.bitDepth, *plan.table,
                   data.current.data());
        for (size_t x = 0; x < rowBytes; ++x)
            out[x] = static_cast<uchar>(data.current[x] - data.above[x]);
        data.adler = adler32(data.adler, out, static_cast<uInt>(rowBytes));
        data.above.swap(data.current);
    }
    data.inputSize += rowBytes + 1;
}

/// Writes the image data of a palette image as IDAT chunks: a zlib stream (RFC 1950) around raw deflate data.
void writePaletteData(png_structp png, const Plan& plan)
{
    PaletteData& data = *plan.palette;
    const size_t rowBytes = packedRowBytes(plan.image->width(), plan.layout.bitDepth);
    z_stream& z = data.zlib;
    // The header zlib itself writes for a 32 KiB window and a run-length strategy (compression level field 0).
    data.output[0] = 0x78;
    data.output[1] = 0x01;
    z.next_out = data.output.data() + 2;
    z.avail_out = static_cast<uInt>(data.output.size() - 2);
    for (int y = 0; y < plan.image->height(); ++y)
        addPaletteRow(png, plan, y, rowBytes);
    deflateInput(png, data, Z_FINISH);
    const png_byte trailer[] = {static_cast<png_byte>(data.adler >> 24), static_cast<png_byte>(data.adler >> 16),
                                static_cast<png_byte>(data.adler >> 8), static_cast<png_byte>(data.adler)};
    const size_t size = data.output.size() - z.avail_out;
    if (size + sizeof trailer > data.output.size())
    {
        png_write_chunk(png, IDAT_NAME, data.output.data(), size);
        png_write_chunk(png, IDAT_NAME, trailer, sizeof trailer);
    }
    else
    {
        std::memcpy(data.output.data() + size, trailer, sizeof trailer);
        png_write_chunk(png, IDAT_NAME, data.output.data(), size + sizeof trailer);
    }
    png_write_chunk(png, IEND_NAME, nullptr, 0);
}

/// Writes the whole file; false when libpng failed. A png_error anywhere below longjmps back to the setjmp here,
/// past the frames in between: this frame therefore holds no object with a destructor, and the functions it calls
/// hold none while they call into libpng.
bool writeFile(png_structp png, png_infop info, const Plan& plan)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    // Palette images are compressed by writePaletteData; others by libpng with its adaptive filters.
    png_set_compression_level(png, PNG_COMPRESSION);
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
    if (plan.palette)
    {
        writePaletteData(png, plan);
        return true;
    }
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

/// The buffers and the raw deflate stream (zlib level 6, 32 KiB window, run-length matching) of a palette image.
void startPaletteData(PaletteData& data, size_t rowBytes)
{
    data.input.resize(std::max(PALETTE_INPUT_STEP, rowBytes + 1));
    data.output.resize(IDAT_SIZE);
    data.above.assign(rowBytes, 0);
    data.current.assign(rowBytes, 0);
    if (deflateInit2(&data.zlib, PNG_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_RLE) != Z_OK)
        fail(QStringLiteral("zlib could not start"));
    data.started = true;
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
    std::vector<char> repeats;
    plan.layout = chooseLayout(image, table, repeats);
    plan.repeats = &repeats;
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
    PaletteData palette;
    if (plan.layout.colourType == PNG_COLOR_TYPE_PALETTE)
        startPaletteData(palette, packedRowBytes(image.width(), plan.layout.bitDepth));
    plan.palette = palette.started ? &palette : nullptr;

    Sink sink;
    PngHandles handles(&sink);
    if (!handles.png() || !handles.info())
        fail(QStringLiteral("libpng could not start"));
    if (!writeFile(handles.png(), handles.info(), plan))
        fail(QString::fromUtf8(sink.error));
    return sink.data;
}

} // namespace Rendering
