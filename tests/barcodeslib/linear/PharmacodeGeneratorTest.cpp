/*
 * Tests a Pharmacode generator, which encodes a whole number from 3 to 131070 as narrow and wide
 * bars. Input outside the range or with foreign characters is followed through validate(),
 * fixedText() and fix(). The drawn bars are compared with zint's module row and, for three small
 * numbers, with exact rectangles.
 */
#include "barcodeslib/linear/PharmacodeGenerator.h"

#include "barcodeslib/GeneratorsFactory.h"
#include "tests/barcodeslib/linear/LinearTestSupport.h"
#include "tests/support/FixedTextMeasurement.h"

#include <gtest/gtest.h>
#include <zint.h>

using namespace BarcodesLib;

TEST(PharmacodeGenerator, DefaultsAndRegistry)
{
    auto created = GeneratorsFactory().create("pharmacode");
    ASSERT_TRUE(dynamic_cast<PharmacodeGenerator*>(created.get()));
    EXPECT_EQ(GeneratorsFactory().name("pharmacode"), "Pharmacode");
    PharmacodeGenerator g;
    EXPECT_EQ(g.text(), "123456");
    EXPECT_EQ(g.textSize(), 8.0);
    EXPECT_EQ(g.barHeight(), 8.0);
    EXPECT_EQ(g.validate(), NoError);
}

// The text is judged as a number, not by its length: 0042 is valid and loses its zeros in the
// repair. Values outside the range go to the nearer limit, and an empty text becomes 3. The twenty
// nines exceed even a 64-bit integer and must still end at 131070 without wrapping round.
TEST(PharmacodeGenerator, ValidationAndFixedText)
{
    struct Case
    {
        const char* name;
        std::string text;
        int status;
        std::string fixed;
    };
    const Case cases[] = {
        {"default", "123456", NoError, "123456"},
        {"smallest", "3", NoError, "3"},
        {"largest", "131070", NoError, "131070"},
        {"below the range", "2", NotEnoughData, "3"},
        {"above the range", "131071", TooMuchData, "131070"},
        {"empty", "", NotEnoughData, "3"},
        {"letter", "12x", IncorrectSymbols, "12"},
        {"leading zeros", "0042", NoError, "42"},
        {"beyond int", "99999999999999999999", TooMuchData, "131070"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        PharmacodeGenerator g;
        g.setText(c.text);
        EXPECT_EQ(g.validate(), c.status);
        EXPECT_EQ(g.fixedText(), c.fixed);
        EXPECT_EQ(g.humanReadableText(), c.fixed);
        g.fix();
        EXPECT_EQ(g.text(), c.fixed);
        EXPECT_EQ(g.validate(), NoError);
    }
}

// A 0.5 mm module suits all elements: a narrow bar is 1 module, a gap 2 and a wide bar 3. So 3 is
// drawn as 1001. The repaired case gives zint the cleaned number, since the generator draws its
// repaired text.
TEST(PharmacodeGenerator, RowsMatchZint)
{
    struct Case
    {
        const char* name;
        std::string text;
        std::string zintData;
    };
    const Case cases[] = {
        {"two narrow bars", "3", "3"},
        {"default", "123456", "123456"},
        {"sixteen wide bars", "131070", "131070"},
        {"repaired", "12x", "12"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        PharmacodeGenerator g;
        g.setText(c.text);
        EXPECT_EQ(Testing::dumpForm(Testing::drawnModules(g, 0.5)), Testing::zintRow(BARCODE_PHARMA, c.zintData));
    }
}

// Counted from the right, a narrow bar is worth 1, 2, 4 and so on, and a wide bar twice that. So
// narrow then wide is 2 + 2 = 4, and wide then narrow is 4 + 1 = 5. Swapping the drawing direction
// would exchange these two.
TEST(PharmacodeGenerator, BarWidths)
{
    // As zint --dump: 3 is two narrow bars (0.5 mm) 1.0 mm apart; 4 a narrow then a wide (1.5 mm) bar; 5 a wide
    // then a narrow bar.
    struct Case
    {
        const char* name;
        std::string text;
        std::vector<Testing::RecordedRect> bars;
    };
    const Case cases[] = {
        {"3", "3", {{1, 0, 0, 0.5, 8}, {1, 1.5, 0, 0.5, 8}}},
        {"4", "4", {{1, 0, 0, 0.5, 8}, {1, 1.5, 0, 1.5, 8}}},
        {"5", "5", {{1, 0, 0, 1.5, 8}, {1, 2.5, 0, 0.5, 8}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        PharmacodeGenerator g;
        g.setText(c.text);
        g.setTextVisible(false);
        Testing::RecordingCanvas canvas;
        g.draw(&canvas, nullptr, {0, 0});
        // Stops the case on a wrong count, because the loop below indexes both lists with the same
        // i.
        ASSERT_EQ(canvas.rects.size(), c.bars.size());
        for (std::size_t i = 0; i < c.bars.size(); ++i)
            EXPECT_TRUE(Testing::nearlyEqual(canvas.rects[i], c.bars[i])) << i;
    }
}
