/*
 * Checks printing through SerializerPrinter without a device, by letting QPrinter write a PDF
 * file. The tests open a page and draw, or pass a recorded picture to drawPicture, then have
 * Ghostscript measure or render the result. Size, position and readability are covered, and so is
 * the error for an output file that cannot be created.
 */
#include "rendering/SerializerPrinter.h"

#include "common/Exception.h"
#include "rendering/Units.h"
#include "tests/rendering/RenderingFixtures.h"
#include "tests/support/Readers.h"

#include <QPrinter>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace
{

/// A printer that writes a PDF file, page area equal to the paper.
void setUpPdfPrinter(QPrinter& printer, const QString& path)
{
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    // Puts the origin at the corner of the paper instead of inside the printer's margins; the
    // position test expects ink starting at 0.
    printer.setFullPage(true);
    printer.setPageSize(QPageSize(QPageSize::A4));
}

} // namespace

TEST(SerializerPrinter, TrueSizeAtTheTopLeft)
{
    // A 50 x 20 mm bar printed at two resolutions: Ghostscript's bbox device measures the ink in points.
    for (int resolution : {300, 1200})
    {
        SCOPED_TRACE(resolution);
        DrawCommandList list;
        Rendering::appendRectCommands(list, 1, 0, Rendering::mmToPt(20), Rendering::mmToPt(50), Rendering::mmToPt(20));
        const QString path = Testing::writeScratch({}, "pdf");
        QPrinter printer(QPrinter::HighResolution);
        printer.setResolution(resolution);
        setUpPdfPrinter(printer, path);
        SerializerPrinter serializer(Testing::cmykBlackOnWhite(), &printer);
        serializer.beginPage(Rendering::mmToPt(50), Rendering::mmToPt(20));
        serializer.draw(list, 0, 0);
        // Printer and serializer still exist while Ghostscript reads the file, so draw() has to
        // have finished the job by now. The bbox device reports on standard error, which is why
        // err is searched below.
        const Testing::ToolResult bbox =
            Testing::runTool("gs", {"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=bbox", path});
        const QRegularExpressionMatch m =
            QRegularExpression("%%HiResBoundingBox: ([-\\d.]+) ([-\\d.]+) ([-\\d.]+) ([-\\d.]+)").match(bbox.err);
        ASSERT_TRUE(m.hasMatch()) << bbox.err.toStdString();
        // Qt sets A4 as 595 x 842 points.
        const double a4Height = 842;
        // The captures are left, bottom, right and top, with y pointing up from the bottom of the
        // sheet. The bar must span 0 to 141.73 across and 785.31 to 842 upwards. Half a point
        // leaves room for one dot at 300 dpi, which is 0.24 points.
        EXPECT_NEAR(m.captured(1).toDouble(), 0, 0.5);
        EXPECT_NEAR(m.captured(3).toDouble(), Rendering::mmToPt(50), 0.5);
        EXPECT_NEAR(m.captured(4).toDouble(), a4Height, 0.5);
        EXPECT_NEAR(m.captured(2).toDouble(), a4Height - Rendering::mmToPt(20), 0.5);
    }
}

TEST(SerializerPrinter, QrCodePrintsAndDecodes)
{
    const QString path = Testing::writeScratch({}, "pdf");
    QPrinter printer(QPrinter::HighResolution);
    setUpPdfPrinter(printer, path);
    // The background has alpha 0, so the white around the modules has to come from the paper.
    SerializerPrinter serializer({QColor::fromCmykF(0, 0, 0, 1), QColor::fromCmykF(0, 0, 0, 0, 0), {}, {}}, &printer);
    Rendering::drawPicture(serializer, Testing::recordQr("Printed"), {});
    const QImage image = Testing::ghostscriptRender(path, 200, false);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(Testing::zbarDecode(image), QStringList{"Printed"});
}

TEST(SerializerPrinter, AJobThatCannotStartIsAnError)
{
    QPrinter printer;
    setUpPdfPrinter(printer, "/nonexistent-folder/out.pdf");
    SerializerPrinter serializer(Testing::cmykBlackOnWhite(), &printer);
    serializer.beginPage(10, 10);
    // beginPage stays outside the expectation: the job starts on drawing, and the missing folder
    // is noticed there.
    EXPECT_THROW(serializer.draw(Testing::barFixture(), 0, 0), Exception);
}
