#include "rendering/PngWriter.h"

#include "common/Exception.h"
#include "tests/rendering/RenderingFixtures.h"

#include <QtEndian>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

using Rendering::encodePng;
using Rendering::PngOptions;

namespace
{

// Colour types of the IHDR chunk (PNG 11.2.2).
constexpr int PALETTE = 3;
constexpr int RGB = 2;
constexpr int RGBA = 6;

struct Chunk
{
    QByteArray type;
    QByteArray data;
};

/// The chunks of a PNG file in order (PNG 5.3: length, type, data, CRC); empty when the signature is wrong.
std::vector<Chunk> chunksOf(const QByteArray& png)
{
    std::vector<Chunk> chunks;
    if (!png.startsWith("\x89PNG\r\n\x1a\n"))
        return chunks;
    for (int at = 8; at + 12 <= png.size();)
    {
        const auto length = static_cast<int>(qFromBigEndian<quint32>(png.constData() + at));
        chunks.push_back({png.mid(at + 4, 4), png.mid(at + 8, length)});
        at += 12 + length;
    }
    return chunks;
}

QByteArray chunkData(const std::vector<Chunk>& chunks, const char* type)
{
    for (const Chunk& chunk : chunks)
        if (chunk.type == type)
            return chunk.data;
    return {};
}

bool hasChunk(const std::vector<Chunk>& chunks, const char* type)
{
    return std::any_of(chunks.begin(), chunks.end(), [type](const Chunk& chunk) { return chunk.type == type; });
}

QImage makeImage(int width, int height, const std::function<QRgb(int, int)>& pixel,
                 QImage::Format format = QImage::Format_ARGB32)
{
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, pixel(x, y));
    return image.convertToFormat(format);
}

/// The first pixel in which the images differ, as ARGB values; empty when they are the same.
std::string firstDifference(const QImage& actual, const QImage& expected)
{
    if (actual.size() != expected.size())
        return "the sizes differ";
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x)
            if (actual.pixel(x, y) != expected.pixel(x, y))
                return QStringLiteral("(%1, %2): %3 instead of %4")
                    .arg(x)
                    .arg(y)
                    .arg(actual.pixel(x, y), 8, 16, QLatin1Char('0'))
                    .arg(expected.pixel(x, y), 8, 16, QLatin1Char('0'))
                    .toStdString();
    return {};
}

/// All the bytes of a literal, embedded zeros included.
template <size_t N> QByteArray bytes(const char (&literal)[N])
{
    return QByteArray(literal, static_cast<int>(N - 1));
}

/// pngcheck's verdict on the file: its exit code 0 means no error found.
Testing::ToolResult pngcheck(const QByteArray& png)
{
    return Testing::runTool("pngcheck", {Testing::writeScratch(png, "png")});
}

} // namespace

