/*
 * Checks the one-row and the stacked DataBar Expanded generators side by side. Layout tests draw
 * onto a recording canvas and rebuild the module rows from the recorded rectangles, so row count,
 * heights and width can be compared with values worked out from the module size. Further cases
 * cover items that leave nothing to encode. The last test renders both forms and compares what
 * independent readers return with the items put in.
 */
#include "barcodeslib/gs1/DataBarExpandedGenerator.h"

#include "barcodeslib/GeneratorsFactory.h"
#include "barcodeslib/gs1/DataBarExpandedStackedGenerator.h"
#include "tests/support/FixedTextMeasurement.h"
#include "tests/support/PainterCanvas.h"
#include "tests/support/Readers.h"
#include "tests/support/RecordingCanvas.h"

#include <cmath>
#include <gtest/gtest.h>
#include <set>

using namespace BarcodesLib;

namespace
{

constexpr double MM_PER_POINT = 25.4 / 72.0;
constexpr double X = 0.254;
// The automatic bar height, 34 modules: 34 x 0.254 = 8.636 mm.
constexpr double H = 8.636;
// Three pixels a module. At 12 dots/mm (3.048 pixels a module) ZXingReader 1.4 misses some stacked symbols that it
// reads at whole-pixel modules.
constexpr double WHOLE_PIXEL_MODULES = 3 / X;

// The distinct rectangle tops and heights, top to bottom: one entry per drawn module row that holds a bar.
std::vector<std::pair<double, double>> drawnRows(const Testing::RecordingCanvas& canvas)
{
    // The set sorts by top edge and merges the bars of one row. Rounding to a millionth of a
    // millimetre keeps floating-point noise from splitting a row in two.
    std::set<std::pair<double, double>> rows;
    for (const auto& r : canvas.rects)
        rows.insert({std::round(r.y * 1e6) / 1e6, std::round(r.height * 1e6) / 1e6});
    return {rows.begin(), rows.end()};
}

// The right edge of the last bar, which equals the width only because the tests draw at x = 0.
// Light modules at the end are not included, and an empty canvas gives 0.
double barsWidth(const Testing::RecordingCanvas& canvas)
{
    double right = 0;
    for (const auto& r : canvas.rects)
        right = std::max(right, r.x + r.width);
    return right;
}

} // namespace

TEST(DataBarExpandedGenerator, Defaults)
{
    DataBarExpandedGenerator e;
    EXPECT_EQ(DataBarExpandedGenerator::id(), std::string("databar-expanded"));
    EXPECT_EQ(DataBarExpandedGenerator::name(), std::string("DataBar Expanded"));
    EXPECT_EQ(e.items(), (std::vector<GS1Item>{{0, "01", "12345678901231"}}));
    EXPECT_EQ(e.validate(), NoError);
    EXPECT_EQ(e.humanReadableText(), "(01)12345678901231");
    EXPECT_EQ(e.barHeight(), H);
    EXPECT_EQ(e.textSize(), 8.0);
    EXPECT_TRUE(e.textBelow());
    EXPECT_EQ(e.textDistance(), 1.0);
    // Asks the object at run time, through its base interface, whether it offers light margin
    // indicators; this generator must not.
    EXPECT_EQ(dynamic_cast<ILightMarginIndicator*>(static_cast<IGenerator*>(&e)), nullptr);

    DataBarExpandedStackedGenerator s;
    EXPECT_EQ(DataBarExpandedStackedGenerator::id(), std::string("databar-expanded-stacked"));
    EXPECT_EQ(DataBarExpandedStackedGenerator::name(), std::string("DataBar Expanded Stacked"));
    EXPECT_EQ(s.validate(), NoError);
    EXPECT_EQ(s.humanReadableText(), "(01)90614141000015(17)140704(10)AB-123");
    EXPECT_EQ(s.segments(), 0);
    // The setting is an index into this list: 0 is Auto and n stands for 2n segments, so 10 means
    // twenty.
    EXPECT_EQ(s.segmentsList(), "Auto,2 segments,4 segments,6 segments,8 segments,10 segments,12 segments,"
                                "14 segments,16 segments,18 segments,20 segments");
    // The setter stores the index as given, without clamping it to the list.
    s.setSegments(42);
    EXPECT_EQ(s.segments(), 42);
}

