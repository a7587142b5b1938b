/*
 * Builds render trees from small documents and checks which texts they draw and where texts,
 * borders and crop marks land. Each test creates a document, changes its texts or marks, and only
 * then calls render(), which returns the computed area together with the recorded canvas. Sizes
 * are mostly compared with the barcode rectangle of the same rendering, so the expectations hold
 * whatever size the symbol itself has.
 */
#include "rendering/RenderTree.h"

#include "model/elements/Marks.h"
#include "model/elements/TextBlocks.h"
#include "rendering/TextMeasurement.h"
#include "tests/rendering/RenderingFixtures.h"
#include "tests/support/RecordingCanvas.h"

#include <QVariantMap>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

using Model::Elements::Marks;
using Model::Elements::TextBlocks;
using Testing::newDocument;

namespace
{

class RenderTree : public ::testing::Test
{
protected:
    // Runs before each test body, so the preparation is done before any document is created or
    // rendered.
    void SetUp() override { Testing::prepareDocumentRendering(); }
};

struct Rendered
{
    // Starts zeroed and is filled in by the tree during rendering.
    BarcodesLib::RenderArea area{};
    Testing::RecordingCanvas canvas;
};

/// The document's tree drawn once onto a recording canvas (millimetres, y down, origin at the barcode's top-left).
std::unique_ptr<Rendered> render(const Model::Main& model)
{
    auto rendered = std::make_unique<Rendered>();
    TextMeasurement measurement;
    // The tree is a temporary that ends with this statement, and the measurement ends with the
    // function. Only the area and the recorded calls are handed back.
    Rendering::buildRenderTree(model, Testing::testFactory())->render(rendered->area, &rendered->canvas, &measurement);
    return rendered;
}

// Anchor and alignment use 0, 1 and 2 for left, centre and right. The defaults give a left-aligned
// block at the barcode's left edge, and the vertical offset is 3 mm in each test.
TextBlocks::Text block(const QString& text, int anchor = 0, int alignment = 0, double offsetH = 0)
{
    TextBlocks::Text b;
    b.text = text;
    b.fontFamily = "Liberation Sans";
    b.fontStyle = "Regular";
    b.anchor = anchor;
    b.alignment = alignment;
    b.offsetH = offsetH;
    b.offsetV = 3;
    return b;
}

} // namespace