TEST(PngWriter, SmallestLosslessColourType)
{
    struct Case
    {
        const char* name;
        QImage image;
        int colourType, bitDepth;
        int paletteEntries; // 0: no PLTE chunk
        int tRNSEntries;    // 0: no tRNS chunk
    };
    // Widths that are no multiple of 8 leave part of the last byte of a packed row unused.
    const Case cases[] = {
        {"2 colours, opaque bars", makeImage(37, 6, [](int x, int) { return x % 5 < 2 ? 0xff000000 : 0xffffffff; }),
         PALETTE, 1, 2, 0},
        {"2 colours, transparent background",
         makeImage(37, 6, [](int x, int) { return x % 5 < 2 ? 0xff000000 : 0x00000000; }), PALETTE, 1, 2, 1},
        // Transparent black and transparent white stay apart: ARGB32 values are stored as they are.
        {"3 colours, 2 transparent ones",
         makeImage(19, 3, [](int x, int y) { return x == 0 ? 0xff0000ff : (y == 1 ? 0x00ffffff : 0x00000000); }),
         PALETTE, 2, 3, 2},
        {"15 colours, 3 translucent",
         makeImage(15, 15,
                   [](int x, int y) {
                       const int k = (x + y) % 15;
                       return qRgba(k * 17, 255 - k * 17, k * 5, k < 3 ? 40 * k + 10 : 255);
                   }),
         PALETTE, 4, 15, 3},
        {"exactly 256 colours", makeImage(16, 16, [](int x, int y) { return qRgb(x * 16, y * 16, 7); }), PALETTE, 8,
         256, 0},
        {"257 colours, opaque", makeImage(257, 2, [](int x, int) { return qRgb(x & 255, x >> 8, 0); }), RGB, 8, 0, 0},
        {"many colours, opaque", makeImage(64, 64, [](int x, int y) { return qRgb(x * 4, y * 4, x ^ y); }), RGB, 8, 0,
         0},
        {"many colours with alpha", makeImage(64, 64, [](int x, int y) { return qRgba(x * 4, y * 4, 9, (x + y) * 2); }),
         RGBA, 8, 0, 0},
        // Past the 257th colour only the opacity is looked at, in the rows that do not repeat the row above.
        {"many colours, one translucent pixel in the last row",
         makeImage(300, 5, [](int x, int y) { return qRgba(x, x / 3, 0, y == 4 && x == 299 ? 128 : 255); }), RGBA, 8, 0,
         0},
        {"repeated rows, the last differing in its last pixel",
         makeImage(21, 9, [](int x, int y) { return y == 8 && x == 20 ? 0xffff0000 : (x % 3 ? 0xff000000 : ~0u); }),
         PALETTE, 2, 3, 0},
        {"RGB32 source",
         makeImage(
             13, 4, [](int x, int) { return x % 2 ? 0xff102030 : 0xfff0e0d0; }, QImage::Format_RGB32),
         PALETTE, 1, 2, 0},
        {"premultiplied source",
         makeImage(
             13, 4, [](int x, int) { return x % 2 ? 0x80402010 : 0xff000000; }, QImage::Format_ARGB32_Premultiplied),
         PALETTE, 1, 2, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const QByteArray png = encodePng(c.image, PngOptions());
        const std::vector<Chunk> chunks = chunksOf(png);
        ASSERT_FALSE(chunks.empty());
        const QByteArray ihdr = chunkData(chunks, "IHDR");
        ASSERT_EQ(ihdr.size(), 13);
        EXPECT_EQ(qFromBigEndian<quint32>(ihdr.constData()), static_cast<quint32>(c.image.width()));
        EXPECT_EQ(qFromBigEndian<quint32>(ihdr.constData() + 4), static_cast<quint32>(c.image.height()));
        EXPECT_EQ(ihdr[8], c.bitDepth);
        EXPECT_EQ(ihdr[9], c.colourType);
        EXPECT_EQ(chunkData(chunks, "PLTE").size(), 3 * c.paletteEntries);
        EXPECT_EQ(hasChunk(chunks, "tRNS"), c.tRNSEntries > 0);
        EXPECT_EQ(chunkData(chunks, "tRNS").size(), c.tRNSEntries);
        // The entries with an alpha come first, so tRNS lists only those.
        for (const char alpha : chunkData(chunks, "tRNS"))
            EXPECT_NE(static_cast<uchar>(alpha), 255);

        const QImage decoded = QImage::fromData(png, "PNG").convertToFormat(QImage::Format_ARGB32);
        EXPECT_EQ(firstDifference(decoded, c.image.convertToFormat(QImage::Format_ARGB32)), "");
        const Testing::ToolResult check = pngcheck(png);
        EXPECT_EQ(check.exitCode, 0) << check.out.toStdString() << check.err.toStdString();
    }
}

TEST(PngWriter, ResolutionAndDescription)
{
    struct Case
    {
        const char* name;
        QString description;
        int dotsPerMeter;
        const char* textChunk; // nullptr: none
        QByteArray textData;   // keyword, its terminator and the rest of the chunk (PNG 11.3.4.3 and 11.3.4.5)
    };
    const Case cases[] = {
        {"no description", QString(), 11811, nullptr, {}},
        // "Größe" and "µm" are Latin-1: stored as single bytes.
        {"Latin-1", QStringLiteral("Barcode Width: 42.00 mm, Gr\u00f6\u00dfe: 5 \u00b5m"), 11811, "tEXt",
         bytes("Description\0Barcode Width: 42.00 mm, Gr\xf6\xdf"
               "e: 5 \xb5m")},
        // Cyrillic, Han and the euro sign are not: UTF-8 in iTXt, uncompressed, no language.
        {"beyond Latin-1", QStringLiteral("\u0428\u0438\u0440\u0438\u043d\u0430: 42 mm, \u5e45 \u20ac"), 3937, "iTXt",
         bytes("Description\0\0\0\0\0") +
             QStringLiteral("\u0428\u0438\u0440\u0438\u043d\u0430: 42 mm, \u5e45 \u20ac").toUtf8()},
    };
    const QImage image = makeImage(40, 10, [](int x, int) { return x < 20 ? 0xff000000 : 0xffffffff; });
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        PngOptions options;
        options.dotsPerMeter = c.dotsPerMeter;
        options.description = c.description;
        const QByteArray png = encodePng(image, options);
        const std::vector<Chunk> chunks = chunksOf(png);

        // pHYs: both axes, unit metre (PNG 11.3.5.3).
        const QByteArray phys = chunkData(chunks, "pHYs");
        ASSERT_EQ(phys.size(), 9);
        EXPECT_EQ(qFromBigEndian<quint32>(phys.constData()), static_cast<quint32>(c.dotsPerMeter));
        EXPECT_EQ(qFromBigEndian<quint32>(phys.constData() + 4), static_cast<quint32>(c.dotsPerMeter));
        EXPECT_EQ(phys[8], 1);

        EXPECT_EQ(hasChunk(chunks, "tEXt") + hasChunk(chunks, "iTXt") + hasChunk(chunks, "zTXt"), c.textChunk ? 1 : 0);
        if (c.textChunk)
        {
            EXPECT_EQ(chunkData(chunks, c.textChunk), c.textData);
        }

        QImage decoded;
        ASSERT_TRUE(decoded.loadFromData(png, "PNG"));
        EXPECT_EQ(decoded.dotsPerMeterX(), c.dotsPerMeter);
        EXPECT_EQ(decoded.dotsPerMeterY(), c.dotsPerMeter);
        EXPECT_EQ(decoded.text("Description"), c.description);
        const Testing::ToolResult check = pngcheck(png);
        EXPECT_EQ(check.exitCode, 0) << check.out.toStdString() << check.err.toStdString();
    }
}

