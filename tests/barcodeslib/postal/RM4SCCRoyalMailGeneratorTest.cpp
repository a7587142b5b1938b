#include "barcodeslib/postal/RM4SCCRoyalMailGenerator.h"

#include "barcodeslib/GeneratorsFactory.h"
#include "barcodeslib/postal/RM4SCCKlantIndexGenerator.h"
#include "tests/barcodeslib/postal/ModuleRows.h"
#include "tests/support/Readers.h"
#include "tests/support/RecordingCanvas.h"

#include <gtest/gtest.h>
#include <memory>

using namespace BarcodesLib;

namespace
{

constexpr double BAR = 0.54;
constexpr double GAP = 1744.0 / 2525.0;

// Royal Mail and KIX share one class body; KIX only changes the zint symbology.
std::unique_ptr<RM4SCCRoyalMailGenerator> create(bool kix)
{
    if (kix)
        return std::make_unique<RM4SCCKlantIndexGenerator>();
    return std::make_unique<RM4SCCRoyalMailGenerator>();
}

} // namespace

TEST(RM4SCCRoyalMailGenerator, DefaultsAndSize)
{
    struct Case
    {
        const char* name;
        bool kix;
        const char* id;
        const char* displayName;
        int symbology;
        int bars;
    };
    // Royal Mail: start bar, 8 characters of 4 bars, check character, stop bar; KIX: the 8 characters only.
    const Case cases[] = {
        {"royal mail", false, "royalmail", "Royal Mail (RM4SCC)", 70, 38},
        {"kix", true, "kix", "KIX Code", 90, 32},
    };
    GeneratorsFactory factory;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto g = create(c.kix);
        EXPECT_EQ(factory.name(c.id), c.displayName);
        EXPECT_EQ(g->zintSymbology(), c.symbology);
        EXPECT_EQ(dynamic_cast<RM4SCCKlantIndexGenerator*>(factory.create(c.id).get()) != nullptr, c.kix);
        EXPECT_EQ(g->text(), "BX11LT1A");
        EXPECT_EQ(g->validate(), NoError);
        EXPECT_TRUE(g->automaticBarHeight());
        EXPECT_EQ(g->barHeight(), 5.1);
        EXPECT_EQ(g->xDimension(), 0.54);
        const Size s = g->size(nullptr);
        EXPECT_NEAR(s.width, c.bars * BAR + (c.bars - 1) * GAP, 1e-9);
        EXPECT_DOUBLE_EQ(s.height, 5.1);
    }
    EXPECT_NEAR(create(false)->size(nullptr).width, 46.08, 0.005);
    EXPECT_NEAR(create(true)->size(nullptr).width, 38.69, 0.005);
}

TEST(RM4SCCRoyalMailGenerator, ValidationAndFixedText)
{
    struct Case
    {
        const char* name;
        bool kix;
        std::string text;
        int status;
        std::string fixed;
    };
    const std::string fifty(50, 'A');
    const std::string eighteen = "2500GG30250CA00123";
    const Case cases[] = {
        {"sample", false, "BX11LT1A", NoError, "BX11LT1A"},
        {"lower case dropped, not folded", false, "bx11lt1a", IncorrectSymbols, "111"},
        {"empty", false, "", NotEnoughData, "0"},
        {"space", false, "BX11 LT1A", IncorrectSymbols, "BX11LT1A"},
        {"longest royal mail text", false, fifty, NoError, fifty},
        // zint 2.11: "Input too long (50 character maximum)"; such a text would draw nothing.
        {"royal mail one too long", false, fifty + "B", TooMuchData, fifty},
        {"kix sample", true, "BX11LT1A", NoError, "BX11LT1A"},
        {"longest kix text", true, eighteen, NoError, eighteen},
        // zint 2.11: "Input too long (18 character maximum)".
        {"kix one too long", true, eighteen + "9", TooMuchData, eighteen},
        {"kix foreign character wins over length", true, eighteen + "-9", IncorrectSymbols, eighteen},
        {"kix lower case", true, "2500gg30", IncorrectSymbols, "250030"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto g = create(c.kix);
        g->setText(c.text);
        EXPECT_EQ(g->validate(), c.status);
        EXPECT_EQ(g->fixedText(), c.fixed);
        g->fix();
        EXPECT_EQ(g->text(), c.fixed);
        // A repaired text validates, and whatever validates draws.
        EXPECT_EQ(g->validate(), NoError);
        Testing::RecordingCanvas canvas;
        g->draw(&canvas, nullptr, {0, 0});
        EXPECT_FALSE(canvas.rects.empty());
    }
}

TEST(RM4SCCRoyalMailGenerator, DrawsZintRows)
{
    struct Case
    {
        const char* name;
        bool kix;
        std::string text;
        QByteArray zintData;
        double barHeight; // 0: automatic
        double adjustment;
        double ascender;
        double tracker;
    };
    // Rows: ascenders, trackers, descenders; the tracker is 1.3/5.1 of the bar height (1.9, 1.3, 1.9 mm).
    const Case cases[] = {
        {"royal mail sample", false, "BX11LT1A", "BX11LT1A", 0, 0, 1.9, 1.3},
        {"royal mail with space", false, "BX11 LT1A", "BX11LT1A", 0, 0.1, 1.9, 1.3},
        {"royal mail 10 mm", false, "SN34RD1A", "SN34RD1A", 10, 0, (10 - 10 * 1.3 / 5.1) / 2, 10 * 1.3 / 5.1},
        {"kix sample", true, "BX11LT1A", "BX11LT1A", 0, 0, 1.9, 1.3},
        {"kix too long draws its first 18", true, "2500GG30250CA00123X", "2500GG30250CA00123", 0, -0.1, 1.9, 1.3},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto g = create(c.kix);
        g->setText(c.text);
        g->setWidthAdjustment(c.adjustment);
        if (c.barHeight > 0)
        {
            g->setAutomaticBarHeight(false);
            g->setBarHeight(c.barHeight);
        }
        Testing::RecordingCanvas canvas;
        g->draw(&canvas, nullptr, {0.5, 0.25});
        const Testing::ModuleRows rows = Testing::dumpModules(Testing::zintDump(g->zintSymbology(), c.zintData));
        ASSERT_EQ(rows.size(), 3u);
        auto expected = Testing::expectedRects(rows, {BAR, GAP}, {c.ascender, c.tracker, c.ascender}, 0.5, 0.25);
        for (auto& r : expected)
        {
            r.x -= c.adjustment / 2;
            r.width += c.adjustment;
        }
        Testing::expectSameRects(canvas.rects, expected);
    }
    RM4SCCRoyalMailGenerator tall;
    tall.setAutomaticBarHeight(false);
    tall.setBarHeight(10);
    Testing::RecordingCanvas canvas;
    tall.draw(&canvas, nullptr, {0, 0});
    ASSERT_FALSE(canvas.rects.empty());
    EXPECT_NEAR(canvas.rects.front().height, 3.725, 5e-4);
    EXPECT_NEAR(canvas.rects.back().y, 6.2745, 1e-4); // 3.725 + 2.549
}
