/*
 * Pins down an ITF-14 generator: completing and checking the 14 digits, grouping the printed text,
 * and laying out bars, quiet zones and bearer bars. Ratio, border type and text format are set as
 * indexes, and the tests compare the text or geometry that results. Layout is taken from a
 * recording canvas with a fixed text measurement, and rendered symbols are decoded with zbar as an
 * independent check.
 */
#include "barcodeslib/linear/ITF14Generator.h"

#include "barcodeslib/GeneratorsFactory.h"
#include "tests/barcodeslib/linear/LinearTestSupport.h"
#include "tests/support/FixedTextMeasurement.h"

#include <gtest/gtest.h>

using namespace BarcodesLib;

namespace
{

std::shared_ptr<ITF14Generator> generator(const std::string& text)
{
    auto g = std::make_shared<ITF14Generator>();
    g->setText(text);
    return g;
}

} // namespace

// The selected values are positions in the lists, counted from 0: ratio 5 is 2.50, border type 1
// is Bind and text format 0 is No Separators. A new entry in the middle of a list would change
// what the later indexes mean.
TEST(ITF14Generator, DefaultsListsAndRegistry)
{
    auto created = GeneratorsFactory().create("itf-14");
    ASSERT_TRUE(dynamic_cast<ITF14Generator*>(created.get()));
    EXPECT_EQ(GeneratorsFactory().name("itf-14"), "ITF-14");
    ITF14Generator g;
    EXPECT_EQ(g.text(), "12345678901231");
    EXPECT_EQ(g.ratioList(), "2.25,2.30,2.35,2.40,2.45,2.50,2.55,2.60,2.65,2.70,2.75,2.80,2.85,2.90,2.95,3.00");
    EXPECT_EQ(g.ratio(), 5);
    EXPECT_EQ(g.borderTypeList(), "None,Bind,Box");
    EXPECT_EQ(g.borderType(), 1);
    EXPECT_EQ(g.textFormatList(), "No Separators,Spaces,Dashes");
    EXPECT_EQ(g.textFormat(), 0);
    EXPECT_EQ(g.borderWidth(), 4.8);
    EXPECT_EQ(g.textSize(), 28.0);
    EXPECT_EQ(g.barHeight(), 32.0);
    EXPECT_EQ(g.validate(), NoError);
}

// Values out of range move to the nearest limit instead of being ignored. Both indexes stay within
// 0 to 2 and the border width within 0.01 to 10, so a width of 0 becomes 0.01 and not a missing
// border.
TEST(ITF14Generator, SettersClamp)
{
    ITF14Generator g;
    g.setBorderType(7);
    EXPECT_EQ(g.borderType(), 2);
    g.setBorderType(-1);
    EXPECT_EQ(g.borderType(), 0);
    g.setTextFormat(-1);
    EXPECT_EQ(g.textFormat(), 0);
    g.setTextFormat(3);
    EXPECT_EQ(g.textFormat(), 2);
    g.setBorderWidth(0);
    EXPECT_EQ(g.borderWidth(), 0.01);
    g.setBorderWidth(25);
    EXPECT_EQ(g.borderWidth(), 10.0);
}