TEST(PngWriter, LargePalettesReadBackExactly)
{
    // Images whose compressed data spans many IDAT chunks and compression steps: runs of repeated rows, rows of
    // noise that hardly compress, and widths that leave part of the last byte of a row unused.
    struct Case
    {
        const char* name;
        int width;
        int height;
        int colours;
    };
    const Case cases[] = {
        {"8-bit noise", 1501, 700, 200},
        {"4-bit bands", 3001, 900, 12},
        {"1-bit stripes", 4003, 500, 2},
        {"2-bit, one column", 1, 2000, 3},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const QImage image = makeImage(c.width, c.height, [&](int x, int y) {
            // Rows repeat in bands of 7, with every fifth band noisy.
            const int band = y / 7;
            const unsigned noise = static_cast<unsigned>(band % 5 == 0 ? (x * 2654435761u) ^ (y * 40503u) : x / 13 + band);
            const unsigned index = noise % static_cast<unsigned>(c.colours);
            return qRgba(static_cast<int>(index * 37 % 256), static_cast<int>(index * 11 % 256), 90,
                         index == 1 ? 128 : 255);
        });
        const QByteArray png = encodePng(image, PngOptions());
        const std::vector<Chunk> chunks = chunksOf(png);
        ASSERT_TRUE(hasChunk(chunks, "PLTE"));
        EXPECT_EQ(chunks.back().type, "IEND");
        QImage decoded;
        ASSERT_TRUE(decoded.loadFromData(png, "png"));
        EXPECT_EQ(firstDifference(decoded.convertToFormat(QImage::Format_ARGB32), image), "");
        const Testing::ToolResult check = pngcheck(png);
        EXPECT_EQ(check.exitCode, 0) << check.out.toStdString() << check.err.toStdString();
    }
}

TEST(PngWriter, FailuresThrowWithLibpngsMessage)
{
    EXPECT_THROW(encodePng(QImage(), PngOptions()), Exception);
    // libpng refuses images wider than its default limit of 1,000,000 pixels (png_check_IHDR in libpng 1.6).
    QImage wide(1000001, 1, QImage::Format_ARGB32);
    wide.fill(0xffffffff);
    try
    {
        encodePng(wide, PngOptions());
        ADD_FAILURE() << "no exception";
    }
    catch (const Exception& e)
    {
        EXPECT_EQ(e.message(), "Can't encode the image as PNG: Invalid IHDR data");
    }
}

TEST(PngWriter, SameFileFromEightThreadsAlongsideFailures)
{
    // Each encoding has its own libpng state and jump buffer: failures on some threads do not disturb the others.
    const QImage image = makeImage(120, 80, [](int x, int y) { return qRgba(x * 2, y * 3, 50, x < 60 ? 255 : 0); });
    QImage wide(1000001, 1, QImage::Format_ARGB32);
    wide.fill(0xffffffff);
    const QByteArray expected = encodePng(image, PngOptions());
    constexpr int THREADS = 8;
    constexpr int ROUNDS = 20;
    std::vector<QByteArray> results(THREADS * ROUNDS);
    std::vector<int> failures(THREADS, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t)
        threads.emplace_back([&, t] {
            for (int r = 0; r < ROUNDS; ++r)
            {
                results[static_cast<size_t>(t * ROUNDS + r)] = encodePng(image, PngOptions());
                try
                {
                    encodePng(wide, PngOptions());
                }
                catch (const Exception&)
                {
                    ++failures[static_cast<size_t>(t)];
                }
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    for (const QByteArray& result : results)
        EXPECT_EQ(result, expected);
    for (int count : failures)
        EXPECT_EQ(count, ROUNDS);
}