TEST_F(RenderTree, TextBlocksReplaceGeneratorAndDocumentVariables)
{
    struct Case
    {
        const char* name;
        const char* symbology;
        const char* text;
        // These take precedence over generator values of the same name: with data set to "Mine",
        // {data} no longer gives "Sample Text". Numbers are written as text, so 42 becomes "42".
        QVariantMap variables;
        const char* expected;
    };
    // The EAN-13 check digit can be worked out by hand: digits 123456789012, weighted 1 and 3 in
    // turn, sum to 92, and 8 more reach 100. A name known to neither the document nor the
    // generator keeps its braces.
    const Case cases[] = {
        // Default data of the generators (fixedMainText, fixedAddonText).
        {"data of a QR Code", "qr-code", "{data}", {}, "Sample Text"},
        {"names ignore case", "qr-code", "[{MAIN}]", {}, "[Sample Text]"},
        {"check digit added", "ean-13", "{data} {addon}", {}, "1234567890128 12345"},
        {"GS1 element string", "gs1-128", "{main}", {}, "(01)98898765432106"},
        {"ISBN digits, hyphenated form, add-on and price",
         "isbn-13",
         "{data}|{isbn}|{addon}|{price}",
         {},
         "9781234567897|978-1-234-56789-7|51000|10"},
        {"the document's variable wins", "qr-code", "{data}", {{"data", "Mine"}}, "Mine"},
        {"the document's own variables", "code-128", "Lot {lot}: {data}", {{"lot", 42}}, "Lot 42: 1234567890"},
        {"unknown names stay", "code-128", "{nothing}", {}, "{nothing}"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto model = newDocument(c.symbology);
        model->set_textVariables(c.variables, true);
        model->get_texts()->resetTexts({block(c.text)});
        const auto rendered = render(*model);
        // Fatal, since back() on an empty list is undefined.
        ASSERT_FALSE(rendered->canvas.texts.empty());
        // The text node draws after the symbol, so its block is the last text.
        EXPECT_EQ(rendered->canvas.texts.back().text, c.expected);
    }
}

TEST_F(RenderTree, NoTextBlocksNoTexts)
{
    const auto model = newDocument("qr-code");
    // A variable alone draws nothing; only a text block can bring it onto the canvas. A QR Code
    // writes no text of its own either, so the list must be empty.
    model->set_textVariables({{"data", "Mine"}}, true);
    EXPECT_TRUE(render(*model)->canvas.texts.empty());
}

TEST_F(RenderTree, AnchorsCountFromTheScaledBarcode)
{
    struct Case
    {
        const char* name;
        double scale;
        int anchor, alignment;
        double offsetH;
        /// Where the block's box lands: its left edge, centre or right edge as fractions of the barcode width
        /// plus millimetres.
        double boxFraction, fractionOfBarcode, plusMm;
    };
    // The right-edge case expects the box's right edge at the barcode width minus 1 mm. Anchor 7
    // is outside 0 to 2 and falls back to the left edge instead of failing.
    const Case cases[] = {
        {"left edge, left aligned, 3 mm in", 1, 0, 0, 3, 0, 0, 3},
        {"centre, centred", 1, 1, 1, 0, 0.5, 0.5, 0},
        {"centre of a barcode at scale 2", 2, 1, 1, 0, 0.5, 0.5, 0},
        {"right edge, right aligned, 1 mm back", 1, 2, 2, -1, 1, 1, -1},
        {"unknown anchor counts from the left", 1, 7, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto model = newDocument("code-128");
        model->set_scale(c.scale, true);
        model->get_texts()->resetTexts({block("Anchored", c.anchor, c.alignment, c.offsetH)});
        const auto rendered = render(*model);
        const Testing::RecordedText& text = rendered->canvas.texts.back();
        // The recorded position is the left edge of the box, so a fraction of the text width leads
        // to its centre or right edge. The barcode width already includes the scale, which is why
        // scales 1 and 2 share the fraction 0.5.
        EXPECT_NEAR(text.position.x + c.boxFraction * text.font.width,
                    c.fractionOfBarcode * rendered->area.barcode.width + c.plusMm, 1e-9);
    }
}

TEST_F(RenderTree, MarksAroundTheBarcode)
{
    struct Case
    {
        const char* name;
        // Applied to the marks of a fresh document, so a case states only what differs from the
        // defaults and cannot affect the next one.
        std::function<void(Marks&)> setUp;
        /// Total size minus barcode size, or the fixed total when a canvas is on.
        double extraWidth, extraHeight;
        bool canvas;
        /// Width of the top band of the border (slot 1, as high as the border); 0 for none.
        double borderBandWidth;
    };
    const double W = 0.5;
    // Extra sizes add up both sides. Crop marks take 1 + 20 = 21 mm per side, so 42 mm per
    // direction on top of the 4 mm of margins.
    const Case cases[] = {
        {"2 mm margins by default", [](Marks&) {}, 4, 4, false, 0},
        {"no margins", [](Marks& m) { m.set_margins(false, true); }, 0, 0, false, 0},
        {"asymmetric margins",
         [](Marks& m) {
             // Left 5 plus the default right 2 gives 7 mm; the default top 2 plus bottom 0 gives 2
             // mm.
             m.set_leftMargin(5, true);
             m.set_bottomMargin(0, true);
         },
         7, 2, false, 0},
        {"border around the margins",
         [W](Marks& m) {
             // The border lies outside the margins and adds its width on each side: 4 + 2 x 0.5 =
             // 5 mm.
             m.set_border(true, true);
             m.set_borderWidth(W, true);
         },
         4 + 2 * W, 4 + 2 * W, false, -1},
        {"crop marks 1 mm away, 20 mm long", [](Marks& m) { m.set_cropMarks(true, true); }, 4 + 42, 4 + 42, false, 0},
        {"canvas keeps its size", [](Marks& m) { m.set_canvas(true, true); }, 100, 50, true, 0},
        {"border following the canvas lies inside its edge, inset by the padding",
         [W](Marks& m) {
             m.set_canvas(true, true);
             m.set_border(true, true);
             m.set_borderWidth(W, true);
             // Makes the border start from the canvas edge: 100 - 2 x 3 leaves a band 94 mm wide,
             // while the total stays 100 x 50 mm.
             m.set_borderFollowsCanvas(true, true);
             m.set_borderCanvasPadding(3, true);
         },
         100, 50, true, 100 - 2 * 3},
        {"border not following the canvas hugs the margins",
         [W](Marks& m) {
             m.set_canvas(true, true);
             m.set_border(true, true);
             m.set_borderWidth(W, true);
             // Has no effect here because the border does not follow the canvas; the band is still
             // measured from the barcode and its margins.
             m.set_borderCanvasPadding(3, true);
         },
         100, 50, true, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto model = newDocument("code-128");
        c.setUp(*model->get_marks());
        const auto rendered = render(*model);
        const BarcodesLib::Rect& barcode = rendered->area.barcode;
        const BarcodesLib::Rect& total = rendered->area.total;
        // A canvas fixes the total, so the barcode size must not be added in those cases.
        EXPECT_NEAR(total.width, c.canvas ? c.extraWidth : barcode.width + c.extraWidth, 1e-9);
        EXPECT_NEAR(total.height, c.canvas ? c.extraHeight : barcode.height + c.extraHeight, 1e-9);
        if (c.borderBandWidth == 0)
            continue;
        // -1: the band spans the barcode, its margins and both border widths.
        const double band = c.borderBandWidth > 0 ? c.borderBandWidth : barcode.width + 4 + 2 * W;
        bool found = false;
        // Searches all rectangles, so the test does not depend on drawing order. Slot, height and
        // width must all match within the tolerance.
        for (const Testing::RecordedRect& r : rendered->canvas.rects)
            found = found || (r.slot == 1 && std::abs(r.height - W) < 1e-9 && std::abs(r.width - band) < 1e-9);
        EXPECT_TRUE(found) << "no border band " << band << " mm wide";
    }
}

TEST_F(RenderTree, CropMarksLieInsideTheCanvas)
{
    const auto model = newDocument("qr-code");
    model->get_marks()->set_canvas(true, true);
    // Margins and crop marks need 46 mm besides the barcode, which would leave only 4 mm of the
    // default 50 mm canvas height.
    model->get_marks()->set_canvasWidth(200, true);
    model->get_marks()->set_canvasHeight(200, true);
    model->get_marks()->set_cropMarks(true, true);
    const auto rendered = render(*model);
    const BarcodesLib::Rect& total = rendered->area.total;
    int marks = 0;
    for (const Testing::RecordedRect& r : rendered->canvas.rects)
    {
        // Slot 2 holds the crop marks; background, symbol and border rectangles are passed over.
        if (r.slot != 2)
            continue;
        ++marks;
        // Compared with the total's own corner, not with zero: the origin is the barcode's
        // top-left, so marks to its left or above it have negative coordinates.
        EXPECT_GE(r.x, total.x);
        EXPECT_GE(r.y, total.y);
        EXPECT_LE(r.x + r.width, total.x + total.width);
        EXPECT_LE(r.y + r.height, total.y + total.height);
    }
    // Two marks at each of the four corners. The count also makes sure that the checks in the loop
    // ran at all.
    EXPECT_EQ(marks, 8);
}
