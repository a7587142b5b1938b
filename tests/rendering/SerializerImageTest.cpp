/*
 * Checks the raster output in two stages: the QImage that SerializerImage paints, then the PNG and
 * TIFF bytes that ExportImage makes from it. A page is opened with beginPage and drawn on
 * directly, or a recorded picture goes through drawPicture. Pixels, sizes and resolution are
 * compared with computed figures, while exported files are read back by Qt, tiffinfo, libtiff and
 * zbar. The last test covers the failures, which have to arrive as exceptions.
 */
#include "rendering/SerializerImage.h"

#include "common/Exception.h"
#include "rendering/ExportImage.h"
#include "rendering/Units.h"
#include "tests/rendering/RenderingFixtures.h"
#include "tests/support/Readers.h"

#include <QBuffer>
#include <QImageReader>
#include <gtest/gtest.h>
#include <stdexcept>

using Rendering::mmToPt;

TEST(SerializerImage, PixelSizesAndResolution)
{
    struct Case
    {
        const char* name;
        double widthMm, heightMm, dpi;
        int maxPixels;
        int expectedWidth, expectedHeight, expectedDotsPerMeter;
    };
    const Case cases[] = {
        // 100 / 25.4 x 300 = 1181.1 pixels; int(300 / 0.0254f + 0.5) = 11811 dots per metre.
        {"100 mm at 300 dpi", 100, 50, 300, 16000, 1181, 591, 11811},
        // 23622 pixels shrunk to 16000 (k = 0.67734): 118110 x k = 80000 dots per metre, about 2032 dpi.
        {"200 mm at 3000 dpi", 200, 100, 3000, 16000, 16000, 8000, 80000},
        // 1181 pixels is exactly the limit: not shrunk.
        {"exactly the limit", 100, 100, 300, 1181, 1181, 1181, 11811},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SerializerImage serializer(Testing::rgbBlackOnWhite(), c.dpi, c.maxPixels);
        serializer.setKeywords({"Scale: 100.0%", "Border: No"});
        serializer.beginPage(mmToPt(c.widthMm), mmToPt(c.heightMm));
        const QImage image = serializer.image();
        // Sizes go to the nearest pixel: 1181.1 columns become 1181 and 590.55 rows become 591.
        // When the longer side is shrunk to the limit, the other side and the resolution take the
        // same factor, so the printed size survives: 16000 pixels at 80000 per metre are still 0.2
        // m.
        EXPECT_EQ(image.width(), c.expectedWidth);
        EXPECT_EQ(image.height(), c.expectedHeight);
        EXPECT_EQ(image.dotsPerMeterX(), c.expectedDotsPerMeter);
        EXPECT_EQ(image.format(), QImage::Format_ARGB32);
        // Keywords are kept in the image under the key "hint", one per line; the exported files
        // join them with commas instead.
        EXPECT_EQ(image.text("hint"), "Scale: 100.0%\nBorder: No");
        // Opening a page paints nothing: pixels start as fully transparent zero, and a background
        // appears only through a drawn slot 0 rectangle.
        EXPECT_EQ(image.pixel(0, 0), 0u);
    }
}

TEST(SerializerImage, BarsHaveHardEdgesAndBackgroundCanBeTransparent)
{
    // 10 x 20 mm at 254 dpi: 100 x 200 pixels, the bar covering columns 0 to 49.
    SerializerImage opaque(Testing::rgbBlackOnWhite(), 254, 16000);
    // 254 dpi is exactly 10 pixels per millimetre, so the edges of both rectangles fall between
    // pixels and exact colours can be expected.
    opaque.beginPage(mmToPt(10), mmToPt(20));
    opaque.draw(Testing::barFixture(), 0, 0);
    const QImage image = opaque.image();
    // Row 100 crosses the middle of the bar. With antialiasing or a shifted edge, column 49 or 50
    // would differ from pure black or white.
    for (int x = 0; x < image.width(); ++x)
        EXPECT_EQ(image.pixel(x, 100), x < 50 ? 0xff000000u : 0xffffffffu) << x;

    SerializerImage transparent({QColor(0, 0, 0), QColor(255, 255, 255, 0), {}, {}}, 254, 16000);
    transparent.beginPage(mmToPt(10), mmToPt(20));
    transparent.draw(Testing::barFixture(), 0, 0);
    // Column 75 is covered by the background alone and so stays zero when that has alpha 0; column
    // 25 lies in the bar and must be opaque black.
    EXPECT_EQ(transparent.image().pixel(75, 100), 0u);
    EXPECT_EQ(transparent.image().pixel(25, 100), 0xff000000u);
}

