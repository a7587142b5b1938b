/*
 * Checks how the GS1 DataMatrix generator chooses its symbol size, reports faulty items and
 * encodes data. In automatic setup the square option limits the choice of shape; otherwise the
 * size index picks an entry of the size list. The symbol width is given in millimetres and the
 * height follows from the ratio of rows to columns. The symbol has no text, so the tests pass a
 * null text measurement.
 */
#include "barcodeslib/gs1/GS1_DataMatrixGenerator.h"

#include "barcodeslib/GeneratorsFactory.h"
#include "tests/support/PainterCanvas.h"
#include "tests/support/Readers.h"
#include "tests/support/RecordingCanvas.h"

#include <gtest/gtest.h>

using namespace BarcodesLib;

TEST(GS1_DataMatrixGenerator, Defaults)
{
    GS1_DataMatrixGenerator g;
    EXPECT_EQ(GS1_DataMatrixGenerator::id(), std::string("gs1-datamatrix"));
    EXPECT_EQ(GS1_DataMatrixGenerator::name(), std::string("GS1 DataMatrix"));
    EXPECT_EQ(g.items(), (std::vector<GS1Item>{{0, "01", "98898765432106"}}));
    EXPECT_TRUE(g.automaticSetup());
    EXPECT_TRUE(g.squareSymbol());
    EXPECT_EQ(g.sizeIndex(), 0);
    EXPECT_EQ(g.symbolWidth(), 10.0);
    EXPECT_EQ(g.validate(), NoError);
    EXPECT_EQ(g.elementStringText(), "(01)98898765432106");
    EXPECT_EQ(g.size(nullptr), (Size{10, 10}));
    EXPECT_EQ(g.sizeList().substr(0, 18), "10x10,12x12,14x14,");
    const std::string rectangles = "8x18,8x32,12x26,12x36,16x36,16x48";
    // Only the two ends of the list are compared: the first three squares and, counted back from
    // the end, the six rectangles.
    EXPECT_EQ(g.sizeList().substr(g.sizeList().size() - rectangles.size()), rectangles);
}

// Sizes from ISO/IEC 16022 table 7, in zint 2.11's option_2 order.
TEST(GS1_DataMatrixGenerator, SizesAndStatus)
{
    const std::vector<GS1Item> sample{{0, "01", "98898765432106"}};
    const std::vector<GS1Item> longer{{0, "01", "98898765432106"}, {0, "10", "ABCDEFGHIJKLMNOPQRST"}};
    struct Case
    {
        const char* name;
        std::vector<GS1Item> items;
        bool automatic;
        bool square;
        // Counts from 0 in the order of the size list and matters only without automatic setup.
        // Index 25 is 8 rows by 32 columns, so a width of 10 mm gives a height of 10 x 8 / 32 =
        // 2.5 mm.
        int sizeIndex;
        int status;
        // Stays 10 x 10 mm even in rows where no symbol can be made, such as the one without
        // items.
        Size size;
    };
    // Month 13 passes gs1ItemError, which does not test dates, so InvalidDataFormat shows that
    // validate goes further than the item check.
    const Case cases[] = {
        {"8x32 chosen", sample, false, true, 25, NoError, {10, 2.5}},
        {"too long for 10x10", longer, false, true, 0, TooMuchData, {10, 10}},
        {"13 digits still encoded", {{0, "01", "9889876543210"}}, true, true, 0, NotEnoughData, {10, 10}},
        {"no items", {}, true, true, 0, IncorrectSymbols, {10, 10}},
        {"month 13", {{0, "17", "141301"}}, true, true, 0, InvalidDataFormat, {10, 10}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        GS1_DataMatrixGenerator g;
        g.setItems(c.items);
        g.setAutomaticSetup(c.automatic);
        g.setSquareSymbol(c.square);
        g.setSizeIndex(c.sizeIndex);
        EXPECT_EQ(g.validate(), c.status);
        const Size s = g.size(nullptr);
        EXPECT_NEAR(s.width, c.size.width, 1e-9);
        EXPECT_NEAR(s.height, c.size.height, 1e-9);
    }
}

// zint --dump of [01]98898765432106[10]12345: 18 x 18 when square, 12 x 26 when rectangles are allowed.
TEST(GS1_DataMatrixGenerator, SquareOptionInAutomaticSetup)
{
    GS1_DataMatrixGenerator g;
    g.setItems({{0, "01", "98898765432106"}, {0, "10", "12345"}});
    EXPECT_EQ(g.size(nullptr), (Size{10, 10}));
    g.setSquareSymbol(false);
    const Size free = g.size(nullptr);
    // The 26 columns fill the width of 10 mm, which leaves about 4.62 mm for the 12 rows.
    EXPECT_NEAR(free.height, 10.0 * 12 / 26, 1e-9);
}

TEST(GS1_DataMatrixGenerator, RefusedDataDrawsNothing)
{
    GS1_DataMatrixGenerator g;
    g.setItems({{0, "01", "98898765432106"}, {0, "10", "ABCDEFGHIJKLMNOPQRST"}});
    // The size index is still 0, which asks for 10x10, too small for these items. The generator
    // must then draw nothing at all, not a larger or cut symbol.
    g.setAutomaticSetup(false);
    Testing::RecordingCanvas canvas;
    g.draw(&canvas, nullptr, {0, 0});
    EXPECT_TRUE(canvas.rects.empty());
}

// ZXingReader prints the bytes of a GS1 DataMatrix without its leading FNC1 (symbology identifier ]d2) and each
// separating FNC1 as a GS character (0x1D).
TEST(GS1_DataMatrixGenerator, DecodesWithIndependentReader)
{
    struct Case
    {
        const char* name;
        std::vector<GS1Item> items;
        bool square;
        std::string decoded;
    };
    // Items of variable length and 8006 are followed by a separator unless they come last; 01
    // never is, as its length is predefined.
    const Case cases[] = {
        {"sample", {{0, "01", "98898765432106"}}, true, "0198898765432106"},
        {"parentheses inside an item",
         {{0, "10", "A(B)C"}, {0, "01", "98898765432106"}},
         true,
         "10A(B)C\x1D"
         "0198898765432106"},
        {"piece item",
         {{0, "01", "98898765432106"}, {0, "8006", "123456789012310102"}, {0, "21", "(7)"}},
         true,
         "0198898765432106"
         "8006123456789012310102\x1D"
         "21(7)"},
        {"rectangular",
         {{0, "01", "98898765432106"}, {0, "10", "ABCDEFGH"}},
         false,
         "0198898765432106"
         "10ABCDEFGH"},
        {"normalised data", {{0, "01", "9889876543210"}}, true, "0198898765432106"},
    };
    GeneratorsFactory factory;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto generator = factory.create("gs1-datamatrix");
        // The concrete class is needed here, because shape and width are set as well as the items.
        auto* dm = dynamic_cast<GS1_DataMatrixGenerator*>(generator.get());
        dm->setItems(c.items);
        dm->setSquareSymbol(c.square);
        // Twice the default width, which makes each module twice as wide for the reader.
        dm->setSymbolWidth(20);
        const QImage image = Testing::renderWithMargins(generator, 12);
        EXPECT_EQ(Testing::zxingDecode(image, "DataMatrix"), QStringList{QString::fromStdString(c.decoded)});
    }
}
