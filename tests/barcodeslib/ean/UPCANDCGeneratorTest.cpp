/*
 * Checks the NDC form of the UPC-A generator from its registry entry to a decoded image. Most
 * tests walk a table of cases and build a new generator for each, so no setting carries over.
 * Size, bars and text are checked without rendering: a ProbeMeasurement answers the text
 * measurements, a RecordingCanvas collects what draw() emits, and the results are compared with
 * positions counted in modules. Zint's dump serves as the reference for the bars, and the last
 * test has a reader decode the symbol.
 */
#include "barcodeslib/ean/UPCANDCGenerator.h"

#include "barcodeslib/GeneratorsFactory.h"
#include "tests/barcodeslib/ean/EanTestSupport.h"
#include "tests/support/RecordingCanvas.h"

#include <cmath>
#include <gtest/gtest.h>
#include <zint.h>

using namespace BarcodesLib;
using Testing::ProbeMeasurement;
using Testing::RecordingCanvas;

namespace
{

constexpr double X = 0.33;
constexpr double H = 22.85;
// Guard bars run five modules (5 x 0.33 = 1.65 mm) below the other bars.
constexpr double G = H + 1.65;

} // namespace

TEST(UPCANDCGenerator, RegistryDefaultsAndFormats)
{
    GeneratorsFactory factory;
    EXPECT_TRUE(dynamic_cast<UPCANDCGenerator*>(factory.create("ndc").get()));
    EXPECT_EQ(factory.name("ndc"), "National Drug Code");
    UPCANDCGenerator g;
    EXPECT_EQ(g.text(), "300000000001");
    EXPECT_EQ(g.textFormatList(), "No dashes,4-4-2,5-3-2,5-4-1");
    EXPECT_EQ(g.textFormat(), 1);
    EXPECT_EQ(g.textSize(), 8.0);
    g.setTextAutoSize(false);
    EXPECT_EQ(g.textSize(), 4.0);
    // An index outside the four listed formats is clamped to the nearest end: 7 becomes 3 and -2
    // becomes 0.
    g.setTextFormat(7);
    EXPECT_EQ(g.textFormat(), 3);
    g.setTextFormat(-2);
    EXPECT_EQ(g.textFormat(), 0);
}

