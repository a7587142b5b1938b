/*
 * Exports documents in each supported format and reads the results back with readers outside the
 * writers: libtiff, Qt's PNG loader, pdfinfo, qpdf, Ghostscript and a barcode decoder. A typical
 * test takes a new document, changes a few elements, calls an entry point of Rendering with the
 * shared test factory, and then compares bytes, text or single pixels. The fixture prepares
 * document rendering before each test. Two pixels recur as probes on the QR code: (2, 2) for the
 * background and (30, 30) for the ink. Both depend on the new document's margins and default
 * resolution, so a change to those defaults moves what the probes hit.
 */
#include "rendering/Export.h"

#include "common/Exception.h"
#include "model/elements/Color.h"
#include "model/elements/Generator2D.h"
#include "model/elements/Marks.h"
#include "model/elements/Notes.h"
#include "model/elements/StringProperty.h"
#include "rendering/NumberFormat.h"
#include "rendering/Units.h"
#include "tests/rendering/RenderingFixtures.h"
#include "tests/support/Readers.h"

#include <QPrinter>
#include <functional>
#include <gtest/gtest.h>
#include <tiffio.h>

using Testing::newDocument;
using Testing::testFactory;

namespace
{

class Export : public ::testing::Test
{
protected:
    // googletest makes a new fixture object for each test, so this runs once per test and has to
    // bear being repeated within one process.
    void SetUp() override { Testing::prepareDocumentRendering(); }
};

/// Bits per sample and horizontal resolution of a TIFF file, read with libtiff.
struct TiffFacts
{
    // Both values stay zero if the file cannot be opened. No caller expects zero, so a failed open
    // shows up as a mismatch there.
    int bitsPerSample = 0;
    float xResolution = 0;
};
// TIFFOpen takes a path and not a buffer, so the bytes go through a scratch file first.
TiffFacts tiffFacts(const QByteArray& bytes)
{
    TiffFacts facts;
    // The temporary QByteArray behind constData() lives until the end of this full expression,
    // long enough for the call.
    TIFF* tiff = TIFFOpen(Testing::writeScratch(bytes, "tif").toLocal8Bit().constData(), "r");
    if (!tiff)
        return facts;
    // TIFFGetField is variadic and writes through a pointer of the tag's own type, which is 16
    // bits here. Passing the address of the int member would fill only part of it, hence the
    // detour. The resolution tag is a float and can go straight into its member.
    uint16_t bits = 0;
    TIFFGetField(tiff, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetField(tiff, TIFFTAG_XRESOLUTION, &facts.xResolution);
    facts.bitsPerSample = bits;
    TIFFClose(tiff);
    return facts;
}

// Bytes that cannot be decoded give a null image.
QImage pngImage(const QByteArray& bytes)
{
    return QImage::fromData(bytes, "PNG");
}

} // namespace

TEST_F(Export, FormatIsTheSuffixInAnyLetterCase)
{
    const auto model = newDocument("qr-code");
    struct Case
    {
        const char* name;
        const char* format;
        const char* sameAs;
    };
    // The suffixes tif and tiff name two different formats, so ignoring letter case must not blur
    // the number of f's.
    const Case cases[] = {
        {"upper-case PNG", "PNG", "png"},
        {"Tif is the monochrome TIFF", "Tif", "tif"},
        {"TIFF is the full-colour TIFF", "TIFF", "tiff"},
        {"Eps", "Eps", "eps"},
        {"SVG", "SVG", "svg"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Whole outputs are compared, so exports must also be repeatable: anything that differs
        // between two runs, such as a time stamp, would fail here.
        EXPECT_EQ(Rendering::exportBarcode(*model, testFactory(), c.format),
                  Rendering::exportBarcode(*model, testFactory(), c.sameAs));
    }
    // Equal bytes alone would not show that tif and tiff lead to different results. The sample
    // depth does: 1 bit for monochrome, 8 bits for full colour.
    EXPECT_EQ(tiffFacts(Rendering::exportBarcode(*model, testFactory(), "Tif")).bitsPerSample, 1);
    EXPECT_EQ(tiffFacts(Rendering::exportBarcode(*model, testFactory(), "TIFF")).bitsPerSample, 8);
    // PDF files differ only in nothing: no date is written.
    EXPECT_EQ(Rendering::exportBarcode(*model, testFactory(), "Pdf"),
              Rendering::exportBarcode(*model, testFactory(), "pdf"));
}

TEST_F(Export, UnknownFormatsAreRefusedWithTheirUpperCaseName)
{
    const auto model = newDocument("qr-code");
    struct Case
    {
        const char* format;
        const char* message;
    };
    // The text is only turned to upper case and not tidied: a leading dot stays and makes ".png"
    // unknown, and an empty format leaves a message that begins with the space.
    const Case cases[] = {
        {"jpg", "JPG format is not supported"},
        {"bmp", "BMP format is not supported"},
        {".png", ".PNG format is not supported"},
        {"", " format is not supported"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.format);
        // EXPECT_THROW would check only the type. The explicit catch gives access to the message
        // as well.
        try
        {
            Rendering::exportBarcode(*model, testFactory(), c.format);
            // Reached only when the export returned normally. The failure is not fatal, so the
            // remaining formats are still tried.
            ADD_FAILURE() << "no exception";
        }
        catch (const Exception& e)
        {
            EXPECT_EQ(e.message(), c.message);
        }
    }
}

TEST_F(Export, FiltersListTheSixFormats)
{
    // Each entry is a label followed by its suffix. List equality includes the order, so
    // reordering the filters fails too.
    const QList<QStringList> expected{{"EPS file", "eps"},
                                      {"PDF file", "pdf"},
                                      {"SVG file", "svg"},
                                      {"PNG file", "png"},
                                      {"Full-color TIFF file", "tiff"},
                                      {"Monochrome TIFF file", "tif"}};
    EXPECT_EQ(Rendering::exportFilters(), expected);
}

TEST_F(Export, MonochromeKeepsTheLightAndDarkSenseOfTheBackground)
{
    struct Case
    {
        const char* name;
        double r, g, b, a;
        bool whiteOnBlack;
    };
    // The rows enclose both thresholds. Lightness 0.4 is dark, while yellow with (1 + 0) / 2 = 0.5
    // is already light; alpha 0.4 counts as see-through and 0.5 as opaque. A background that is
    // not opaque gives black on white whatever its colour.
    const Case cases[] = {
        {"opaque black", 0, 0, 0, 1, true},
        // HSL lightness (max + min) / 2 = 0.4.
        {"opaque dark blue", 0, 0, 0.8, 1, true},
        {"opaque light grey, lightness 0.6", 0.6, 0.6, 0.6, 1, false},
        {"black at alpha 0.4 is not opaque", 0, 0, 0, 0.4, false},
        {"black at alpha 0.5 counts as opaque", 0, 0, 0, 0.5, true},
        {"opaque yellow", 1, 1, 0, 1, false},
        {"white", 1, 1, 1, 1, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto model = newDocument("qr-code");
        // Red is neither black nor white, so a front colour passed through unchanged would be
        // noticed.
        model->get_colorFront()->setRgb(1, 0, 0, 1);
        model->get_colorBack()->setRgb(c.r, c.g, c.b, c.a);
        const SerializerColors colors = Rendering::monochromeColors(*model);
        // Ground and ink are opposites in both cases; if only one of them were switched, the
        // symbol would vanish.
        const QColor ground = c.whiteOnBlack ? QColor(0, 0, 0) : QColor(255, 255, 255);
        const QColor ink = c.whiteOnBlack ? QColor(255, 255, 255) : QColor(0, 0, 0);
        EXPECT_EQ(colors.back, ground);
        EXPECT_EQ(colors.front, ink);
        // The file itself: the corner is background, the QR finder pattern's outer ring (2 mm margin plus a
        // quarter module at 300 dpi) is ink.
        const QImage image =
            Testing::readTiff(Testing::writeScratch(Rendering::exportBarcode(*model, testFactory(), "tif"), "tif"));
        // Stops the whole test, because the pixel reads below need a valid image.
        ASSERT_FALSE(image.isNull());
        // At 300 dpi the 2 mm margin is 2 / 25.4 * 300 = 23.6 pixels wide, so (2, 2) lies inside
        // it and (30, 30) about six pixels beyond it.
        EXPECT_EQ(image.pixel(2, 2), ground.rgb());
        EXPECT_EQ(image.pixel(30, 30), ink.rgb());
    }
}

TEST_F(Export, WritersGetTheColoursOfTheColourElements)
{
    const auto model = newDocument("qr-code");
    // In 16 bits, 0.2 and 0.4 are exact (13107 and 26214 of 65535), while 0.3 becomes 19661 /
    // 65535 and prints as 0.30001.
    model->get_colorFront()->setCmyk(0.1, 0.2, 0.3, 0.4, 1);
    // Both elements get the same spot name with different colours. EPS has to keep them apart and
    // calls the second one "Gold 1"; PDF may repeat the name, since each separation carries its
    // own CMYK values.
    model->get_colorFront()->set_spot("Gold", true);
    model->get_colorBack()->setRgb(1, 1, 0.5, 1);
    model->get_colorBack()->set_spot("Gold", true);
    // The expected values come from the model's own conversions. What is tested is that the
    // writers pass them on, not how exact the conversion is.
    const QColor frontCmyk = model->get_colorFront()->cmykColor();
    const QColor backCmyk = model->get_colorBack()->cmykColor();
    const QColor frontRgb = model->get_colorFront()->rgbColor();
    // Uses the number format of the writers, because the result is searched for as text and 0.5
    // would not match 0.50000.
    const auto cmykText = [](const QColor& c) {
        return QStringLiteral("%1 %2 %3 %4")
            .arg(Rendering::formatNumber(c.cyanF()), Rendering::formatNumber(c.magentaF()),
                 Rendering::formatNumber(c.yellowF()), Rendering::formatNumber(c.blackF()));
    };
    // The back colour given as RGB reaches EPS and PDF through the colour-managed conversion, the front colour
    // given as CMYK reaches SVG and PNG the same way; spot names travel with the CMYK colours.
    const QString eps = QString::fromUtf8(Rendering::exportBarcode(*model, testFactory(), "eps"));
    // 0.1 is stored in 16 bits as 6554 / 65535 and written 0.10001.
    EXPECT_TRUE(eps.contains("%%DocumentCustomColors: (Gold)\n%%+ (Gold 1)\n%%CMYKCustomColor: 0.10001 0.20000 "
                             "0.30001 0.40000 (Gold)\n%%+ " +
                             cmykText(backCmyk) + " (Gold 1)\n"))
        << eps.left(600).toStdString();

    const QByteArray pdf = Rendering::exportBarcode(*model, testFactory(), "pdf");
    // C0 is the colour at tint 0, no ink at all, and C1 the colour at full tint, so the spot's
    // CMYK values belong in C1.
    for (const QColor& c : {frontCmyk, backCmyk})
        EXPECT_TRUE(pdf.contains("/Separation/Gold/DeviceCMYK<</C0[0.0 0.0 0.0 0.0]/C1[" + cmykText(c).toUtf8() + "]"));

    const QByteArray svg = Rendering::exportBarcode(*model, testFactory(), "svg");
    // The blue part 0.5 becomes 0.5 * 255 = 127.5, rounded to 128, which is 80 in hexadecimal.
    EXPECT_TRUE(svg.contains("<path fill=\"#ffff80\" d=\"")) << svg.left(800).toStdString();
    EXPECT_TRUE(svg.contains("<path fill=\"" + frontRgb.name().toUtf8() + "\" d=\""));

    const QImage png = pngImage(Rendering::exportBarcode(*model, testFactory(), "png"));
    // qRgb sets alpha to 255, so this also requires an opaque background.
    EXPECT_EQ(png.pixel(2, 2), qRgb(255, 255, 128));
    EXPECT_EQ(png.pixel(30, 30), frontRgb.rgb());
}

TEST_F(Export, KeywordsAreTheInformationList)
{
    const auto model = newDocument("qr-code");
    // Umlauts test the text encoding, and parentheses test the escaping, as they delimit literal
    // strings in PDF.
    model->get_notes()->set_customer("Müller (Köln)", true);
    const QString expected = "Barcode Width: 42.00 mm, Barcode Height: 42.00 mm, Total Width: 46.00 mm, "
                             "Total Height: 46.00 mm, Scale: 100.0%, Customer: Müller (Köln), Border: No";
    // The PDF's Info dictionary, read back by pdfinfo (poppler) and checked by qpdf.
    const QString pdf = Testing::writeScratch(Rendering::exportBarcode(*model, testFactory(), "pdf"), "pdf");
    // pdfinfo is told to answer in UTF-8 because fromUtf8 reads its output.
    const QString info = QString::fromUtf8(Testing::runTool("pdfinfo", {"-enc", "UTF-8", pdf}).out);
    // Stays empty if pdfinfo prints no such line, which then fails the comparison. The 9 below is
    // the length of "Keywords:", and trimming removes the padding after it.
    QString keywords;
    for (const QString& line : info.split('\n'))
        if (line.startsWith("Keywords:"))
            keywords = line.mid(9).trimmed();
    EXPECT_EQ(keywords, expected) << info.toStdString();
    EXPECT_EQ(Testing::runTool("qpdf", {"--check", pdf}).exitCode, 0);
    // The PNG's Description text.
    EXPECT_EQ(pngImage(Rendering::exportBarcode(*model, testFactory(), "png")).text("Description"), expected);
}

TEST_F(Export, TransparentBackground)
{
    const auto model = newDocument("qr-code");
    model->get_colorBack()->setRgb(1, 1, 1, 0);
    const QImage png = pngImage(Rendering::exportBarcode(*model, testFactory(), "png"));
    // Only alpha is compared, since the colour of a fully transparent pixel is not visible.
    EXPECT_EQ(qAlpha(png.pixel(2, 2)), 0);
    EXPECT_EQ(png.pixel(30, 30), model->get_colorFront()->rgbColor().rgb());
    // EPS: the first colour operator is the front colour's (process black).
    const QString eps = QString::fromUtf8(Rendering::exportBarcode(*model, testFactory(), "eps"));
    EXPECT_TRUE(eps.contains("setpagedevice\n0 0 0 1 setcmykcolor\nnewpath ")) << eps.left(600).toStdString();
}

TEST_F(Export, RasterResolutionAndScaleOfTheDocument)
{
    struct Case
    {
        const char* name;
        double dpi;
        double scale;
        int dotsPerMeter;
        const char* scaleRow;
    };
    // The second row rounds up: 150 / 0.0254 = 5905.5, plus 0.5 and cut off gives 5906.
    const Case cases[] = {
        // int(600 / 0.0254f + 0.5) = 23622 dots per metre.
        {"600 dpi", 600, 1, 23622, "Scale: 100.0%"},
        {"150 dpi at scale 1.5", 150, 1.5, 5906, "Scale: 150.0%"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto model = newDocument("ean-13");
        model->set_dpi(c.dpi, true);
        model->set_scale(c.scale, true);
        // Asked for after the scale is set, so the expected width includes it.
        const QSizeF total = Rendering::barcodeSize(*model, testFactory());
        const QImage png = pngImage(Rendering::exportBarcode(*model, testFactory(), "png"));
        // Millimetres become points, then pixels rounded to the nearest whole one. A side of 46 mm
        // at 600 dpi would be 1086.6 pixels and give 1087.
        EXPECT_EQ(png.width(), int(Rendering::mmToPt(total.width()) * c.dpi / 72 + 0.5));
        EXPECT_EQ(png.dotsPerMeterX(), c.dotsPerMeter);
        EXPECT_TRUE(png.text("Description").contains(c.scaleRow)) << png.text("Description").toStdString();
        // TIFF keeps the dpi value as a float, so unlike the PNG's whole dots per metre it comes
        // back without a change of unit.
        EXPECT_FLOAT_EQ(tiffFacts(Rendering::exportBarcode(*model, testFactory(), "tiff")).xResolution, c.dpi);
    }
}

TEST_F(Export, PageSizeOfEveryExportIsTheBarcodeSize)
{
    const auto model = newDocument("code-128");
    // Crop marks make the total much larger than the symbol, so a writer that used the symbol's
    // size for its page would fail.
    model->get_marks()->set_cropMarks(true, true);
    const QSizeF total = Rendering::barcodeSize(*model, testFactory());
    const Rendering::BarcodeSizes sizes = Rendering::barcodeSizes(*model, testFactory());
    EXPECT_EQ(sizes.total, total);
    // Crop marks lie 1 mm + 20 mm outside the 2 mm margins on every side.
    EXPECT_NEAR(total.width(), sizes.barcode.width() + 2 * (2 + 1 + 20), 1e-9);
    const QString eps = QString::fromUtf8(Rendering::exportBarcode(*model, testFactory(), "eps"));
    EXPECT_TRUE(eps.contains(QStringLiteral("%%HiResBoundingBox: 0 0 %1 %2\n")
                                 .arg(Rendering::formatNumber(Rendering::mmToPt(total.width())),
                                      Rendering::formatNumber(Rendering::mmToPt(total.height())))));
    // SVG states the width in centimetres, and one point is 2.54 / 72 = 0.0352778 cm. The match is
    // textual, so a factor with more digits could alter the last printed one.
    const QString svg = QString::fromUtf8(Rendering::exportBarcode(*model, testFactory(), "svg"));
    EXPECT_TRUE(svg.contains(QStringLiteral("width=\"%1cm\"").arg(Rendering::mmToPt(total.width()) * 0.0352778)));
}

TEST_F(Export, PreviewIsBoundedAndCarriesTheInformationList)
{
    // No customer is set here, so the hint has no such row. Its rows are separated by line breaks,
    // where the exported keywords use commas.
    const auto model = newDocument("qr-code");
    const QImage preview = Rendering::renderPreview(*model, 100, testFactory());
    EXPECT_EQ(preview.format(), QImage::Format_ARGB32);
    // The limit applies to the longer side.
    EXPECT_EQ(std::max(preview.width(), preview.height()), 100);
    // The QR Code's 42 mm symbol with 2 mm margins on every side.
    EXPECT_EQ(preview.text("hint"), "Barcode Width: 42.00 mm\nBarcode Height: 42.00 mm\nTotal Width: 46.00 mm\n"
                                    "Total Height: 46.00 mm\nScale: 100.0%\nBorder: No");
    const QImage large = Rendering::renderPreview(*model, 2048, testFactory());
    // 46 mm at 300 dpi = 543.3 pixels: below the limit, not scaled.
    EXPECT_EQ(large.width(), 543);
    EXPECT_EQ(Testing::zbarDecode(large), QStringList{"Sample Text"});
}

TEST_F(Export, PrintsOnePageAndRefusesAPrinterWithoutJob)
{
    const auto model = newDocument("qr-code");
    ASSERT_TRUE(model->get_mainTextMultiline());
    model->get_mainTextMultiline()->set_text("Printed through the entry point", true);
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setFullPage(true);
    const QString path = Testing::scratchDir() + "/printed.pdf";
    printer.setOutputFileName(path);
    // The printer object is still alive when the file is read below, so the job has to be finished
    // by the time this call returns.
    Rendering::printBarcode(*model, testFactory(), printer);
    const QImage page = Testing::ghostscriptRender(path, 200, false);
    ASSERT_FALSE(page.isNull());
    EXPECT_EQ(Testing::zbarDecode(page), QStringList{"Printed through the entry point"});

    // The folder does not exist, so no print job can start, and the call must report that by
    // throwing.
    QPrinter broken;
    broken.setOutputFormat(QPrinter::PdfFormat);
    broken.setOutputFileName("/nonexistent-folder/printed.pdf");
    EXPECT_THROW(Rendering::printBarcode(*model, testFactory(), broken), Exception);
}

TEST_F(Export, FailuresAreExceptionsNeverEmptyBytes)
{
    struct Case
    {
        const char* name;
        const char* symbology;
        // Returns void because the ASSERT macros used inside need a function without a result.
        std::function<void(Model::Main&)> setUp;
        const char* format;
    };
    const Case cases[] = {
        // 1 mm wide at 5 dpi rounds to no pixel: there is nothing to encode.
        {"raster of no pixels", "pharmacode",
         [](Model::Main& m) {
             // Margins are switched off below so that they add nothing to the width: 1 mm at 5 dpi
             // is 0.2 pixels, which rounds to 0.
             m.set_dpi(5, true);
             m.set_scale(0.1, true);
             m.get_marks()->set_margins(false, true);
         },
         "png"},
        {"monochrome TIFF of no pixels", "pharmacode",
         [](Model::Main& m) {
             m.set_dpi(5, true);
             m.set_scale(0.1, true);
             m.get_marks()->set_margins(false, true);
         },
         "tif"},
        // A 1000 mm symbol at scale 10 is far above the 14400 points (5080 mm) a PDF page side may have.
        {"PDF page too large", "qr-code",
         [](Model::Main& m) {
             // Leaves only this lambda, not the test, so the export below would still run with the
             // document unchanged.
             ASSERT_TRUE(m.get_generator2D());
             m.get_generator2D()->set_symbolWidth(1000, true);
             m.set_scale(10, true);
         },
         "pdf"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto model = newDocument(c.symbology);
        c.setUp(*model);
        EXPECT_THROW(Rendering::exportBarcode(*model, testFactory(), c.format), Exception);
    }
}
