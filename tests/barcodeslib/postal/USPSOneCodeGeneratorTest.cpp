#include "barcodeslib/postal/USPSOneCodeGenerator.h"

#include "barcodeslib/GeneratorsFactory.h"
#include "tests/barcodeslib/postal/ModuleRows.h"
#include "tests/support/Readers.h"
#include "tests/support/RecordingCanvas.h"

#include <gtest/gtest.h>

using namespace BarcodesLib;

namespace
{

const std::string SAMPLE = "1234567890123456789012345678901";

} // namespace

TEST(USPSOneCodeGenerator, Defaults)
{
    USPSOneCodeGenerator g;
    EXPECT_EQ(USPSOneCodeGenerator::id(), std::string("onecode"));
    EXPECT_EQ(USPSOneCodeGenerator::name(), std::string("USPS OneCode"));
    EXPECT_EQ(GeneratorsFactory().name("onecode"), "USPS OneCode");
    EXPECT_EQ(g.text(), SAMPLE);
    EXPECT_EQ(g.validate(), NoError);
    EXPECT_TRUE(g.automaticBarHeight());
    EXPECT_EQ(g.barHeight(), 3.42);
    EXPECT_EQ(g.xDimension(), 0.43);
    EXPECT_EQ(g.widthAdjustment(), 0);
    // 65 bars of 0.43 mm with 64 gaps of 0.66 mm (USPS-B-3200: 65 bars).
    const Size s = g.size(nullptr);
    EXPECT_NEAR(s.width, 70.19, 1e-9);
    EXPECT_DOUBLE_EQ(s.height, 3.42);
}

TEST(USPSOneCodeGenerator, ValidationAndFixedText)
{
    struct Case
    {
        const char* name;
        std::string text;
        int status;
        std::string fixed;
    };
    const std::string twenty = SAMPLE.substr(0, 20);
    const Case cases[] = {
        {"sample: tracking and 11-digit routing code", SAMPLE, NoError, SAMPLE},
        {"tracking code only", twenty, NoError, twenty},
        {"5-digit routing code", SAMPLE.substr(0, 25), NoError, SAMPLE.substr(0, 25)},
        {"9-digit routing code", SAMPLE.substr(0, 29), NoError, SAMPLE.substr(0, 29)},
        {"19 digits", SAMPLE.substr(0, 19), NotEnoughData, SAMPLE.substr(0, 19) + "0"},
        {"21 digits", SAMPLE.substr(0, 21), NotEnoughData, SAMPLE.substr(0, 21) + "0000"},
        {"24 digits", SAMPLE.substr(0, 24), NotEnoughData, SAMPLE.substr(0, 24) + "0"},
        {"26 digits", SAMPLE.substr(0, 26), NotEnoughData, SAMPLE.substr(0, 26) + "000"},
        {"28 digits", SAMPLE.substr(0, 28), NotEnoughData, SAMPLE.substr(0, 28) + "0"},
        {"30 digits", SAMPLE.substr(0, 30), NotEnoughData, SAMPLE.substr(0, 30) + "0"},
        {"32 digits", SAMPLE + "2", TooMuchData, SAMPLE},
        {"second digit 5", "15" + twenty.substr(2), IncorrectSymbols, "14" + twenty.substr(2)},
        {"second digit 9", "19" + SAMPLE.substr(2), IncorrectSymbols, "14" + SAMPLE.substr(2)},
        {"count error wins over second digit", "17" + SAMPLE.substr(2, 17), NotEnoughData,
         "14" + SAMPLE.substr(2, 17) + "0"},
        {"empty", "", NotEnoughData, std::string(20, '0')},
        {"spaces", "1234 5678 9012 3456 7890", IncorrectSymbols, twenty},
        {"dash between the codes", twenty + "-12345", IncorrectSymbols, twenty + "12345"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        USPSOneCodeGenerator g;
        g.setText(c.text);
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

TEST(USPSOneCodeGenerator, DrawsZintRows)
{
    struct Case
    {
        const char* name;
        std::string text;
        QByteArray zintData; // the tracking code, and the routing code after a dash
        double barHeight;    // 0: automatic
        double adjustment;
        double ascender;
        double tracker;
    };
    // Rows: ascenders, trackers, descenders; the tracker is 1.04/3.42 of the bar height.
    const Case cases[] = {
        {"sample", SAMPLE, "12345678901234567890-12345678901", 0, 0, 1.19, 1.04},
        {"tracking code only", SAMPLE.substr(0, 20), "12345678901234567890", 0, 0, 1.19, 1.04},
        {"second digit repaired", "0900000000000000000012345", "04000000000000000000-12345", 0, 0.05, 1.19, 1.04},
        {"10 mm", SAMPLE.substr(0, 29), "12345678901234567890-123456789", 10, 0, (10 - 10 * 1.04 / 3.42) / 2,
         10 * 1.04 / 3.42},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        USPSOneCodeGenerator g;
        g.setText(c.text);
        g.setWidthAdjustment(c.adjustment);
        if (c.barHeight > 0)
        {
            g.setAutomaticBarHeight(false);
            g.setBarHeight(c.barHeight);
        }
        Testing::RecordingCanvas canvas;
        g.draw(&canvas, nullptr, {1, 1});
        const Testing::ModuleRows rows = Testing::dumpModules(Testing::zintDump(85, c.zintData));
        ASSERT_EQ(rows.size(), 3u);
        auto expected = Testing::expectedRects(rows, {0.43, 0.66}, {c.ascender, c.tracker, c.ascender}, 1, 1);
        for (auto& r : expected)
        {
            r.x -= c.adjustment / 2;
            r.width += c.adjustment;
        }
        // Every one of the 65 bars has its tracker part.
        EXPECT_EQ(std::count_if(expected.begin(), expected.end(), [&](const auto& r) { return r.y == 1 + c.ascender; }),
                  65);
        Testing::expectSameRects(canvas.rects, expected);
    }
    USPSOneCodeGenerator tall;
    tall.setAutomaticBarHeight(false);
    tall.setBarHeight(10);
    Testing::RecordingCanvas canvas;
    tall.draw(&canvas, nullptr, {0, 0});
    EXPECT_NEAR(canvas.rects.front().height, 3.480, 5e-4);
}
