/*
 * Checks how texts are placed around a barcode: placeholders are filled in when an item is added,
 * and render later measures and draws the stored result. A TextAdapter over a 30 x 10 Box, with
 * fixed text measurements and a recording canvas, lets the expected rectangles be worked out by
 * hand. Order matters: a variable must be set before the item that uses it is added, and a text's
 * measurement must be fixed before render.
 */
#include "barcodeslib/layout/TextAdapter.h"

#include "tests/support/FixedTextMeasurement.h"
#include "tests/support/RecordingCanvas.h"

#include <gtest/gtest.h>
#include <map>
#include <stdexcept>

using namespace BarcodesLib;

namespace
{

// Its constant size makes the barcode rectangle {0, 0, 30, 10}, and its empty draw leaves nothing
// but the texts on the canvas.
class Box : public IDrawable
{
public:
    Size size(ITextMeasurement*) override { return {30, 10}; }
    void draw(ICanvas*, ITextMeasurement*, const Point&) override {}
};

std::shared_ptr<TextAdapter> adapter()
{
    return std::make_shared<TextAdapter>(std::make_shared<BarcodeAdapter>(std::make_shared<Box>(), 1.0));
}

// The font size passed on is 10, so the 9 that BoxesAndTotal finds on the canvas comes from the
// measurement.
void add(TextAdapter& a, const std::string& text, double x, double y, int alignment, double width = 0)
{
    a.addText(text, x, y, "Arial", "Regular", 10, false, alignment, width, 0, 12);
}

} // namespace

TEST(TextAdapter, PlaceholderReplacement)
{
    // Names are replaced in the sorted order of the map, one turn each. {a} becomes {b} and then x
    // because b follows a, while an {a} brought in by b stays, since the turn of a is over.
    struct Case
    {
        const char* name;
        std::map<std::string, std::string> variables;
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"example", {{"data", "12345"}, {"name", "Box"}}, "Item {DATA} / {Name}: {data}", "Item 12345 / Box: 12345"},
        {"self reference", {{"data", "{data}"}}, "{data}", "{data}"},
        {"case-insensitive name", {{"Data", "7"}}, "{data}{DATA}{Data}", "777"},
        {"later names see earlier values", {{"a", "{b}"}, {"b", "x"}}, "{a}", "x"},
        {"earlier names do not see later values", {{"a", "1"}, {"b", "{a}"}}, "{b}", "{a}"},
        {"non-ASCII letters match exactly", {{"\xC3\xA4", "1"}}, "{\xC3\x84}{\xC3\xA4}", "{\xC3\x84}1"},
        {"no braces", {{"data", "1"}}, "data", "data"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TextAdapter::replaceVariables(c.text, c.variables), c.expected);
    }
}

TEST(TextAdapter, InvalidUtf8IsRejectedWithoutAddingTheItem)
{
    auto a = adapter();
    EXPECT_THROW(add(*a, "bad \xFF", 0, 0, 0), std::range_error);
    // 0xC3 opens a two-byte sequence that is not completed here. Setting the value raises nothing;
    // the error comes from the add that uses it.
    a->setVariable("v", "\xC3");
    EXPECT_THROW(add(*a, "{v}", 0, 0, 0), std::range_error);
    EXPECT_TRUE(a->items().empty());
}

TEST(TextAdapter, RunawayVariablesAreRefusedBeforeTheTextGrows)
{
    // Eight names, each holding ten placeholders of the next: 10^7 copies of the last value if nothing stopped it.
    auto a = adapter();
    const std::string names = "abcdefgh";
    for (std::size_t i = 0; i + 1 < names.size(); ++i)
    {
        std::string value;
        for (int k = 0; k < 10; ++k)
            value += std::string("{") + names[i + 1] + "}";
        a->setVariable(std::string(1, names[i]), value);
    }
    a->setVariable("h", "xxxxxxxxxx");
    EXPECT_THROW(add(*a, "{a}", 0, 0, 0), std::length_error);
    EXPECT_TRUE(a->items().empty());
    // A few hundred characters of values nested four levels deep (340,000 characters) are refused as well.
    std::string a34;
    for (int k = 0; k < 34; ++k)
        a34 += "{b}";
    std::map<std::string, std::string> nested{{"a", a34}, {"e", "xxxxxxxxxx"}};
    // Index 0 is the variable's name and index 2 the name in its placeholders. 34 x 10 x 10 x 10
    // placeholders of e at ten characters each give the 340,000.
    for (const char* level : {"b{c}", "c{d}", "d{e}"})
    {
        std::string value;
        for (int k = 0; k < 10; ++k)
            value += std::string("{") + level[2] + "}";
        nested[std::string(1, level[0])] = value;
    }
    EXPECT_THROW(TextAdapter::replaceVariables("{a}", nested), std::length_error);
    // Up to the bound a text is filled in.
    const std::string atBound(TextAdapter::MAX_TEXT_LENGTH, 'y');
    EXPECT_EQ(TextAdapter::replaceVariables("{v}", {{"v", atBound}}).size(), TextAdapter::MAX_TEXT_LENGTH);
    EXPECT_THROW(TextAdapter::replaceVariables("{v}.", {{"v", atBound}}), std::length_error);
}

