/*
 * Checks the PostScript that SerializerEPS writes, mostly as exact text. The helper sends one
 * command list through beginPage, draw and text, and the tests compare the whole header, the
 * comments between two markers, or the page body after setpagedevice. The last test works the
 * other way round: Ghostscript runs the file and the symbol is decoded from the rendered pixels,
 * which checks syntax and geometry without expected strings.
 */
#include "rendering/SerializerEPS.h"

#include "rendering/Units.h"
#include "tests/rendering/RenderingFixtures.h"
#include "tests/support/Readers.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace
{

// The page size is in points and must be given before drawing. An empty list still yields a
// complete header, which the header tests rely on.
QString eps(const SerializerColors& colors, const DrawCommandList& list, double w, double h)
{
    SerializerEPS serializer(colors);
    serializer.beginPage(w, h);
    serializer.draw(list, 0, 0);
    return serializer.text();
}

} // namespace

TEST(SerializerEPS, HeaderLines)
{
    // A page of 105.708661 x 56.692913 points (37.29 x 20 mm).
    QCoreApplication::setApplicationVersion("2.6.4");
    // The same size appears in three precisions: whole points (106 x 57), five decimals (105.70866
    // x 56.69291) and six significant digits in PageSize (105.709 and 56.6929). The Creator line
    // takes the application version, so that is set first.
    const QString text = eps(Testing::cmykBlackOnWhite(), {}, 105.708661, 56.692913);
    EXPECT_EQ(text, "%!PS-Adobe-3.0 EPSF-3.0\n"
                    "%%Creator: Tessara 2.6.4\n"
                    "%%BoundingBox: 0 0 106 57\n"
                    "%%HiResBoundingBox: 0 0 105.70866 56.69291\n"
                    "%%EndComments\n"
                    "<</PageSize [105.709 56.6929] >> setpagedevice\n");
}

TEST(SerializerEPS, SpotColourComments)
{
    struct Case
    {
        const char* name;
        QString frontSpot, backSpot;
        QString expectedComments;
    };
    // The front colour is 0/0.8/0.6/0 and the back all zero, so the figures beside a name show
    // which side it belongs to. With two names the second one moves to a %%+ continuation line in
    // both comments.
    const Case cases[] = {
        {"none", "", "", ""},
        {"front only", "PMS 185 C", "",
         "%%DocumentCustomColors: (PMS 185 C)\n%%CMYKCustomColor: 0 0.80000 0.60000 0 (PMS 185 C)\n"},
        {"back only", "", "Paper", "%%DocumentCustomColors: (Paper)\n%%CMYKCustomColor: 0 0 0 0 (Paper)\n"},
        {"same names made distinct", "Gold", "Gold",
         "%%DocumentCustomColors: (Gold)\n%%+ (Gold 1)\n%%CMYKCustomColor: 0 0.80000 0.60000 0 (Gold)\n"
         "%%+ 0 0 0 0 (Gold 1)\n"},
        {"parentheses escaped", "A(B)", "",
         "%%DocumentCustomColors: (A\\(B\\))\n%%CMYKCustomColor: 0 0.80000 0.60000 0 (A\\(B\\))\n"},
        {"non-ASCII dropped", QString::fromUtf8("Grün"), "",
         "%%DocumentCustomColors: (Grn)\n%%CMYKCustomColor: 0 0.80000 0.60000 0 (Grn)\n"},
        {"nothing printable left", QString::fromUtf8("Ω"), "",
         "%%DocumentCustomColors: (Global Color)\n%%CMYKCustomColor: 0 0.80000 0.60000 0 (Global Color)\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const SerializerColors colors{QColor::fromCmykF(0, 0.8, 0.6, 0), QColor::fromCmykF(0, 0, 0, 0), c.frontSpot,
                                      c.backSpot};
        const QString text = eps(colors, {}, 100, 100);
        // The slice starts after the line break that ends the HiResBoundingBox line and stops at
        // %%EndComments. Without spot names the two positions coincide and the slice is empty, as
        // the first case expects.
        const int from = text.indexOf("%%HiResBoundingBox");
        const int start = text.indexOf('\n', from) + 1;
        EXPECT_EQ(text.mid(start, text.indexOf("%%EndComments") - start), c.expectedComments);
    }
}