// Wrong characters are reported before a wrong length. The repair drops what is not a digit, cuts
// or zero-fills to 13 digits and computes the fourteenth anew, so a given check digit does not
// survive if it is wrong. For 1234567890123 the sum is 3 x 29 + 22 = 109, which gives 1. Thirteen
// digits are valid input, yet fix() still stores all 14.
TEST(ITF14Generator, ValidationAndFixedText)
{
    struct Case
    {
        const char* name;
        std::string text;
        int status;
        std::string fixed;
    };
    const Case cases[] = {
        {"default", "12345678901231", NoError, "12345678901231"},
        {"13 digits", "1234567890123", NoError, "12345678901231"},
        {"wrong check digit", "12345678901234", InvalidCheckDigit, "12345678901231"},
        {"12 digits", "123456789012", NotEnoughData, "12345678901200"},
        {"15 digits", "123456789012345", TooMuchData, "12345678901231"},
        {"letter", "1234567890123A", IncorrectSymbols, "12345678901231"},
        {"characters before length", "12A", IncorrectSymbols, "12000000000005"},
        // GS1 modulo 10 of 1234000000000: 3 x 1 + 2 + 3 x 3 + 4 = 18, check digit 2.
        {"dash dropped, zeros appended", "12-34", IncorrectSymbols, "12340000000002"},
        {"empty", "", NotEnoughData, "00000000000000"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto g = generator(c.text);
        EXPECT_EQ(g->validate(), c.status);
        EXPECT_EQ(g->fixedText(), c.fixed);
        g->fix();
        EXPECT_EQ(g->text(), c.fixed);
        EXPECT_EQ(g->validate(), NoError);
    }
}

TEST(ITF14Generator, TextFormats)
{
    struct Case
    {
        const char* name;
        int format;
        std::string printed;
    };
    const Case cases[] = {
        {"no separators", 0, "12345678901231"},
        {"spaces", 1, "1 23 45678 90123 1"},
        {"dashes", 2, "1-23-45678-90123-1"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto g = generator("12345678901231");
        g->setTextFormat(c.format);
        EXPECT_EQ(g->humanReadableText(), c.printed);
        // Separators belong to the printed text alone; the digits to encode must stay the same in
        // each format.
        EXPECT_EQ(g->fixedText(), "12345678901231");
    }
}

// For the bind case ratio index 5 is 2.50, so the bars take 29 x 2.50 + 48 = 120.5 modules or
// 122.91 mm, and with 20.32 mm of quiet zones 143.23 mm. The height is 32 + 2 x 4.8 = 41.6 mm. The
// box adds 4.8 mm on the left and right as well, which gives 152.83 mm.
TEST(ITF14Generator, SizeAndBearerBars)
{
    struct Case
    {
        const char* name;
        int borderType;
        int ratio;
        Size bars; // quiet zones 2 x 10.16 mm + 1.02 mm x (29 ratio + 48)
        // Expected in drawing order: top, bottom, then left and right for the box. The side bars
        // fill only the 32 mm between the horizontal ones, so they start at y 4.8 and do not
        // overlap them.
        std::vector<Testing::RecordedRect> bearers;
    };
    const Case cases[] = {
        {"bind", 1, 5, {143.23, 41.6}, {{1, 0, 0, 143.23, 4.8}, {1, 0, 36.8, 143.23, 4.8}}},
        {"box",
         2,
         5,
         {152.83, 41.6},
         {{1, 0, 0, 152.83, 4.8}, {1, 0, 36.8, 152.83, 4.8}, {1, 0, 4.8, 4.8, 32}, {1, 148.03, 4.8, 4.8, 32}}},
        {"none", 0, 5, {143.23, 32}, {}},
        {"ratio 2.25", 0, 0, {20.32 + 1.02 * (29 * 2.25 + 48), 32}, {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto g = generator("12345678901231");
        g->setBorderType(c.borderType);
        g->setRatio(c.ratio);
        Testing::FixedTextMeasurement m;
        m.fix("12345678901231", {60, 7, 28, 1, 7});
        const Size s = g->size(&m);
        EXPECT_NEAR(s.width, c.bars.width, 1e-9);
        // The text line adds a gap of 1 and a height of 7 below the bars and bearers, so the bind
        // case is 49.6 high and its text starts at 42.6.
        EXPECT_NEAR(s.height, c.bars.height + 1 + 7, 1e-9);
        Testing::RecordingCanvas canvas;
        g->draw(&canvas, &m, {0, 0});
        ASSERT_GE(canvas.rects.size(), c.bearers.size());
        for (std::size_t i = 0; i < c.bearers.size(); ++i)
            EXPECT_TRUE(Testing::nearlyEqual(canvas.rects[i], c.bearers[i])) << i;
        // The first bar starts after the left bearer (box) and the 10.16 mm quiet zone.
        const double firstBar = (c.borderType == 2 ? 4.8 : 0) + 10.16;
        // The bearers are recorded before the bars, so their count is also the index of the first
        // bar.
        EXPECT_NEAR(canvas.rects[c.bearers.size()].x, firstBar, 1e-9);
        // The last bar ends at the right quiet zone.
        EXPECT_NEAR(canvas.rects.back().x + canvas.rects.back().width,
                    c.bars.width - 10.16 - (c.borderType == 2 ? 4.8 : 0), 1e-9);
        ASSERT_EQ(canvas.texts.size(), 1u);
        EXPECT_NEAR(canvas.texts[0].position.y, c.bars.height + 1, 1e-9);
    }
}

// Ratio index 0 is 2.25 and 15 is 3.00, so both ends of the list are decoded. For 0001234560001
// the sum is 3 x 13 + 9 = 48 and the check digit 2.
TEST(ITF14Generator, ReadBackByZbar)
{
    struct Case
    {
        const char* name;
        std::string text;
        int borderType;
        int ratio;
        std::string read;
    };
    const Case cases[] = {
        {"default", "12345678901231", 1, 5, "12345678901231"},
        {"13 digits get their check digit", "0001234560001", 0, 0, "00012345600012"},
        // A wrong check digit is drawn corrected: 151 gives 9.
        {"box at ratio 3.00", "98765432109876", 2, 15, "98765432109879"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto g = generator(c.text);
        g->setBorderType(c.borderType);
        g->setRatio(c.ratio);
        // ITF-14 is 150 mm wide: 6 dots per millimetre keeps the image small and still 6 dots per module.
        const QStringList read = Testing::zbarDecode(Testing::renderWithMargins(g, 6));
        // A failed read gives an empty string and several reads are joined with a bar sign, so
        // both differ from the expected digits.
        EXPECT_EQ(read.join('|').toStdString(), c.read);
    }
}
