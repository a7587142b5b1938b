/*
 * Checks the GS1-128 generator from its settings to a readable symbol. A recording canvas keeps
 * the drawn rectangles and texts, and a fixed text measurement makes the sizes computable by hand
 * in millimetres. Status, text and bars are tested apart, because faulty items can still be drawn
 * in normalised form. The last test renders symbols made by the factory and reads them back with
 * zbar.
 */
#include "barcodeslib/gs1/GS1_128Generator.h"

#include "barcodeslib/GeneratorsFactory.h"
#include "tests/support/FixedTextMeasurement.h"
#include "tests/support/PainterCanvas.h"
#include "tests/support/Readers.h"
#include "tests/support/RecordingCanvas.h"

#include <gtest/gtest.h>
#include <zint.h>

using namespace BarcodesLib;

namespace
{

// A point is 1/72 inch and an inch 25.4 mm, so the default 7 pt text is about 2.47 mm.
constexpr double MM_PER_POINT = 25.4 / 72.0;
// ISO/IEC 15417: 11 modules a character and 13 for the stop. [01]98898765432106 is start C, FNC1, eight digit
// pairs and the check character: 11 x 11 + 13 = 134 modules.
constexpr double SAMPLE_WIDTH = 134 * 0.254;

// Takes the largest right edge and not that of the last rectangle, so the result does not depend
// on drawing order. It is 0 when nothing was drawn.
double barsRight(const Testing::RecordingCanvas& canvas)
{
    double right = 0;
    for (const auto& r : canvas.rects)
        right = std::max(right, r.x + r.width);
    return right;
}

} // namespace

TEST(GS1_128Generator, Defaults)
{
    GS1_128Generator g;
    EXPECT_EQ(GS1_128Generator::id(), std::string("gs1-128"));
    EXPECT_EQ(GS1_128Generator::name(), std::string("GS1-128"));
    EXPECT_EQ(g.items(), (std::vector<GS1Item>{{0, "01", "98898765432106"}}));
    EXPECT_EQ(g.validate(), NoError);
    EXPECT_EQ(g.humanReadableText(), "(01)98898765432106");
    EXPECT_TRUE(g.automaticBarHeight());
    EXPECT_EQ(g.barHeight(), 8.0);
    EXPECT_EQ(g.textSize(), 7.0);
    EXPECT_FALSE(g.lightMarginIndicator());
    EXPECT_TRUE(g.textBelow());
    EXPECT_EQ(g.textDistance(), 1.0);
    EXPECT_EQ(g.textFontFamily(), "Tessara_OCRB");
    EXPECT_EQ(g.widthAdjustment(), 0.0);
}

TEST(GS1_128Generator, SizeAndDrawing)
{
    // The text (18 characters at 7 pt) is narrower than the bars, so the bars set the width.
    const double textHeight = 0.7 * 7 * MM_PER_POINT;
    struct Case
    {
        const char* name;
        bool automatic;
        // Also set in automatic mode, where it must have no effect: 20 still gives bars of 8 mm.
        double height;
        double adjustment;
        double expectedHeight;
    };
    const Case cases[] = {
        {"automatic height", true, 20, 0, 8},
        {"custom height", false, 20, 0, 20},
        {"custom height clamped", false, 500, 0, 100},
        {"width adjustment widens drawn bars only", true, 0, 0.05, 8},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        GS1_128Generator g;
        g.setAutomaticBarHeight(c.automatic);
        g.setBarHeight(c.height);
        g.setWidthAdjustment(c.adjustment);
        Testing::FixedTextMeasurement m;
        const Size s = g.size(&m);
        EXPECT_NEAR(s.width, SAMPLE_WIDTH, 1e-9);
        // Bars, the text distance of 1 mm and the text height add up: 8 + 1 + 1.73 = 10.73 mm with
        // automatic height.
        EXPECT_NEAR(s.height, c.expectedHeight + 1 + textHeight, 1e-9);
        Testing::RecordingCanvas canvas;
        g.draw(&canvas, &m, {0, 0});
        ASSERT_FALSE(canvas.rects.empty());
        for (const auto& r : canvas.rects)
            EXPECT_NEAR(r.height, c.expectedHeight, 1e-9);
        // Start C begins with a bar of two modules.
        EXPECT_NEAR(canvas.rects.front().width, 2 * 0.254 + c.adjustment, 1e-9);
        // A bar grows by half the adjustment on each side, so the outer edge moves by only half:
        // 0.05 widens the first bar by 0.05 but moves the right end by 0.025.
        EXPECT_NEAR(barsRight(canvas), SAMPLE_WIDTH + c.adjustment / 2, 1e-9);
        ASSERT_EQ(canvas.texts.size(), 1u);
        EXPECT_EQ(canvas.texts[0].text, "(01)98898765432106");
        EXPECT_NEAR(canvas.texts[0].position.y, c.expectedHeight + 1, 1e-9);
    }
}

