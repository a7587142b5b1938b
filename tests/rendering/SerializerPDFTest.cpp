/*
 * Checks the PDF files of SerializerPDF by searching their bytes and by asking other programs. The
 * helper pdf() writes the same drawing on one or more pages, uncompressed unless told otherwise,
 * so that colour operators can be found as plain text. qpdf judges the structure, pdfinfo reads
 * the metadata back, and the last test renders a compressed file with Ghostscript and decodes it.
 * Errors of the underlying library are expected as Exception with its codes in the message.
 */
#include "rendering/SerializerPDF.h"

#include "common/Exception.h"
#include "rendering/Units.h"
#include "tests/rendering/RenderingFixtures.h"
#include "tests/support/Readers.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace
{

// Keywords are set before the first page, and save() ends the document after the last. The 10 x 20
// mm page matches barFixture, so the background fills it exactly.
QByteArray pdf(const SerializerColors& colors, const DrawCommandList& list, const QStringList& keywords = {},
               int pages = 1, bool compress = false)
{
    SerializerPDF serializer(colors, compress);
    serializer.setKeywords(keywords);
    for (int i = 0; i < pages; ++i)
    {
        serializer.beginPage(Rendering::mmToPt(10), Rendering::mmToPt(20));
        serializer.draw(list, 0, 0);
    }
    return serializer.save();
}

// qpdf returns 0 only when it finds neither errors nor warnings, so a damaged file it could repair
// also fails.
Testing::ToolResult qpdfCheck(const QByteArray& bytes)
{
    return Testing::runTool("qpdf", {"--check", Testing::writeScratch(bytes, "pdf")});
}

QString pdfinfoField(const QByteArray& bytes, const QString& field)
{
    const QString out = QString::fromUtf8(Testing::runTool("pdfinfo", {Testing::writeScratch(bytes, "pdf")}).out);
    // pdfinfo prints one "Name:   value" line per field; the multiline option lets ^ and $ match
    // at each of them, so "Pages:   2" yields "2". The field goes into the pattern unescaped and
    // must be a plain word. A field that is not printed gives an empty string.
    const QRegularExpression re("^" + field + ":\\s*(.*)$", QRegularExpression::MultilineOption);
    return re.match(out).captured(1);
}

} // namespace

TEST(SerializerPDF, StructureAndColourOperators)
{
    struct Case
    {
        const char* name;
        SerializerColors colors;
        QStringList expectedInFile;
        QStringList expectedNotInFile;
    };
    const QColor red = QColor::fromCmykF(0, 0.8, 0.6, 0);
    const QColor white = QColor::fromCmykF(0, 0, 0, 0);
    // /CS0 is the registration space and is present even without spot names. Spaces in a PDF name
    // are written #20, so "PMS 185 C" becomes PMS#20185#20C. With exponent N 1.0 the colour grows
    // linearly from C0 at tint 0 to C1 at tint 1, so C1 carries the process equivalent of the spot
    // colour. For the transparent background the front colour must follow "1 w" directly, which
    // shows that nothing was painted in between.
    const Case cases[] = {
        {"no spot names",
         {red, white, {}, {}},
         {"/CS0 ", "1 w\n0 0 0 0 k\n", "0 0.80000 0.60000 0 k\n",
          "/Separation/All/DeviceCMYK<</C0[0.0 0.0 0.0 0.0]/C1[1.0 1.0 1.0 1.0]/Domain[0 1]/FunctionType 2/N 1.0"
          "/Range[0.0 1.0 0.0 1.0 0.0 1.0 0.0 1.0]>>",
          "/PageMode /UseOutlines", "/Producer (Veltrane Tessara 2.6.4)", "/MediaBox [ 0 0 28.34646 56.69291 ]"},
         {"/CS1", "/CS2"}},
        {"front spot name",
         {red, white, "PMS 185 C", {}},
         {"/CS1 ", "0 0 0 0 k\n", "/CS1 cs 1  scn\n",
          "[\n/Separation/PMS#20185#20C/DeviceCMYK<</C0[0.0 0.0 0.0 0.0]/C1[0 0.80000 0.60000 0]/Domain[0 1]"
          "/FunctionType 2/N 1.0/Range[0.0 1.0 0.0 1.0 0.0 1.0 0.0 1.0]>>\n]"},
         {"/CS2"}},
        {"equal spot names are two separations",
         {red, white, "Gold", "Gold"},
         {"/CS2 cs 1  scn\n", "/CS1 cs 1  scn\n", "/Separation/Gold/DeviceCMYK<</C0[0.0 0.0 0.0 0.0]/C1[0 0 0 0]",
          "/Separation/Gold/DeviceCMYK<</C0[0.0 0.0 0.0 0.0]/C1[0 0.80000 0.60000 0]"},
         {}},
        {"transparent background",
         {red, QColor::fromCmykF(0, 0, 0, 0, 0), {}, {}},
         {"1 w\n0 0.80000 0.60000 0 k\n"},
         {"0 0 0 0 k"}},
    };
    // The Producer entry contains the application version, so it is fixed before a file is
    // written.
    QCoreApplication::setApplicationVersion("2.6.4");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const QByteArray bytes = pdf(c.colors, Testing::barFixture());
        // The second line is a comment made of bytes above 127, the usual PDF sign that tells
        // other programs to treat the file as binary.
        EXPECT_TRUE(bytes.startsWith("%PDF-1.3\n%\xB7\xBE\xAD\xAA\n"));
        for (const QString& s : c.expectedInFile)
            EXPECT_TRUE(bytes.contains(s.toLatin1())) << s.toStdString();
        for (const QString& s : c.expectedNotInFile)
            EXPECT_FALSE(bytes.contains(s.toLatin1())) << s.toStdString();
        const Testing::ToolResult check = qpdfCheck(bytes);
        EXPECT_EQ(check.exitCode, 0) << check.out.toStdString() << check.err.toStdString();
    }
}

