/*
 * Checks how rows of modules become rectangles on a canvas, using a recording canvas that keeps
 * each rectangle for comparison. Adjacent dark modules merge into one rectangle, and light modules
 * only advance the x position. The last test covers the recording canvas itself, since the others
 * rely on what it stores.
 */
#include "barcodeslib/ModulePainter.h"

#include "tests/support/RecordingCanvas.h"

#include <gtest/gtest.h>

using namespace BarcodesLib;
using Testing::RecordedRect;
using Testing::RecordingCanvas;

namespace
{

// Characters other than 0 and 1 are skipped, so patterns may contain separators.
std::vector<bool> bits(const char* pattern)
{
    std::vector<bool> row;
    for (const char* p = pattern; *p; ++p)
        if (*p == '0' || *p == '1')
            row.push_back(*p == '1');
    return row;
}

void expectRects(const std::vector<RecordedRect>& actual, const std::vector<RecordedRect>& expected)
{
    // A fatal failure leaves only this helper, which is enough to keep the loop from indexing past
    // a shorter list.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_TRUE(Testing::nearlyEqual(actual[i], expected[i]))
            << ::testing::PrintToString(actual[i]) << " vs " << ::testing::PrintToString(expected[i]);
}

} // namespace

TEST(ModulePainter, OneRectanglePerDarkRun)
{
    struct Case
    {
        const char* name;
        std::vector<double> widths;
        const char* row;
        std::vector<RecordedRect> expected;
    };
    // Widths repeat by module position. With {0.5, 0.66}, the bars at modules 2 and 4 start at 0.5
    // + 0.66 = 1.16 and 2.32.
    const Case cases[] = {
        {"1101", {0.5}, "1101", {{1, 0, 0, 1.0, 10}, {1, 1.5, 0, 0.5, 10}}},
        {"00111", {0.5}, "00111", {{1, 1.0, 0, 1.5, 10}}},
        {"bar/gap widths", {0.5, 0.66}, "10101", {{1, 0, 0, 0.5, 10}, {1, 1.16, 0, 0.5, 10}, {1, 2.32, 0, 0.5, 10}}},
        {"empty row", {0.5}, "", {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        RecordingCanvas canvas;
        ModulePainter painter(&canvas, c.widths);
        painter.paintBitRows({bits(c.row)}, 0, 0, {10}, 0);
        expectRects(canvas.rects, c.expected);
    }
}

// Heights repeat by row, and each row starts where the last one ended: y runs 1, 1 + 3 = 4, 4 + 5
// = 9, and the third row takes height 3 again.
TEST(ModulePainter, RowsStackWithCyclingHeights)
{
    RecordingCanvas canvas;
    ModulePainter painter(&canvas, 1.0);
    painter.paintBitRows({bits("1"), bits("1"), bits("1")}, 2, 1, {3, 5}, 0);
    expectRects(canvas.rects, {{1, 2, 1, 1, 3}, {1, 2, 4, 1, 5}, {1, 2, 9, 1, 3}});
}

TEST(ModulePainter, RangeUsesPositionInWholeRow)
{
    RecordingCanvas canvas;
    ModulePainter painter(&canvas, std::vector<double>{1.0, 2.0});
    // The width cycle counts from the start of the row, not of the range, while x starts at the
    // given 0. Counting from the range would begin with width 1 instead of 2.
    painter.paintRowRange(bits("0111"), 1, 3, 0, 0, 4, 0);
    // modules 1 (width 2) and 2 (width 1) form one run
    expectRects(canvas.rects, {{1, 0, 0, 3, 4}});
}

TEST(ModulePainter, TwoWidthRowUsesOwnRatio)
{
    RecordingCanvas canvas;
    ModulePainter painter(&canvas, 0.254, 0.762);
    painter.paintTwoWidthRow(bits("111010001"), 0, 9, 2, 0, 0, 5, 0);
    // A run of three takes 0.762 and a single module 0.254, so the bars start at 0, at 0.762 +
    // 0.254 = 1.016 and at 1.016 + 0.254 + 0.762 = 2.032.
    expectRects(canvas.rects, {{1, 0, 0, 0.762, 5}, {1, 1.016, 0, 0.254, 5}, {1, 2.032, 0, 0.254, 5}});
}

TEST(RecordingCanvas, WidthAdjustmentAndScaleContract)
{
    RecordingCanvas canvas;
    canvas.drawRect(1, 0, 0, 0, 1, 0);
    canvas.drawRect(1, 0, 0, 0.2, 1, -0.2);
    // Both calls end with zero width, the second through 0.2 - 0.2, and such rectangles are not
    // recorded.
    EXPECT_TRUE(canvas.rects.empty());
    canvas.drawRect(1, 1, 0, 0.33, 1, 0.1);
    ASSERT_EQ(canvas.rects.size(), 1u);
    EXPECT_NEAR(canvas.rects[0].width, 0.43, 1e-12);
    // The adjustment widens the bar evenly on both sides, so x moves left by half of it: 1 - 0.05.
    EXPECT_NEAR(canvas.rects[0].x, 0.95, 1e-12);
    canvas.setScale(2);
    canvas.drawRect(1, 0, 0, 0.33, 1, 0.1);
    // Scale applies to the width but not to the adjustment: 0.33 * 2 + 0.1 = 0.76.
    EXPECT_NEAR(canvas.rects[1].width, 0.76, 1e-12);
}