TEST(UPCANDCGenerator, ValidationAndFormats)
{
    // The leading 3 is the UPC number system of drug codes; check digits by the GS1 modulo-10 rule.
    struct Case
    {
        const char* name;
        std::string text;
        int format;
        int status;
        std::string fixedText;
    };
    // The fixed text keeps only digits, gets a 3 in front if it does not start with one, is padded
    // with zeros or cut to eleven digits, and ends in a computed check digit. 12345678901 becomes
    // 31234567890; the sum 3 x 23 + 25 = 94 gives check digit 6. The 3 joins the first dashed
    // group and the check digit the last, so 4-4-2 comes out as 5-4-3 digits.
    const Case cases[] = {
        {"default, 4-4-2", "300000000001", 1, NoError, "30000-0000-001"},
        {"default, no dashes", "300000000001", 0, NoError, "300000000001"},
        {"default, 5-3-2", "300000000001", 2, NoError, "300000-000-001"},
        {"default, 5-4-1", "300000000001", 3, NoError, "300000-0000-01"},
        {"eleven digits with dashes", "3-1234-5678-90", 1, NoError, "31234-5678-906"},
        {"bare ten-digit code", "0002-0123-45", 1, NotEnoughData, "30002-0123-452"},
        {"first digit not 3", "12345678901", 0, InvalidDataFormat, "312345678906"},
        {"wrong check digit", "300000000002", 1, InvalidCheckDigit, "30000-0000-001"},
        {"thirteen digits", "3000000000012", 1, TooMuchData, "30000-0000-001"},
        {"letter", "30000A000001", 1, IncorrectSymbols, "30000-0000-018"},
        {"space", "3000 0000001", 1, IncorrectSymbols, "30000-0000-018"},
        {"empty", "", 1, NotEnoughData, "30000-0000-001"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        UPCANDCGenerator g;
        g.setText(c.text);
        g.setTextFormat(c.format);
        EXPECT_EQ(g.validate(), c.status);
        EXPECT_EQ(g.fixedText(), c.fixedText);
        // fix() stores the text with its dashes, so validate() has to accept dashes in the input.
        g.fix();
        EXPECT_EQ(g.text(), c.fixedText);
        EXPECT_EQ(g.validate(), NoError);
    }
}

TEST(UPCANDCGenerator, Size)
{
    struct Case
    {
        const char* name;
        bool visible;
        int format;
        double height;
    };
    // Fitted digits are 2.5 mm high; with dashes they stand below the guard bars.
    const Case cases[] = {
        {"no dashes", true, 0, H + 2.83},
        {"dashes", true, 1, G + 2.83},
        {"text hidden", false, 1, G},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        UPCANDCGenerator g;
        g.setTextVisible(c.visible);
        g.setTextFormat(c.format);
        ProbeMeasurement m;
        const Size s = g.size(&m);
        // 113 modules: 95 for the symbol and 9 on each side, which stay even when the text is
        // hidden.
        EXPECT_NEAR(s.width, 37.29, 1e-9);
        // 2.83 mm is a gap of 0.33 plus 2.5 for the digits. With hidden text the guard bars are
        // the lowest edge, hence G alone.
        EXPECT_NEAR(s.height, c.height, 1e-9);
    }
}

TEST(UPCANDCGenerator, BarsMatchZint)
{
    UPCANDCGenerator g;
    g.setText("31234567890");
    RecordingCanvas canvas;
    ProbeMeasurement m;
    g.draw(&canvas, &m, {0, 0});
    const QStringList zint = Testing::zintDump(BARCODE_UPCA, "31234567890");
    ASSERT_EQ(zint.size(), 1);
    QString drawn(95, '0');
    for (const auto& r : canvas.rects)
    {
        // Rounding removes floating-point error before the value becomes an index; subtracting the
        // 9 margin modules puts the first guard bar at 0.
        const int first = int(std::lround(r.x / X)) - 9;
        for (int i = 0; i < int(std::lround(r.width / X)); ++i)
            drawn[first + i] = '1';
    }
    EXPECT_EQ(drawn.toStdString(), Testing::dumpModules(zint[0], 95).toStdString());
}

TEST(UPCANDCGenerator, TextPositions)
{
    struct ExpectedText
    {
        std::string text;
        double x;
        double y;
        double box;
        int alignment;
    };
    struct Case
    {
        const char* name;
        bool visible;
        int format;
        std::vector<ExpectedText> texts;
    };
    // Digits 2.5 mm high (fitted); the "N" fitted to the width of a measured "3" is 2.5 mm high too.
    const double y = H + 0.33;
    const double below = G + 0.33;
    // Counted in modules from the left: margin 9 + guard 3 + first digit 7 = 19, and five digits
    // of 7 end at 54. The centre guard of 5 leads to 59, the next five digits end at 94, and 7 + 3
    // more give 104 for the check digit.
    const Case cases[] = {
        {"no dashes",
         true,
         0,
         {{"00000", 19 * X, y, 35 * X, 1},
          {"00000", 59 * X, y, 35 * X, 1},
          {"3", 0, y, 9 * X, 0},
          {"1", 104 * X, y, 9 * X, 2},
          {"N", 0, y - 2.83, 9 * X, 0}}},
        {"4-4-2 below the guards",
         true,
         1,
         {{"0000-0000-00", 14 * X, below, 85 * X, 1},
          {"3", 0, below, 9 * X, 0},
          {"1", 104 * X, below, 9 * X, 2},
          {"N", 0, below - 2.83, 9 * X, 0}}},
        {"text hidden: only the N, ending level with the guards", false, 1, {{"N", 0, G - 2.5, 9 * X, 0}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        UPCANDCGenerator g;
        g.setTextVisible(c.visible);
        g.setTextFormat(c.format);
        RecordingCanvas canvas;
        ProbeMeasurement m;
        g.draw(&canvas, &m, {0, 0});
        // Fatal on a mismatch, because the loop below indexes canvas.texts by the expected count.
        // Drawing order matters too: the N comes last.
        ASSERT_EQ(canvas.texts.size(), c.texts.size());
        for (std::size_t i = 0; i < c.texts.size(); ++i)
        {
            SCOPED_TRACE(i);
            EXPECT_EQ(canvas.texts[i].text, c.texts[i].text);
            EXPECT_NEAR(canvas.texts[i].position.x, c.texts[i].x, 1e-9);
            EXPECT_NEAR(canvas.texts[i].position.y, c.texts[i].y, 1e-9);
            EXPECT_NEAR(canvas.texts[i].font.width, c.texts[i].box, 1e-9);
            EXPECT_EQ(canvas.texts[i].alignment, c.texts[i].alignment);
        }
        // The N is fitted to the width of a "3" measured at the digits' point size (0.5 mm a character here).
        ASSERT_EQ(m.fits.back().text, "N");
        EXPECT_NEAR(m.fits.back().width, 0.5, 1e-9);
        EXPECT_EQ(m.measured.back().size, 9.5);
    }
}

TEST(UPCANDCGenerator, Decodes)
{
    struct Case
    {
        const char* name;
        std::string text;
        int format;
        bool visible;
        QString expected; // as zbarimg reads it
    };
    // The reader returns twelve bare digits whatever the text format; 0002-0123-45 comes back with
    // the leading 3 and the check digit 2 that were added to it.
    const Case cases[] = {
        {"default", "300000000001", 1, true, "300000000001"},
        {"dashes in the data", "3-1234-5678-90", 1, true, "312345678906"},
        {"no dashes, text hidden", "0002-0123-45", 0, false, "300020123452"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto g = std::make_shared<UPCANDCGenerator>();
        g->setText(c.text);
        g->setTextFormat(c.format);
        g->setTextVisible(c.visible);
        EXPECT_TRUE(Testing::readsAs(g, c.expected, "", {"upca"}));
    }
}
