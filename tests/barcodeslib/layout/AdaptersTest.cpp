/*
 * Checks the layout adapters, which wrap one another around a barcode and enlarge, shrink or
 * replace the area it takes up. Each chain is rendered twice, first without a canvas to measure
 * and then on a recording canvas to draw, and both passes must report the same area. Coordinates
 * are in millimetres from the symbol's top left corner with y pointing down, so growth to the left
 * or top gives negative values.
 */
#include "barcodeslib/layout/Adapters.h"

#include "tests/support/FixedTextMeasurement.h"
#include "tests/support/RecordingCanvas.h"

#include <gtest/gtest.h>

using namespace BarcodesLib;
using Testing::RecordedRect;

namespace
{

/// A 30 x 10 mm drawable that draws one ink rectangle over its whole box and records the scale it saw.
class Box : public IDrawable
{
public:
    Size size(ITextMeasurement*) override { return {30, 10}; }
    void draw(ICanvas* canvas, ITextMeasurement*, const Point& origin) override
    {
        seenScale = dynamic_cast<IRenderingCanvas*>(canvas)->scale();
        // Always drawn unscaled; the canvas applies the scale, so at scale 2 it records 60 x 20.
        canvas->drawRect(1, origin.x, origin.y, 30, 10, 0);
    }
    // Stays 0 until draw is called, as measuring does not touch it.
    double seenScale = 0;
};

struct ChainRun
{
    RenderArea measured;
    RenderArea drawn;
    Testing::RecordingCanvas canvas;
};

// The null canvas makes the first pass measure only, so the recorded rectangles come from the
// second pass alone.
ChainRun renderBoth(IRenderable& root)
{
    ChainRun run;
    Testing::FixedTextMeasurement m;
    root.render(run.measured, nullptr, &m);
    root.render(run.drawn, &run.canvas, &m);
    return run;
}

// Through out a test keeps hold of the box inside the adapter and can read the scale it saw.
std::shared_ptr<IRenderable> box(double scale = 1, std::shared_ptr<Box>* out = nullptr)
{
    auto b = std::make_shared<Box>();
    if (out)
        *out = b;
    return std::make_shared<BarcodeAdapter>(b, scale);
}

void expectRect(const RecordedRect& actual, const RecordedRect& expected)
{
    EXPECT_TRUE(Testing::nearlyEqual(actual, expected))
        << ::testing::PrintToString(actual) << " vs " << ::testing::PrintToString(expected);
}

} // namespace