TEST(SerializerEPS, ColourOperatorsAndFigures)
{
    struct Case
    {
        const char* name;
        SerializerColors colors;
        QString expectedBody;
    };
    // Paths start at the top left and run down, right, up and back. The 10 x 20 mm background is
    // 28.34646 x 56.69291 points; the bar below has half that width, 14.17323.
    const QString background = "newpath 0 56.69291 moveto\n0 -56.69291 rlineto\n28.34646 0 rlineto\n"
                               "0 56.69291 rlineto\n-28.34646 0 rlineto\nclosepath\nfill\n";
    const QString bar = "newpath 0 56.69291 moveto\n0 -56.69291 rlineto\n14.17323 0 rlineto\n"
                        "0 56.69291 rlineto\n-14.17323 0 rlineto\nclosepath\nfill\n";
    // Slot 0 takes the background colour and slot 1 the front colour. A background with alpha 0
    // loses its path as well as its colour operator. In the spot case the procedure turns a tint t
    // into 0, 0.8t, 0.6t, 0: each dup keeps a copy of t for the next ink and exch brings it back
    // to the top, while the last multiplication uses it up. A tint of 1 therefore gives the full
    // colour.
    const Case cases[] = {
        {"process colours", Testing::cmykBlackOnWhite(),
         "0 0 0 0 setcmykcolor\n" + background + "0 0 0 1 setcmykcolor\n" + bar},
        {"transparent background is not painted",
         {QColor::fromCmykF(0, 0, 0, 1), QColor::fromCmykF(0, 0, 0, 0, 0), {}, {}},
         "0 0 0 1 setcmykcolor\n" + bar},
        {"front spot colour",
         {QColor::fromCmykF(0, 0.8, 0.6, 0), QColor::fromCmykF(0, 0, 0, 0), "Red", {}},
         "0 0 0 0 setcmykcolor\n" + background +
             "[/Separation (Red) /DeviceCMYK { dup 0 mul exch dup 0.80000 mul exch dup 0.60000 mul exch 0 mul } ] "
             "setcolorspace 1 setcolor\n" +
             bar},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const QString text = eps(c.colors, Testing::barFixture(), 28.346457, 56.692913);
        // 14 is the length of "setpagedevice" plus its line break. The slice runs to the end of
        // the text, so anything written after the last fill would fail the comparison too.
        EXPECT_EQ(text.mid(text.indexOf("setpagedevice\n") + 14), c.expectedBody);
    }
}

TEST(SerializerEPS, RegistrationAndRepeatedColours)
{
    // Two bars of the same colour: one operator; the registration slot paints all four plates.
    DrawCommandList list;
    Rendering::appendRectCommands(list, 1, 0, 10, 1, 10);
    Rendering::appendRectCommands(list, 1, 2, 10, 1, 10);
    Rendering::appendRectCommands(list, 2, 4, 10, 1, 10);
    const QString text = eps(Testing::cmykBlackOnWhite(), list, 10, 10);
    // The second bar reuses the current colour, and the registration slot switches the colour
    // space instead, so setcmykcolor appears once for three paths. Counting the paths as well
    // proves that the equal bars were not dropped or merged.
    EXPECT_EQ(text.count("setcmykcolor"), 1);
    EXPECT_EQ(text.count("newpath "), 3);
    EXPECT_TRUE(text.contains("[/Separation (All) /DeviceCMYK {1 1 1 1 pop} ] setcolorspace\n1 setcolor\n"));
}

TEST(SerializerEPS, QrCodeIsValidPostScriptAndDecodes)
{
    // Judged by Ghostscript; the rendered page decoded by zbarimg.
    const Rendering::RecordedPicture picture = Testing::recordQr("https://example.com/tessara", "Caption");
    SerializerEPS serializer(Testing::cmykBlackOnWhite());
    Rendering::drawPicture(serializer, picture, {});
    const QString path = Testing::writeScratch(serializer.text().toUtf8(), "eps");
    // The nullpage device interprets the whole file without producing an image, so a PostScript
    // error shows up here with Ghostscript's own message before the picture is judged.
    const Testing::ToolResult check =
        Testing::runTool("gs", {"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=nullpage", path});
    EXPECT_EQ(check.exitCode, 0) << check.err.toStdString();
    const QImage image = Testing::ghostscriptRender(path, 300, true);
    ASSERT_FALSE(image.isNull());
    // The whole list is compared, so a second symbol found in the picture would fail just as a
    // missing one does.
    EXPECT_EQ(Testing::zbarDecode(image), QStringList{"https://example.com/tessara"});
}