TEST(DataBarExpandedGenerator, OneRowOfBarHeight)
{
    struct Case
    {
        const char* name;
        bool automatic;
        double height;
        double expected;
    };
    // The height of 3 in the first case must have no effect, since the automatic height replaces
    // it. A custom height below 1 mm is raised to 1.
    const Case cases[] = {
        {"automatic 34 X", true, 3, H},
        {"custom", false, 20, 20},
        {"custom clamped to 1", false, 0.2, 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        DataBarExpandedGenerator g;
        g.setAutomaticBarHeight(c.automatic);
        g.setBarHeight(c.height);
        Testing::FixedTextMeasurement m;
        Testing::RecordingCanvas canvas;
        g.draw(&canvas, &m, {0, 0});
        const auto rows = drawnRows(canvas);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_NEAR(rows[0].second, c.expected, 1e-9);
        // zint --dump: 134 modules, the last one light.
        const Size s = g.size(&m);
        EXPECT_NEAR(s.width, 134 * X, 1e-9);
        EXPECT_NEAR(barsWidth(canvas), 133 * X, 1e-9);
        // Bars, then the text distance of 1 mm, then the text height at 8 points: 8.636 + 1 +
        // 1.976 = 11.612 mm in the automatic case.
        EXPECT_NEAR(s.height, c.expected + 1 + 0.7 * 8 * MM_PER_POINT, 1e-9);
        ASSERT_EQ(canvas.texts.size(), 1u);
        EXPECT_EQ(canvas.texts[0].text, "(01)12345678901231");
    }
}

TEST(DataBarExpandedGenerator, StackedRowHeights)
{
    // zint 2.11 puts the sample into three data rows (9 module rows): 2 x (8.636 + 0.762) + 8.636 mm.
    DataBarExpandedStackedGenerator g;
    // With the text hidden nothing has to be measured, so the calls below can pass a null
    // measurement.
    g.setTextVisible(false);
    Testing::RecordingCanvas canvas;
    g.draw(&canvas, nullptr, {0, 0});
    const auto rows = drawnRows(canvas);
    ASSERT_EQ(rows.size(), 9u);
    EXPECT_NEAR(g.size(nullptr).height, 27.432, 1e-9);
    // Between two data rows lie three separator rows, each one module high, so every fourth entry
    // starting at the first is a data row.
    const double heights[] = {H, X, X, X, H, X, X, X, H};
    double y = 0;
    for (std::size_t i = 0; i < rows.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_NEAR(rows[i].first, y, 1e-9);
        EXPECT_NEAR(rows[i].second, heights[i], 1e-9);
        // Adding up the heights shows that the rows touch: each one starts exactly where the one
        // before it ends.
        y += heights[i];
    }
    EXPECT_EQ(g.rowHeights(9), std::vector<double>(std::begin(heights), std::end(heights)));

    g.setAutomaticBarHeight(false);
    g.setBarHeight(1);
    // Five module rows are two data rows with one separator group between them. The custom height
    // applies to the data rows only; separators stay at one module.
    EXPECT_EQ(g.rowHeights(5), (std::vector<double>{1, X, X, X, 1}));
    // The sample still has three data rows of 1 mm and two groups of three separators: 3 + 6 x
    // 0.254 = 4.524 mm.
    EXPECT_NEAR(g.size(nullptr).height, 3 + 2 * 3 * X, 1e-9);
}

TEST(DataBarExpandedGenerator, SegmentsChangeRowWidth)
{
    DataBarExpandedStackedGenerator g;
    Testing::RecordingCanvas narrow;
    g.setTextVisible(false);
    // Index 1 allows two segments in a row and forces the sample into many short rows; index 10
    // allows twenty, which is enough for a single row.
    g.setSegments(1);
    g.draw(&narrow, nullptr, {0, 0});
    Testing::RecordingCanvas wide;
    g.setSegments(10);
    g.draw(&wide, nullptr, {0, 0});
    EXPECT_LT(barsWidth(narrow), barsWidth(wide));
    EXPECT_GT(drawnRows(narrow).size(), drawnRows(wide).size());
    EXPECT_EQ(drawnRows(wide).size(), 1u);
}

TEST(DataBarExpandedGenerator, NothingToEncode)
{
    struct Case
    {
        const char* name;
        std::vector<GS1Item> items;
        int status;
    };
    // Unknown identifiers give the encoder nothing to work with, so encodeStatus() is 6 in both
    // cases. validate() differs because it reports the item error first.
    const Case cases[] = {
        {"no items", {}, IncorrectSymbols},
        {"only unknown AIs", {{0, "99999", "1"}, {0, "", "2"}}, UnsupportedAppId},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Testing::FixedTextMeasurement m;
        DataBarExpandedGenerator e;
        e.setItems(c.items);
        EXPECT_EQ(e.validate(), c.status);
        EXPECT_EQ(e.encodeStatus(), 6);
        Testing::RecordingCanvas ce;
        e.draw(&ce, &m, {0, 0});
        EXPECT_TRUE(ce.rects.empty());
        EXPECT_TRUE(ce.texts.empty());
        // Without a symbol the one-row form still reports its bar height, while the stacked form
        // below has no rows to add up and reports zero.
        EXPECT_EQ(e.size(&m), (Size{0, H}));

        DataBarExpandedStackedGenerator s;
        s.setItems(c.items);
        EXPECT_EQ(s.validate(), c.status);
        Testing::RecordingCanvas cs;
        s.draw(&cs, &m, {0, 0});
        EXPECT_TRUE(cs.rects.empty());
        EXPECT_TRUE(cs.texts.empty());
        EXPECT_EQ(s.size(&m), (Size{0, 0}));
    }
}

// zbarimg prints DataBar Expanded with each separating FNC1 as a GS character (0x1D); ZXingReader 1.4 prints the
// element string with the AIs in parentheses, where an AI's parentheses and those inside its data look alike.
// zbarimg reads no stacked symbol, so the stacked form is judged by ZXingReader alone, as a pure image.
TEST(DataBarExpandedGenerator, DecodesWithIndependentReader)
{
    struct Case
    {
        const char* name;
        std::vector<GS1Item> items;
        // Null where zbarimg 0.23 misreads the symbol: it decodes the ISO 646 field "(1)" of AI 21 as "g4t1)", in
        // zint's own image of the same data too.
        const char* zbar;
        // Null where ZXingReader 1.4 reads no symbol of the data, in either form, zint's own images included.
        const char* zxing;
    };
    // The variable-length items 10 and 21 close the element string or are read by ZXingReader, so
    // a GS character appears only after 8006. Its literal is split behind \x1D because a hex
    // escape takes in all hex digits that follow, and the 10 of the next identifier would become
    // part of it.
    const Case cases[] = {
        {"sample", {{0, "01", "12345678901231"}}, "0112345678901231", nullptr},
        {"three items",
         {{0, "01", "90614141000015"}, {0, "17", "140704"}, {0, "10", "AB-123"}},
         "0190614141000015"
         "17140704"
         "10AB-123",
         "(01)90614141000015(17)140704(10)AB-123"},
        {"parentheses inside items",
         {{0, "01", "98898765432106"}, {0, "10", "A(B)C"}, {0, "21", "(1)"}},
         nullptr,
         "(01)98898765432106(10)A(B)C(21)(1)"},
        {"parenthesis inside the last item",
         {{0, "01", "98898765432106"}, {0, "10", "A(B)C"}},
         "0198898765432106"
         "10A(B)C",
         "(01)98898765432106(10)A(B)C"},
        {"piece item",
         {{0, "8006", "123456789012310102"}, {0, "10", "X1"}},
         "8006123456789012310102\x1D"
         "10X1",
         "(8006)123456789012310102(10)X1"},
    };
    GeneratorsFactory factory;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto expanded = factory.create("databar-expanded");
        // The factory returns the general generator interface, so the item list is reached by a
        // cast to the GS1 interface.
        dynamic_cast<IGS1Data*>(expanded.get())->setItems(c.items);
        ASSERT_EQ(expanded->validate(), NoError);
        const QImage image = Testing::renderWithMargins(expanded, WHOLE_PIXEL_MODULES);
        if (c.zbar)
        {
            EXPECT_EQ(Testing::zbarDecode(image), QStringList{QString::fromStdString(c.zbar)});
        }
        // Skips the stacked form as well, as no other reader is available to judge it.
        if (!c.zxing)
            continue;
        EXPECT_EQ(Testing::zxingDecode(image, "DataBarExpanded", true), QStringList{QString::fromStdString(c.zxing)});
        // Auto and then 2, 4 and 6 segments per row; the way the symbol is split into rows must
        // not change the decoded text.
        for (int segments : {0, 1, 2, 3})
        {
            SCOPED_TRACE(segments);
            auto stacked = factory.create("databar-expanded-stacked");
            dynamic_cast<IGS1Data*>(stacked.get())->setItems(c.items);
            dynamic_cast<IDataBarExpandedStacked*>(stacked.get())->setSegments(segments);
            ASSERT_EQ(stacked->validate(), NoError);
            EXPECT_EQ(
                Testing::zxingDecode(Testing::renderWithMargins(stacked, WHOLE_PIXEL_MODULES), "DataBarExpanded", true),
                QStringList{QString::fromStdString(c.zxing)});
        }
    }
}