TEST(LayoutChain, TotalsOfEachAdapter)
{
    struct Case
    {
        const char* name;
        std::shared_ptr<IRenderable> root;
        Rect total;
    };
    auto canvasOn = [](Size size, Point offset) { return std::make_shared<CanvasAdapter>(box(), size, offset); };
    // A canvas is centred on the symbol: (30 - 50) / 2 = -10 and (10 - 40) / 2 = -15. The offset
    // 2, 3 moves the symbol right and up within it, giving -10 - 2 = -12 and -15 + 3 = -12. Crop
    // marks add distance and length on each side, 3 + 5 = 8, but not their thickness.
    const Case cases[] = {
        {"margins", std::make_shared<MarginsAdapter>(box(), 2, 3, 4, 5), {-2, -3, 36, 18}},
        {"negative margins", std::make_shared<MarginsAdapter>(box(), -1, -1, -1, -1), {1, 1, 28, 8}},
        {"border", std::make_shared<BorderAdapter>(box(), 1), {-1, -1, 32, 12}},
        {"crop marks", std::make_shared<CropMarksAdapter>(box(), 3, 0.25, 5), {-8, -8, 46, 26}},
        {"canvas", canvasOn({50, 40}, {0, 0}), {-10, -15, 50, 40}},
        {"canvas with offset", canvasOn({50, 40}, {2, 3}), {-12, -12, 50, 40}},
        {"canvas smaller than symbol", canvasOn({20, 8}, {0, 0}), {5, 1, 20, 8}},
        {"canvas ignores inner growth",
         std::make_shared<CanvasAdapter>(std::make_shared<MarginsAdapter>(box(), 100, 100, 100, 100), Size{50, 40},
                                         Point{0, 0}),
         {-10, -15, 50, 40}},
        {"scaled background", std::make_shared<BackgroundAdapter>(box(2)), {0, 0, 60, 20}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ChainRun run = renderBoth(*c.root);
        EXPECT_EQ(run.measured.total, c.total);
        EXPECT_EQ(run.drawn, run.measured);
    }
}

TEST(LayoutChain, BorderRectangles)
{
    BorderAdapter border(box(), 1);
    ChainRun run = renderBoth(border);
    ASSERT_EQ(run.canvas.rects.size(), 5u); // the symbol, then the frame
    // The sides come in the order top, left, bottom, right. Each runs the full length of the grown
    // area, so they overlap at the corners.
    expectRect(run.canvas.rects[1], {1, -1, -1, 32, 1});
    expectRect(run.canvas.rects[2], {1, -1, -1, 1, 12});
    expectRect(run.canvas.rects[3], {1, -1, 10, 32, 1});
    expectRect(run.canvas.rects[4], {1, 30, -1, 1, 12});
}

TEST(LayoutChain, TooNarrowBorderIsNotDrawnButGrows)
{
    // An inner total shrunk to -3 x -3: the grown 1 x 1 rectangle is not wider than the border of 2.
    auto inner = std::make_shared<MarginsAdapter>(box(), 0, 0, -33, -13);
    BorderAdapter border(inner, 2);
    ChainRun run = renderBoth(border);
    EXPECT_EQ(run.measured.total, (Rect{-2, -2, 1, 1}));
    EXPECT_EQ(run.canvas.rects.size(), 1u);
}

TEST(LayoutChain, CropMarkRectangles)
{
    CropMarksAdapter marks(box(), 3, 0.25, 5);
    ChainRun run = renderBoth(marks);
    ASSERT_EQ(run.canvas.rects.size(), 9u);
    // A mark is centred on the edge it points to: 0 - 0.25 / 2 = -0.125 and 10 - 0.125 = 9.875. It
    // starts 3 mm away from the symbol, so those on the right begin at 33.
    expectRect(run.canvas.rects[1], {2, -8, -0.125, 5, 0.25});
    expectRect(run.canvas.rects[2], {2, -8, 9.875, 5, 0.25});
    expectRect(run.canvas.rects[3], {2, 33, -0.125, 5, 0.25});
    expectRect(run.canvas.rects[5], {2, -0.125, -8, 0.25, 5});
    expectRect(run.canvas.rects[8], {2, 29.875, 13, 0.25, 5});
}

TEST(LayoutChain, BackgroundFirstAndScaleRestored)
{
    std::shared_ptr<Box> drawable;
    BackgroundAdapter root(box(2, &drawable));
    ChainRun run = renderBoth(root);
    run.canvas.setScale(1);
    ASSERT_EQ(run.canvas.rects.size(), 2u);
    // The background must be recorded first, or it would cover the symbol. It takes the scaled
    // size, 2 x 30 by 2 x 10.
    expectRect(run.canvas.rects[0], {0, 0, 0, 60, 20});
    expectRect(run.canvas.rects[1], {1, 0, 0, 60, 20});
    EXPECT_EQ(drawable->seenScale, 2);
    EXPECT_EQ(run.canvas.scale(), 1);
}

TEST(LayoutChain, BorderFollowingTheCanvas)
{
    // canvas, then -padding, -border width, border, +padding: the frame sits inside the canvas
    std::shared_ptr<IRenderable> node = std::make_shared<CanvasAdapter>(box(), Size{50, 40}, Point{0, 0});
    // The area goes from -10, -15, 50 x 40 to 48 x 38 after the padding and 47 x 37 after the
    // border width. The border grows it back to 48 x 38 at -9, -14, and the last margins restore
    // the canvas. Another order would move the frame.
    node = std::make_shared<MarginsAdapter>(node, -1, -1, -1, -1);
    node = std::make_shared<MarginsAdapter>(node, -0.5, -0.5, -0.5, -0.5);
    node = std::make_shared<BorderAdapter>(node, 0.5);
    node = std::make_shared<MarginsAdapter>(node, 1, 1, 1, 1);
    BackgroundAdapter root(node);
    ChainRun run = renderBoth(root);
    EXPECT_EQ(run.measured.total, (Rect{-10, -15, 50, 40}));
    // Background, symbol and the four sides of the frame, so the frame starts at index 2.
    ASSERT_EQ(run.canvas.rects.size(), 6u);
    expectRect(run.canvas.rects[0], {0, -10, -15, 50, 40});
    expectRect(run.canvas.rects[2], {1, -9, -14, 48, 0.5});
    expectRect(run.canvas.rects[3], {1, -9, -14, 0.5, 38});
}
