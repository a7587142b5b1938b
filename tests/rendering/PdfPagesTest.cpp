// Multi-page PDF sheets: refused page lists, placement in the sheet's y-up space, shared colours, pages of their own.
#include "rendering/PdfPages.h"

#include "common/Exception.h"
#include "model/Main.h"
#include "model/elements/Color.h"
#include "tests/rendering/RenderingFixtures.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace
{

using Rendering::Page;
using Rendering::PagePlacement;

std::shared_ptr<Model::Main> qr()
{
    return Testing::newDocument(QStringLiteral("qr-code"));
}

// The page contents of a PDF, decompressed by qpdf (its QDF form), in page order.
QStringList pageContents(const QByteArray& pdf)
{
    const QString in = Testing::writeScratch(pdf, "pdf");
    const QString out = in + ".qdf.pdf";
    EXPECT_EQ(Testing::runTool("qpdf", {"--qdf", "--object-streams=disable", in, out}).exitCode, 0);
    QFile file(out);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(file.readAll());
    QStringList contents;
    const QRegularExpression stream(QStringLiteral("%% Contents for page \\d+\\n.*?stream\\n(.*?)endstream"),
                                    QRegularExpression::DotMatchesEverythingOption);
    auto it = stream.globalMatch(text);
    while (it.hasNext())
        contents.append(it.next().captured(1));
    return contents;
}

QString exceptionMessage(const QList<Page>& pages)
{
    try
    {
        Rendering::exportPdfPages(pages, Testing::testFactory());
    }
    catch (const Exception& e)
    {
        return e.message();
    }
    return QStringLiteral("no exception");
}

TEST(PdfPages, RefusedPageLists)
{
    struct Case
    {
        const char* name;
        QList<Page> pages;
        const char* expected;
    };
    const auto doc = qr();
    // PDF page sides: 3 to 14400 points (ISO 32000-1 Annex C.2), 1.06 to 5080 mm.
    const Case cases[] = {
        {"no pages", {}, "List of pages is empty"},
        {"first page empty",
         {Page{QSizeF(210, 297), {}}, Page{QSizeF(210, 297), {{doc, 0, 0}}}},
         "The first page has no barcodes"},
        {"sheet wider than a PDF page",
         {Page{QSizeF(6000, 297), {{doc, 0, 0}}}},
         "Sheet size 6000 x 297 mm is outside the PDF page limits (1.06 to 5080 mm per side)"},
        {"a later sheet too small",
         {Page{QSizeF(210, 297), {{doc, 0, 0}}}, Page{QSizeF(210, 1), {}}},
         "Sheet size 210 x 1 mm is outside the PDF page limits (1.06 to 5080 mm per side)"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(exceptionMessage(c.pages), c.expected);
    }
    EXPECT_NO_THROW(Rendering::checkPdfPageSize(QSizeF(5080, 5080)));
}

TEST(PdfPages, PlacementsSharedColoursAndPagesOfTheirOwn)
{
    const auto black = qr();
    const auto red = qr();
    red->get_colorFront()->setAsCmyk(QColor::fromCmykF(0, 1, 1, 0));
    // Two sheets, the second with two barcodes, and an empty third sheet.
    const QList<Page> pages{
        Page{QSizeF(210, 210), {{black, 20, 20}}},
        Page{QSizeF(100, 150), {{red, 0, 0}, {black, 50, 75}}},
        Page{QSizeF(100, 100), {}},
    };
    const QByteArray pdf = Rendering::exportPdfPages(pages, Testing::testFactory());
    const Testing::ToolResult check = Testing::runTool("qpdf", {"--check", Testing::writeScratch(pdf, "pdf")});
    EXPECT_EQ(check.exitCode, 0) << check.out.toStdString();

    const QStringList contents = pageContents(pdf);
    ASSERT_EQ(contents.size(), 3);
    // The first figure is the background's top-left corner: (20 mm, 210 - 20 mm) = (56.69291, 538.58268) pt.
    const QStringList first = contents[0].split('\n');
    ASSERT_GE(first.size(), 3);
    EXPECT_EQ(first[0], "1 w");
    EXPECT_EQ(first[1], "0 0 0 0 k");
    EXPECT_TRUE(
        contents[0].contains(QRegularExpression("^56.69\\d* 538.58\\d* m$", QRegularExpression::MultilineOption)))
        << contents[0].left(300).toStdString();
    // Second sheet, 150 mm high: the first barcode's top-left corner at its top-left (0, 425.19685) pt; every page
    // writes its own first colour; the red barcode is drawn with the first barcode's black.
    EXPECT_TRUE(contents[1].startsWith("1 w\n0 0 0 0 k\n"));
    EXPECT_TRUE(contents[1].contains(QRegularExpression("^0 425.19\\d* m$", QRegularExpression::MultilineOption)));
    EXPECT_TRUE(contents[1].contains("0 0 0 1 k"));
    EXPECT_FALSE(contents[1].contains("0 1 1 0 k"));
    // (50 mm, 150 - 75 mm) = (141.73228, 212.59843) pt.
    EXPECT_TRUE(
        contents[1].contains(QRegularExpression("^141.73\\d* 212.59\\d* m$", QRegularExpression::MultilineOption)));
    EXPECT_EQ(contents[2].trimmed(), "1 w");
}

} // namespace