TEST(ExportImage, PngReadBack)
{
    // Read back by Qt's PNG reader: size, physical resolution (pHYs) and the Description text chunk.
    SerializerImage serializer(Testing::rgbBlackOnWhite(), 300, 16000);
    serializer.setKeywords({"Barcode Width: 42.00 mm", "Scale: 100.0%"});
    // The keywords in the file come from this argument, as the TIFF test shows, so the ones set
    // above are handed in again.
    Rendering::drawPicture(serializer, Testing::recordQr("PNG"), serializer.keywords());
    const QByteArray bytes = Rendering::ExportImage(serializer, Rendering::Png);
    QImage image;
    ASSERT_TRUE(image.loadFromData(bytes, "PNG"));
    EXPECT_EQ(image.size(), serializer.image().size());
    // 300 / 0.0254 = 11811.02; PNG stores whole pixels per metre, so the value comes back
    // unchanged.
    EXPECT_EQ(image.dotsPerMeterX(), 11811);
    EXPECT_EQ(image.text("Description"), "Barcode Width: 42.00 mm, Scale: 100.0%");
    EXPECT_EQ(Testing::zbarDecode(image), QStringList{"PNG"});
}

TEST(ExportImage, TiffReadBack)
{
    struct Case
    {
        const char* name;
        int kind;
        // Each entry has to occur somewhere in tiffinfo's output, so the wording is that tool's,
        // not ours.
        QStringList expectedInfo;
    };
    // Judged by tiffinfo (libtiff-tools).
    const Case cases[] = {
        {"full colour",
         Rendering::FullColorTiff,
         {"Bits/Sample: 8", "Samples/Pixel: 4", "Extra Samples: 1<unassoc-alpha>", "Compression Scheme: LZW",
          "Resolution: 300, 300 pixels/inch", "ImageDescription: Scale: 100.0%, Border: No"}},
        {"monochrome",
         Rendering::MonochromeTiff,
         {"Bits/Sample: 1", "Samples/Pixel: 1", "Photometric Interpretation: min-is-black", "Compression Scheme: LZW",
          "Resolution: 300, 300 pixels/inch", "ImageDescription: Scale: 100.0%, Border: No"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SerializerImage serializer(Testing::rgbBlackOnWhite(), 300, 16000);
        Rendering::drawPicture(serializer, Testing::recordQr("TIFF"), {"Scale: 100.0%", "Border: No"});
        const QByteArray bytes = Rendering::ExportImage(serializer, c.kind);
        const QString path = Testing::writeScratch(bytes, "tif");
        const Testing::ToolResult info = Testing::runTool("tiffinfo", {path});
        EXPECT_EQ(info.exitCode, 0);
        // libtiff reports doubtful tags as warnings on standard error while tiffinfo can still
        // exit with 0, so the exit code alone would not catch them.
        EXPECT_TRUE(info.err.isEmpty()) << info.err.toStdString();
        for (const QString& line : c.expectedInfo)
            EXPECT_TRUE(info.out.contains(line.toUtf8())) << line.toStdString() << "\n" << info.out.toStdString();
        const QImage image = Testing::readTiff(path);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), serializer.image().size());
        EXPECT_EQ(Testing::zbarDecode(image.convertToFormat(QImage::Format_RGB32)), QStringList{"TIFF"});
    }
}

TEST(ExportImage, NoKeywordsNoDescription)
{
    SerializerImage serializer(Testing::rgbBlackOnWhite(), 72, 16000);
    // No keywords are set here. The page is 10 x 10 points, which at 72 dpi is 10 x 10 pixels.
    // Both formats must leave the description out rather than write an empty one.
    serializer.beginPage(10, 10);
    QImage png;
    ASSERT_TRUE(png.loadFromData(Rendering::ExportImage(serializer, Rendering::Png), "PNG"));
    EXPECT_FALSE(png.textKeys().contains("Description"));
    const Testing::ToolResult info = Testing::runTool(
        "tiffinfo", {Testing::writeScratch(Rendering::ExportImage(serializer, Rendering::FullColorTiff), "tif")});
    EXPECT_FALSE(info.out.contains("ImageDescription"));
}

TEST(ExportImage, FailuresThrowInsteadOfReturningNothing)
{
    SerializerImage empty(Testing::rgbBlackOnWhite(), 300, 16000);
    // 0.1 points at 300 dpi is 0.42 of a pixel, which rounds to 0 and gives a null image.
    // beginPage accepts this silently; the error is raised on export, for each of the three kinds.
    empty.beginPage(0.1, 0.1);
    EXPECT_TRUE(empty.image().isNull());
    for (int kind : {Rendering::Png, Rendering::FullColorTiff, Rendering::MonochromeTiff})
    {
        SCOPED_TRACE(kind);
        EXPECT_THROW(Rendering::ExportImage(empty, kind), Exception);
    }
    SerializerImage fine(Testing::rgbBlackOnWhite(), 72, 16000);
    fine.beginPage(10, 10);
    try
    {
        // This page is a valid one, so the unknown kind is the sole reason to fail. It is reported
        // as std::invalid_argument; an exception of another type would pass the handler below and
        // fail the test.
        Rendering::ExportImage(fine, 3);
        FAIL() << "no exception";
    }
    catch (const std::invalid_argument& e)
    {
        EXPECT_STREQ(e.what(), "ExportImage() error: unsupported image format");
    }
}
