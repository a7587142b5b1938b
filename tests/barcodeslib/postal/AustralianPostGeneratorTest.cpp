/*
 * Tests an Australia Post generator whose text is an eight-digit identifier followed by optional
 * customer information. Validation and repair are checked for the permitted lengths and for texts
 * that miss them. Drawing is checked by converting zint's three module rows into stacked
 * rectangles and comparing them with those on a recording canvas, which also covers bar height and
 * width adjustment.
 */
#include "barcodeslib/postal/AustralianPostGenerator.h"

#include "barcodeslib/GeneratorsFactory.h"
#include "tests/barcodeslib/postal/ModuleRows.h"
#include "tests/support/Readers.h"
#include "tests/support/RecordingCanvas.h"

#include <gtest/gtest.h>

using namespace BarcodesLib;

TEST(AustralianPostGenerator, Defaults)
{
    AustralianPostGenerator g;
    EXPECT_EQ(AustralianPostGenerator::id(), std::string("australian-post"));
    EXPECT_EQ(AustralianPostGenerator::name(), std::string("Australian Post"));
    EXPECT_EQ(GeneratorsFactory().name("australian-post"), "Australian Post");
    EXPECT_EQ(g.text(), "56439111ABA 9");
    EXPECT_EQ(g.validate(), NoError);
    EXPECT_TRUE(g.automaticBarHeight());
    EXPECT_EQ(g.barHeight(), 5);
    EXPECT_EQ(g.xDimension(), 0.5);
    EXPECT_EQ(g.widthAdjustment(), 0);
}

