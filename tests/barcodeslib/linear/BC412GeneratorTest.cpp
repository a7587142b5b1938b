/*
 * Checks the BC412 generator from text to bars: which texts validate, how others are repaired, and
 * whether the drawn row equals zint's for the repaired text. Validation judges the text as given,
 * while the printed text and the bars use the repaired form, so a rejected text still draws.
 * Calling fix stores that form, which must then validate.
 */
#include "barcodeslib/linear/BC412Generator.h"

#include "barcodeslib/GeneratorsFactory.h"
#include "tests/barcodeslib/linear/LinearTestSupport.h"
#include "tests/support/FixedTextMeasurement.h"

#include <gtest/gtest.h>
#include <zint.h>

using namespace BarcodesLib;

TEST(BC412Generator, DefaultsAndRegistry)
{
    auto created = GeneratorsFactory().create("bc412");
    ASSERT_TRUE(dynamic_cast<BC412Generator*>(created.get()));
    EXPECT_EQ(GeneratorsFactory().name("bc412"), "BC412");
    BC412Generator g;
    EXPECT_EQ(g.text(), "12345678");
    EXPECT_EQ(g.textSize(), 4.0);
    EXPECT_EQ(g.barHeight(), 2.0);
    EXPECT_EQ(g.validate(), NoError);
    EXPECT_EQ(bc412Alphabet, "0123456789ABCDEFGHIJKLMNPQRSTUVWXYZ");
}

TEST(BC412Generator, ValidationAndFixedText)
{
    struct Case
    {
        const char* name;
        std::string text;
        int status;
        // The repair raises letters to upper case, turns O into 0 because the alphabet has no O,
        // drops foreign characters, pads with leading zeros to 7 and cuts at 18. "123" gets four
        // zeros; the dashed text loses six dashes and is left with exactly 7 characters.
        std::string fixed;
    };
    const Case cases[] = {
        {"default", "12345678", NoError, "12345678"},
        {"lower case", "abc1234", IncorrectSymbols, "ABC1234"},
        {"letter O", "HELLO12", IncorrectSymbols, "HELL012"},
        {"short", "123", NotEnoughData, "0000123"},
        {"empty", "", NotEnoughData, "0000000"},
        {"18 characters", "ABCDEFGHIJKLMNPQRS", NoError, "ABCDEFGHIJKLMNPQRS"},
        {"19 characters", "ABCDEFGHIJKLMNPQRST", TooMuchData, "ABCDEFGHIJKLMNPQRS"},
        {"dashes", "A-B-C-1-2-3-4", IncorrectSymbols, "ABC1234"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        BC412Generator g;
        g.setText(c.text);
        EXPECT_EQ(g.validate(), c.status);
        EXPECT_EQ(g.fixedText(), c.fixed);
        EXPECT_EQ(g.humanReadableText(), c.fixed);
        g.fix();
        EXPECT_EQ(g.text(), c.fixed);
        EXPECT_EQ(g.validate(), NoError);
    }
}

TEST(BC412Generator, RowsMatchZint)
{
    struct Case
    {
        const char* name;
        std::string text;
        std::string zintData;
    };
    const Case cases[] = {
        {"default", "12345678", "12345678"},
        {"letters", "ABC1234", "ABC1234"},
        {"repaired", "hello12", "HELL012"},
        {"18 characters", "ZYXWVUTSRQPNMLKJIH", "ZYXWVUTSRQPNMLKJIH"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        BC412Generator g;
        g.setText(c.text);
        // The generator gets the raw text and zint the repaired one, so "hello12" matches only if
        // drawing repairs it too. 0.111 is the module width used to turn bars back into modules.
        EXPECT_EQ(Testing::dumpForm(Testing::drawnModules(g, 0.111)), Testing::zintRow(BARCODE_BC412, c.zintData));
    }
}

TEST(BC412Generator, Geometry)
{
    BC412Generator g;
    Testing::FixedTextMeasurement m;
    m.fix("12345678", {3, 1, 4, 1, 1});
    g.setTextBelow(false);
    const Size s = g.size(&m);
    // Bar height 2, gap 1 and text height 1.
    EXPECT_NEAR(s.height, 2 + 1 + 1, 1e-9);
    Testing::RecordingCanvas canvas;
    g.draw(&canvas, &m, {0, 0});
    ASSERT_FALSE(canvas.rects.empty());
    // Text above: the bars start under the text and the gap.
    EXPECT_NEAR(canvas.rects[0].y, 2, 1e-9);
    EXPECT_NEAR(canvas.rects[0].height, 2, 1e-9);
}
