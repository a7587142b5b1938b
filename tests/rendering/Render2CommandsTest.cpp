/*
 * Feeds millimetre drawing calls to a Render2Commands canvas and checks the DrawCommand list it
 * fills, which is in points with y pointing up. Most tests give the canvas a bounds rectangle and
 * an empty list, draw one shape, then pick commands out by type or by position. The last test
 * takes a finished QR Code recording from the fixtures and compares its commands with its own area
 * and bounds.
 */
#include "rendering/Render2Commands.h"

#include "barcodeslib/layout/TextAdapter.h"
#include "rendering/Units.h"
#include "tests/rendering/RenderingFixtures.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

using Rendering::mmToPt;

namespace
{

// Copies keep their recorded order, so the index in the result tells which step of a path a
// command is.
std::vector<DrawCommand> ofType(const DrawCommandList& list, int type)
{
    std::vector<DrawCommand> out;
    std::copy_if(list.begin(), list.end(), std::back_inserter(out),
                 [&](const DrawCommand& c) { return c.type == type; });
    return out;
}

} // namespace

TEST(Render2Commands, RectangleInPointsWithYUp)
{
    // 10 x 20 mm at the origin in a picture 56.692913 pt (20 mm) high.
    DrawCommandList list;
    Render2Commands canvas(QRectF(0, 0, mmToPt(10), mmToPt(20)), &list);
    canvas.drawRect(1, 0, 0, 10, 20, 0);
    // Fatal, because the fixed indices below would read past the end of a shorter list.
    ASSERT_EQ(list.size(), 10u);
    EXPECT_EQ(list[0].type, DrawCommand::BeginRect);
    EXPECT_EQ(list[1].colorIndex, 1);
    const std::vector<DrawCommand> moves = ofType(list, DrawCommand::MoveTo);
    const std::vector<DrawCommand> steps = ofType(list, DrawCommand::RLineTo);
    ASSERT_EQ(moves.size(), 1u);
    ASSERT_EQ(steps.size(), 4u);
    // The path starts at the rectangle's top-left corner. With y up, 0 mm from the top becomes the
    // full picture height.
    EXPECT_NEAR(moves[0].x1, 0, 1e-6);
    EXPECT_NEAR(moves[0].y1, 56.692913, 1e-6);
    // Steps are relative: down the left side, right along the bottom, up, and back left. They add
    // up to zero, so the outline ends where it began.
    const double expected[][2] = {{0, -56.692913}, {28.346457, 0}, {0, 56.692913}, {-28.346457, 0}};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_NEAR(steps[i].x1, expected[i][0], 1e-6) << i;
        EXPECT_NEAR(steps[i].y1, expected[i][1], 1e-6) << i;
    }
}