TEST(GS1_128Generator, LightMarginMarks)
{
    GS1_128Generator g;
    Testing::FixedTextMeasurement m;
    const double plain = g.size(&m).width;
    g.setLightMarginIndicator(true);
    const double markWidth = 0.5 * 7 * MM_PER_POINT;
    // The marks add four mark widths of about 1.23 mm to the symbol. Two of them lie left of the
    // first bar, which therefore starts at about 2.47 mm.
    EXPECT_NEAR(g.size(&m).width, plain + 4 * markWidth, 1e-9);
    Testing::RecordingCanvas canvas;
    g.draw(&canvas, &m, {0, 0});
    ASSERT_EQ(canvas.texts.size(), 3u);
    EXPECT_EQ(canvas.texts[0].text, "<");
    EXPECT_EQ(canvas.texts[1].text, ">");
    EXPECT_NEAR(canvas.rects.front().x, 2 * markWidth, 1e-9);
}

TEST(GS1_128Generator, ItemsAndStatus)
{
    struct Case
    {
        const char* name;
        std::vector<GS1Item> items;
        int status;
        std::string text;
        // Independent of the status: 13 digits report NotEnoughData, yet bars are drawn from the
        // completed 14 digits.
        bool bars;
    };
    const Case cases[] = {
        {"two items",
         {{0, "01", "98898765432106"}, {0, "10", "AB-123"}},
         NoError,
         "(01)98898765432106(10)AB-123",
         true},
        {"13 digits drawn normalised", {{0, "01", "9889876543210"}}, NotEnoughData, "(01)98898765432106", true},
        {"unknown AI left out",
         {{0, "01", "98898765432106"}, {0, "99999", "1"}},
         UnsupportedAppId,
         "(01)98898765432106",
         true},
        // zint refuses an empty element string (zint error 6).
        {"no items", {}, IncorrectSymbols, "", false},
        {"over 48 characters", {{0, "91", std::string(60, 'A')}}, TooMuchData, "(91)" + std::string(60, 'A'), false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        GS1_128Generator g;
        g.setItems(c.items);
        EXPECT_EQ(g.validate(), c.status);
        EXPECT_EQ(g.elementStringText(), c.text);
        // zint gets the same items in brackets.
        std::string zintText = c.text;
        // Swapping every parenthesis works only because no item in this table has one in its data.
        for (auto& ch : zintText)
            ch = ch == '(' ? '[' : ch == ')' ? ']' : ch;
        EXPECT_EQ(g.zintElementString(), zintText);
        Testing::FixedTextMeasurement m;
        Testing::RecordingCanvas canvas;
        g.draw(&canvas, &m, {0, 0});
        EXPECT_EQ(!canvas.rects.empty(), c.bars);
        // The text does not depend on the bars: the item with 60 letters draws its text although
        // it gets no bars.
        EXPECT_EQ(canvas.texts.size(), c.text.empty() ? 0u : 1u);
    }
}

TEST(GS1_128Generator, FixRepairsItems)
{
    GS1_128Generator g;
    g.setItems({{0, "01", "9889876543210"}, {0, "10", "AB 12"}});
    // The status is that of the first item, although the second has a space that is an error too.
    EXPECT_EQ(g.validate(), NotEnoughData);
    // Stores the normalised data in the items themselves, so the same check passes afterwards.
    g.fix();
    EXPECT_EQ(g.items()[0].data, "98898765432106");
    EXPECT_EQ(g.items()[1].data, "AB12");
    EXPECT_EQ(g.validate(), NoError);
}

// zbarimg prints GS1-128 without the leading FNC1 and with each separating FNC1 as a GS character (0x1D).
TEST(GS1_128Generator, DecodesWithIndependentReader)
{
    struct Case
    {
        const char* name;
        std::vector<GS1Item> items;
        std::string decoded;
    };
    // A separator follows 8006 although its length is fixed, because GS1 exempts only a set list
    // of identifiers, among them 01 and 11. The last item needs none. The literals are split after
    // \x1D because a hex escape would otherwise take in the digits that follow.
    const Case cases[] = {
        {"sample", {{0, "01", "98898765432106"}}, "0198898765432106"},
        {"parentheses inside an item",
         {{0, "01", "98898765432106"}, {0, "10", "A(B)C"}, {0, "21", "(1)"}},
         "0198898765432106"
         "10A(B)C\x1D"
         "21(1)"},
        {"piece item",
         {{0, "8006", "123456789012310102"}, {0, "10", "X1"}},
         "8006123456789012310102\x1D"
         "10X1"},
        {"normalised data",
         {{0, "01", "9889876543210"}, {0, "11", "2412"}},
         "0198898765432106"
         "11002412"},
    };
    GeneratorsFactory factory;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto generator = factory.create("gs1-128");
        // The factory returns a general generator, so the cast reaches the interface that accepts
        // items.
        dynamic_cast<IGS1Data*>(generator.get())->setItems(c.items);
        const QImage image = Testing::renderWithMargins(generator);
        // Comparing the whole list also demands that exactly one symbol is found.
        EXPECT_EQ(Testing::zbarDecode(image), QStringList{QString::fromStdString(c.decoded)});
    }
}