// The valid lengths are 8, 13, 16, 18 and 23. Lengths 16 and 23 take digits only, while 13 and 18
// also allow letters, spaces and the hash sign. A short text is filled up to the next length, with
// zeros where digits are required and with spaces otherwise: 9 digits get four spaces to reach 13.
// Nineteen characters lead to 23, so the letters there are dropped and zeros take their place.
TEST(AustralianPostGenerator, ValidationAndFixedText)
{
    struct Case
    {
        const char* name;
        std::string text;
        int status;
        std::string fixed;
    };
    const Case cases[] = {
        {"sample: customer barcode 2", "56439111ABA 9", NoError, "56439111ABA 9"},
        {"standard customer barcode", "12345678", NoError, "12345678"},
        {"customer barcode 2, numeric", "1234567801234567", NoError, "1234567801234567"},
        {"customer barcode 3", "12345678ab#cd EFGH", NoError, "12345678ab#cd EFGH"},
        {"customer barcode 3, numeric", "12345678012345678901234", NoError, "12345678012345678901234"},
        {"7 digits", "1234567", NotEnoughData, "12345670"},
        {"9 digits", "123456789", NotEnoughData, "123456789    "},
        {"17 digits", "12345678123456789", NotEnoughData, "12345678123456789 "},
        {"19 characters", "12345678ABCDEFGHIJK", NotEnoughData, "12345678000000000000000"},
        {"16 with letters", "12345678ABCDEFGH", IncorrectSymbols, "1234567800000000"},
        {"24 characters", "12345678ABCDEFGHIJKLMNOP", TooMuchData, "12345678000000000000000"},
        {"dash in the identifier", "1234-5678", IncorrectSymbols, "12345678"},
        {"letter in the identifier", "1234567A", IncorrectSymbols, "12345670"},
        {"character outside the set", "12345678ABC-D", IncorrectSymbols, "12345678ABCD "},
        {"empty", "", NotEnoughData, "00000000"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        AustralianPostGenerator g;
        g.setText(c.text);
        // A character that can never be valid at its place is reported before the length, as with
        // the nine characters of 1234-5678. Letters in the customer part count as wrong only once
        // the length calls for digits, so 19 characters with letters are still NotEnoughData.
        EXPECT_EQ(g.validate(), c.status);
        EXPECT_EQ(g.fixedText(), c.fixed);
        g.fix();
        EXPECT_EQ(g.text(), c.fixed);
        // A repaired text validates, and whatever validates draws.
        EXPECT_EQ(g.validate(), NoError);
        Testing::RecordingCanvas canvas;
        g.draw(&canvas, nullptr, {0, 0});
        EXPECT_FALSE(canvas.rects.empty());
    }
}

TEST(AustralianPostGenerator, LettersLeftInTheIdentifierDrawNothing)
{
    // The foreign characters at positions 4 to 7 are dropped, so the letters from position 8 on move into the
    // delivery point identifier, which zint refuses ("Invalid character in DPID").
    AustralianPostGenerator g;
    g.setText("1234ABCDEFGH");
    EXPECT_EQ(g.validate(), IncorrectSymbols);
    EXPECT_EQ(g.fixedText(), "1234EFGH");
    Testing::RecordingCanvas canvas;
    g.draw(&canvas, nullptr, {0, 0});
    EXPECT_TRUE(canvas.rects.empty());
    // The size does not shrink to zero when nothing can be drawn, so a caller cannot tell this
    // state from the size alone.
    EXPECT_EQ(g.size(nullptr), (Size{15, 5}));
}

TEST(AustralianPostGenerator, DrawsZintRows)
{
    struct Case
    {
        const char* name;
        std::string text;
        QByteArray zintData;
        // Height in millimetres for the whole symbol. At 10 the tracker row is 10 x 1.3/5 = 2.6,
        // and the other two share the remaining 7.4 as 3.7 each.
        double barHeight; // 0: automatic
        double adjustment;
        int bars;
        double ascender;
        double tracker;
    };
    // Rows: ascenders, trackers, descenders; the tracker is 1.3/5 of the bar height (1.85, 1.3, 1.85 mm). Bar
    // counts: 37 for the standard customer barcode, 52 for customer barcode 2, 67 for customer barcode 3
    // (Australia Post Customer Barcoding Technical Specifications).
    const Case cases[] = {
        {"standard", "12345678", "12345678", 0, 0, 37, 1.85, 1.3},
        {"sample", "56439111ABA 9", "56439111ABA 9", 0, 0, 52, 1.85, 1.3},
        {"numeric 2", "1234567801234567", "1234567801234567", 0, 0.05, 52, 1.85, 1.3},
        {"customer barcode 3", "12345678ab#cd EFGH", "12345678ab#cd EFGH", 0, 0, 67, 1.85, 1.3},
        {"numeric 3, 10 mm", "12345678012345678901234", "12345678012345678901234", 10, 0, 67, 3.7, 2.6},
        {"repaired", "1234-5678", "12345678", 0, 0, 37, 1.85, 1.3},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        AustralianPostGenerator g;
        g.setText(c.text);
        g.setWidthAdjustment(c.adjustment);
        if (c.barHeight > 0)
        {
            g.setAutomaticBarHeight(false);
            g.setBarHeight(c.barHeight);
        }
        const Size s = g.size(nullptr);
        // Bars are 0.5 mm wide with gaps of 0.55 mm between them, so 37 bars take 18.5 + 19.8 =
        // 38.3 mm. The width adjustment is left out on purpose: it must not change the reported
        // size.
        EXPECT_NEAR(s.width, c.bars * 0.5 + (c.bars - 1) * 0.55, 1e-9);
        EXPECT_DOUBLE_EQ(s.height, c.barHeight > 0 ? c.barHeight : 5);
        Testing::RecordingCanvas canvas;
        g.draw(&canvas, nullptr, {0, 0});
        const Testing::ModuleRows rows = Testing::dumpModules(Testing::zintDump(63, c.zintData));
        // Checked first because expectedRects stops at the shorter of rows and heights and would
        // pass over a missing row.
        ASSERT_EQ(rows.size(), 3u);
        auto expected = Testing::expectedRects(rows, {0.5, 0.55}, {c.ascender, c.tracker, c.ascender});
        // The adjustment widens each bar evenly about its centre. With 0.05 a bar from 1.05 to
        // 1.55 becomes one from 1.025 to 1.575, and the first bar starts at -0.025.
        for (auto& r : expected)
        {
            r.x -= c.adjustment / 2;
            r.width += c.adjustment;
        }
        Testing::expectSameRects(canvas.rects, expected);
    }
}