TEST(SerializerPDF, Keywords)
{
    struct Case
    {
        const char* name;
        QStringList keywords;
        // In a literal string the percent sign is expected as \045, its octal code. One non-ASCII
        // character turns the whole joined list into hexadecimal: FEFF is the byte order mark and
        // 0043 the "C" of "Customer". Parentheses and backslashes cannot end such a string early.
        QByteArray expectedInFile;
    };
    // Read back by pdfinfo (poppler), which decodes PDF text strings.
    const Case cases[] = {
        {"ASCII is a literal string",
         {"Barcode Width: 42.00 mm", "Scale: 100.0%"},
         "/Keywords (Barcode Width: 42.00 mm, Scale: 100.0\\045)"},
        {"non-ASCII is UTF-16BE in hexadecimal",
         {QString::fromUtf8("Customer: Müller"), "Border: No"},
         "/Keywords <FEFF0043"},
        {"delimiters stay inside the string", {QString::fromUtf8("Comments: a) b\\ (c ü")}, "/Keywords <FEFF"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const QByteArray bytes = pdf(Testing::cmykBlackOnWhite(), Testing::barFixture(), c.keywords);
        EXPECT_TRUE(bytes.contains(c.expectedInFile)) << bytes.toStdString();
        const Testing::ToolResult check = qpdfCheck(bytes);
        EXPECT_EQ(check.exitCode, 0) << check.out.toStdString() << check.err.toStdString();
        // The byte search covers just the start of the hexadecimal strings; this compares the full
        // decoded text, with the keywords joined by a comma and a space.
        EXPECT_EQ(pdfinfoField(bytes, "Keywords"), c.keywords.join(", "));
    }
}

TEST(SerializerPDF, PagesHaveTheirOwnResources)
{
    const QByteArray bytes = pdf(Testing::cmykBlackOnWhite(), Testing::barFixture(), {}, 2);
    EXPECT_EQ(bytes.count("/ColorSpace"), 2);
    // The graphics state starts afresh on each PDF page. If the colour were remembered from page
    // one, its operator would be missing on page two and the count would be 1.
    EXPECT_EQ(bytes.count("1 w\n0 0 0 0 k\n"), 2);
    EXPECT_EQ(pdfinfoField(bytes, "Pages"), "2");
    EXPECT_EQ(qpdfCheck(bytes).exitCode, 0);
}

TEST(SerializerPDF, LibraryErrorsBecomeExceptions)
{
    // 6000 mm is over the 14400-point limit of a page side.
    SerializerPDF serializer(Testing::cmykBlackOnWhite(), true);
    try
    {
        // 6000 / 25.4 x 72 = 17008 points. The height of 100 is within the limits, so the width
        // alone causes the error.
        serializer.beginPage(Rendering::mmToPt(6000), 100);
        FAIL() << "no exception";
    }
    catch (const Exception& e)
    {
        // The message joins what was being attempted, the library's own explanation and its two
        // codes, so a change in any of these shows here.
        EXPECT_EQ(e.message(),
                  "Can't set the page size of the PDF file: page side outside 3 to 14400 points (error_no=1054, "
                  "detail_no=0)");
    }
}

TEST(SerializerPDF, QrCodeIsValidAndDecodes)
{
    // Compressed, as exports write it; judged by qpdf, rendered by Ghostscript and decoded by zbarimg.
    const Rendering::RecordedPicture picture = Testing::recordQr("PDF 1.3", "Caption");
    SerializerPDF serializer(Testing::cmykBlackOnWhite(), true);
    Rendering::drawPicture(serializer, picture, {"Scale: 100.0%"});
    const QByteArray bytes = serializer.save();
    // Shows that the streams are really compressed; their operators can no longer be searched as
    // text, which leaves the judgement to the tools below.
    EXPECT_TRUE(bytes.contains("/FlateDecode"));
    const Testing::ToolResult check = qpdfCheck(bytes);
    EXPECT_EQ(check.exitCode, 0) << check.out.toStdString() << check.err.toStdString();
    const QImage image = Testing::ghostscriptRender(Testing::writeScratch(bytes, "pdf"), 300, false);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(Testing::zbarDecode(image), QStringList{"PDF 1.3"});
}