TEST(TextAdapter, VariablesAffectOnlyLaterItems)
{
    auto a = adapter();
    add(*a, "{x}", 0, 0, 0);
    a->setVariable("x", "1");
    add(*a, "{x}", 0, 0, 0);
    // An unknown name keeps its braces, and the stored item is not filled in again when x is set
    // afterwards.
    EXPECT_EQ(a->items()[0].text, "{x}");
    EXPECT_EQ(a->items()[1].text, "1");
}

TEST(TextAdapter, BoxesAndTotal)
{
    struct Case
    {
        const char* name;
        double x;
        double y;
        int alignment;
        double width;
        // The y given to addText points up, box coordinates point down. A 20 x 3 text centred at
        // (15, -12) gets left edge 15 - 20 / 2 = 5 and top 12 - 3 = 9. Right alignment ends the
        // box at x, 40 - 30 = 10. The larger of the asked and the measured width counts.
        Rect box;
        // Smallest rectangle around barcode and text box: with the text starting at -5 and the
        // barcode ending at 10, the height is 15.
        Rect total;
    };
    const Case cases[] = {
        {"centred below", 15, -12, 1, 0, {5, 9, 20, 3}, {0, 0, 30, 12}},
        {"centred above", 15, 2, 1, 0, {5, -5, 20, 3}, {0, -5, 30, 15}},
        {"right aligned wider box", 40, 0, 2, 30, {10, -3, 30, 3}, {0, -3, 40, 13}},
        {"narrow box uses measured width", 0, 0, 0, 5, {0, -3, 20, 3}, {0, -3, 30, 13}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto a = adapter();
        add(*a, "T", c.x, c.y, c.alignment, c.width);
        Testing::FixedTextMeasurement m;
        m.fix("T", {20, 3, 9, 0.5, 3});
        RenderArea measured;
        // Without a canvas this pass just measures; the drawing pass below must report the same
        // area, or a layout sized from the first would not fit.
        a->render(measured, nullptr, &m);
        EXPECT_EQ(measured.total, c.total);
        Testing::RecordingCanvas canvas;
        RenderArea drawn;
        a->render(drawn, &canvas, &m);
        EXPECT_EQ(drawn, measured);
        ASSERT_EQ(canvas.texts.size(), 1u);
        const auto& t = canvas.texts[0];
        EXPECT_EQ(t.position, (Point{c.box.x, c.box.y}));
        EXPECT_EQ(t.font.width, c.box.width);
        EXPECT_EQ(t.font.size, 9);
        EXPECT_EQ(t.font.scale, 0.5);
        EXPECT_TRUE(t.font.measured);
        EXPECT_EQ(t.alignment, c.alignment);
        EXPECT_EQ(measured.barcode, (Rect{0, 0, 30, 10}));
    }
}

TEST(TextAdapter, EmptyItemTakesNoSpace)
{
    auto a = adapter();
    a->setVariable("addon", "");
    // If this item counted, its y of 50 would stretch the total far above the barcode.
    add(*a, "{addon}", 0, 50, 0);
    add(*a, "T", 15, -12, 1);
    Testing::FixedTextMeasurement m;
    m.fix("T", {20, 3, 9, 0.5, 3});
    Testing::RecordingCanvas canvas;
    RenderArea area;
    a->render(area, &canvas, &m);
    EXPECT_EQ(area.total, (Rect{0, 0, 30, 12}));
    ASSERT_EQ(canvas.texts.size(), 1u);
    EXPECT_EQ(canvas.texts[0].text, "T");
}
