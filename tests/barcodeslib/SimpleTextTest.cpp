/*
 * Checks where a caption and the light-margin marks land around a block of bars. Text sizes come
 * from a fixed measurement, so the expected coordinates are plain arithmetic and no font is
 * needed. The size methods and the draw methods compute the same layout separately: one reports
 * the total extent, the other records the texts and returns where the caller has to place the
 * bars.
 */
#include "barcodeslib/BaseSimpleText.h"

#include "tests/support/FixedTextMeasurement.h"
#include "tests/support/RecordingCanvas.h"

#include <gtest/gtest.h>

using namespace BarcodesLib;

namespace
{

class TextOnly : public BaseSimpleTextWithLightMargins
{
public:
    std::string humanReadableText() override { return text; }
    std::string text = "TEXT";
};

// "TEXT" measures 20 by 3 and each mark 1 by 2; the positions expected below follow from these.
Testing::FixedTextMeasurement metrics()
{
    Testing::FixedTextMeasurement m;
    m.fix("TEXT", {20, 3, 7, 0.1, 3});
    m.fix("<", {1, 2, 7, 0.1, 2});
    m.fix(">", {1, 2, 7, 0.1, 2});
    return m;
}

} // namespace

TEST(BaseSimpleText, LayoutBelowAndAbove)
{
    struct Case
    {
        const char* name;
        Size bars;
        bool below;
        Size size;
        Point textAt;
        double textBox;
        Point barsAt;
    };
    // The total height is 10 for the bars, 1 for the default distance and 3 for the text. The
    // wider of bars and text sets the width and the narrower is centred: bars of 15 under a text
    // of 20 start at (20 - 15) / 2 = 2.5. With the text above, the bars move down by 3 + 1 = 4.
    const Case cases[] = {
        {"below", {30, 10}, true, {30, 14}, {0, 11}, 30, {0, 0}},
        {"text wider than bars", {15, 10}, true, {20, 14}, {0, 11}, 20, {2.5, 0}},
        {"above", {30, 10}, false, {30, 14}, {0, 0}, 30, {0, 4}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        TextOnly g;
        g.setTextBelow(c.below);
        auto m = metrics();
        Testing::RecordingCanvas canvas;
        EXPECT_EQ(g.simpleTextSize(c.bars, &m), c.size);
        const Point bars = g.drawSimpleText(&canvas, c.bars, &m, {0, 0});
        EXPECT_EQ(bars, c.barsAt);
        ASSERT_EQ(canvas.texts.size(), 1u);
        EXPECT_EQ(canvas.texts[0].position, c.textAt);
        EXPECT_EQ(canvas.texts[0].font.width, c.textBox);
        EXPECT_EQ(canvas.texts[0].alignment, 1);
        EXPECT_TRUE(canvas.texts[0].font.measured);
    }
}

// Hiding the caption removes its height and distance but not the marks. These add 2 on each side,
// so the width is 2 + 30 + 2 = 34 and the bars start at x = 2.
TEST(BaseSimpleText, HiddenTextStillDrawsMarks)
{
    TextOnly g;
    g.setTextVisible(false);
    auto m = metrics();
    EXPECT_EQ(g.simpleTextSize({30, 10}, &m), (Size{30, 10}));
    EXPECT_EQ(g.simpleTextWithMarksSize({30, 10}, &m, true), (Size{34, 10}));
    Testing::RecordingCanvas canvas;
    const Point bars = g.drawSimpleTextWithMarks(&canvas, {30, 10}, &m, {0, 0}, true);
    EXPECT_EQ(bars, (Point{2, 0}));
    ASSERT_EQ(canvas.texts.size(), 2u);
    EXPECT_EQ(canvas.texts[0].text, "<");
    EXPECT_EQ(canvas.texts[0].position, (Point{0, 8})); // bottom level with the bars
    EXPECT_EQ(canvas.texts[1].text, ">");
    // The right mark's area begins where the bars end, at 2 + 30.
    EXPECT_EQ(canvas.texts[1].position, (Point{32, 8}));
    EXPECT_EQ(canvas.texts[1].alignment, 2);
}

TEST(BaseSimpleText, MarksLevelWithTextBottom)
{
    TextOnly g;
    auto m = metrics();
    Testing::RecordingCanvas canvas;
    const Point bars = g.drawSimpleTextWithMarks(&canvas, {30, 10}, &m, {0, 0}, true);
    EXPECT_EQ(bars, (Point{2, 0}));
    ASSERT_EQ(canvas.texts.size(), 3u);
    // The mark's bottom edge meets the caption's at 14, so its top is at 12.
    EXPECT_EQ(canvas.texts[0].position.y, 10 + 1 + 3 - 2);
    // The caption is recorded after both marks, hence index 2, and shares the bars' left edge.
    EXPECT_EQ(canvas.texts[2].position, (Point{2, 11}));
}

// A distance of zero is honoured and does not fall back to the default of 1.
TEST(BaseSimpleText, ZeroDistanceTextTouchesBars)
{
    TextOnly g;
    g.setTextDistance(0);
    auto m = metrics();
    Testing::RecordingCanvas canvas;
    g.drawSimpleText(&canvas, {30, 10}, &m, {0, 0});
    EXPECT_EQ(canvas.texts[0].position.y, 10);
}