TEST(Render2Commands, ScaleOffsetsAndWidthAdjustment)
{
    struct Case
    {
        const char* name;
        double scale;
        double x, width, adjustment;
        // When false, the list must stay completely empty and the two expected values are not
        // read.
        bool drawn;
        // The left edge excludes the 10 pt offset, which the loop adds. For "adjusted and scaled",
        // the left edge is 2 x 2 - 0.1 = 3.9 mm and the width 1 x 2 + 0.2 = 2.2 mm. The swallowed
        // bar would be 0.05 - 0.1 = -0.05 mm wide.
        double expectedLeftPt, expectedWidthPt;
    };
    // The adjustment widens the bar by its value in final millimetres, half on each side, whatever the scale.
    const Case cases[] = {
        {"plain", 1, 2, 1, 0, true, mmToPt(2), mmToPt(1)},
        {"scaled", 2, 2, 1, 0, true, mmToPt(4), mmToPt(2)},
        {"adjusted", 1, 2, 1, 0.2, true, mmToPt(1.9), mmToPt(1.2)},
        {"adjusted and scaled", 2, 2, 1, 0.2, true, mmToPt(3.9), mmToPt(2.2)},
        {"adjustment swallows a 0.05 mm bar", 1, 2, 0.05, -0.1, false, 0, 0},
        {"zero width", 1, 2, 0, 0, false, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        DrawCommandList list;
        Render2Commands canvas(QRectF(-10, -10, 100, 100), &list);
        canvas.setOffsets(10, 10);
        // The scale does not multiply the 10 pt shift: the same 10 is expected at scale 1 and at
        // scale 2.
        canvas.setScale(c.scale);
        canvas.drawRect(1, c.x, 0, c.width, 5, c.adjustment);
        if (!c.drawn)
        {
            EXPECT_TRUE(list.empty());
            // Nothing was recorded, so indexing the moves below would read an empty vector.
            continue;
        }
        const std::vector<DrawCommand> moves = ofType(list, DrawCommand::MoveTo);
        const std::vector<DrawCommand> steps = ofType(list, DrawCommand::RLineTo);
        ASSERT_EQ(moves.size(), 1u);
        EXPECT_NEAR(moves[0].x1, c.expectedLeftPt + 10, 1e-9);
        EXPECT_NEAR(moves[0].y1, 100 - 10, 1e-9);
        // Step 1 is the rightward one, so its x is the full bar width. Step 0 only goes down.
        EXPECT_NEAR(steps[1].x1, c.expectedWidthPt, 1e-9);
    }
}

TEST(Render2Commands, EmptyTextIsAnEmptyFilledPath)
{
    DrawCommandList list;
    Render2Commands canvas(QRectF(0, 0, 100, 100), &list);
    canvas.drawText("", {0, 0}, BarcodesLib::FontSpec{}, 1, 0);
    std::vector<int> types;
    for (const DrawCommand& c : list)
        types.push_back(c.type);
    EXPECT_EQ(types, (std::vector<int>{DrawCommand::BeginText, DrawCommand::SetColor, DrawCommand::NewPath,
                                       DrawCommand::ClosePath, DrawCommand::Fill}));
}

TEST(Render2Commands, TextIsOneFilledOutlineWhoseInkTopsAtThePosition)
{
    // A measured text drawn where the text node puts it: its ink starts at the box's left and top.
    DrawCommandList list;
    Render2Commands canvas(QRectF(0, 0, 200, 100), &list);
    BarcodesLib::FontSpec font;
    font.family = "Liberation Sans";
    font.size = 20;
    font.measured = true;
    canvas.drawText("Hello", {10, 5}, font, 1, 0);
    EXPECT_EQ(ofType(list, DrawCommand::Fill).size(), 1u);
    EXPECT_EQ(ofType(list, DrawCommand::BeginText).size(), 1u);
    // A loose lower bound that shows letter shapes were traced; the exact number of segments
    // depends on the font.
    EXPECT_GT(ofType(list, DrawCommand::CurveTo).size() + ofType(list, DrawCommand::LineTo).size(), 10u);
    // Both start values lie far outside the picture, so the first point replaces them.
    double minX = 1e9, maxY = -1e9;
    for (const DrawCommand& c : list)
    {
        if (c.type == DrawCommand::MoveTo || c.type == DrawCommand::LineTo)
        {
            minX = std::min(minX, c.x1);
            maxY = std::max(maxY, c.y1);
        }
    }
    EXPECT_NEAR(minX, mmToPt(10), 0.01);
    // With y up, the top of the ink is the largest y: 5 mm is 14.17 pt, so about 85.83 pt.
    EXPECT_NEAR(maxY, 100 - mmToPt(5), 0.01);
}

TEST(Render2Commands, TwoPassRecordingCoversTheTotalArea)
{
    // A 42 mm QR Code with 5 mm margins: 52 mm square, background first, every point inside the bounds.
    const Rendering::RecordedPicture picture = Testing::recordQr("Tessara");
    EXPECT_NEAR(picture.area.total.width, 52, 1e-9);
    EXPECT_NEAR(picture.area.total.height, 52, 1e-9);
    EXPECT_NEAR(picture.bounds.width(), mmToPt(52), 1e-9);
    ASSERT_GT(picture.commands.size(), 10u);
    // Command 1 sets the colour and command 3 is the first move, as in a single rectangle. Slot 0
    // first means the background lies under everything else.
    EXPECT_EQ(picture.commands[1].colorIndex, 0);
    EXPECT_NEAR(picture.commands[3].x1, 0, 1e-9);
    EXPECT_NEAR(picture.commands[3].y1, mmToPt(52), 1e-9);
    for (const DrawCommand& c : picture.commands)
    {
        // Other commands are skipped; an RLineTo, for one, holds a distance and cannot be compared
        // with the bounds.
        if (c.type != DrawCommand::MoveTo)
            continue;
        EXPECT_GE(c.x1, -1e-9);
        EXPECT_LE(c.y1, picture.bounds.height() + 1e-9);
    }
}
