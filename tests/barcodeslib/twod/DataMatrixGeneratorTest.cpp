/*
 * Checks which Data Matrix size comes out of the settings, how it is drawn, and whether ZXing can
 * read it. A manual index picks a size directly, while in automatic setup the square flag decides
 * whether rectangles may be used. The chosen size shows in the height, as the width stays at the
 * symbol width. Drawing is checked on recorded rectangles and reading on a rendered image.
 */
#include "barcodeslib/twod/DataMatrixGenerator.h"

#include "barcodeslib/GeneratorsFactory.h"
#include "tests/support/PainterCanvas.h"
#include "tests/support/Readers.h"
#include "tests/support/RecordingCanvas.h"

#include <gtest/gtest.h>

using namespace BarcodesLib;

TEST(DataMatrixGenerator, Defaults)
{
    DataMatrixGenerator g;
    EXPECT_EQ(DataMatrixGenerator::id(), std::string("datamatrix"));
    EXPECT_EQ(DataMatrixGenerator::name(), std::string("Data Matrix"));
    EXPECT_EQ(g.text(), "Sample Text");
    EXPECT_EQ(g.fixedText(), "Sample Text");
    EXPECT_TRUE(g.automaticSetup());
    EXPECT_TRUE(g.squareSymbol());
    EXPECT_EQ(g.sizeIndex(), 0);
    EXPECT_EQ(g.symbolWidth(), 10.0);
    EXPECT_EQ(g.validate(), NoError);
    EXPECT_EQ(g.size(nullptr), (Size{10, 10}));
    // Names give rows before columns. Indexes 0 to 23 are the square sizes and the rectangles
    // follow from 24, which is why the tests use 24 for 8x18 and 25 for 8x32.
    EXPECT_EQ(g.sizeList(), "10x10,12x12,14x14,16x16,18x18,20x20,22x22,24x24,26x26,32x32,36x36,40x40,44x44,48x48,"
                            "52x52,64x64,72x72,80x80,88x88,96x96,104x104,120x120,132x132,144x144,8x18,8x32,12x26,"
                            "12x36,16x36,16x48");
}

// Symbol sizes from ISO/IEC 16022 table 7, as zint 2.11 numbers them in option_2.
TEST(DataMatrixGenerator, SizesAndStatus)
{
    struct Case
    {
        const char* name;
        std::string text;
        bool automatic;
        bool square;
        int sizeIndex;
        int status;
        Size size;
    };
    // Height is width * rows / columns, so 8x32 at 10 mm is 10 * 8 / 32 = 2.5 mm; without a symbol
    // the size is 10 x 10. A chosen rectangle wins over the square flag, as the first row shows.
    // Twenty digits pack into 10 codewords, which fill 8x32 exactly; among squares 14x14 holds 8,
    // so 16x16 is needed.
    const Case cases[] = {
        {"8x18 chosen", "123456", false, true, 24, NoError, {10, 10.0 * 8 / 18}},
        {"8x32 chosen", "123456", false, false, 25, NoError, {10, 2.5}},
        {"144x144 chosen", "A", false, true, 23, NoError, {10, 10}},
        {"too long for 10x10", "ABCDEFGHIJKLMNOP", false, true, 0, TooMuchData, {10, 10}},
        {"too long for any size", std::string(3200, 'x'), true, true, 0, TooMuchData, {10, 10}},
        {"empty", "", true, true, 0, NotEnoughData, {10, 10}},
        // zint 2.11 ignores an option_2 beyond its sizes and chooses the size itself.
        {"index 99", "A", false, true, 99, NoError, {10, 10}},
        // zint --dump of 20 digits: 8 x 32 when rectangles are allowed, 16 x 16 when square.
        {"rectangle allowed", "12345678901234567890", true, false, 0, NoError, {10, 2.5}},
        {"square only", "12345678901234567890", true, true, 0, NoError, {10, 10}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        DataMatrixGenerator g;
        g.setText(c.text);
        g.setAutomaticSetup(c.automatic);
        g.setSquareSymbol(c.square);
        g.setSizeIndex(c.sizeIndex);
        // The index is returned as set, even where zint ignores it and picks a size itself.
        EXPECT_EQ(g.sizeIndex(), c.sizeIndex);
        EXPECT_EQ(g.validate(), c.status);
        const Size s = g.size(nullptr);
        EXPECT_NEAR(s.width, c.size.width, 1e-9);
        EXPECT_NEAR(s.height, c.size.height, 1e-9);
    }
}

TEST(DataMatrixGenerator, DrawsSquareModulesFromOrigin)
{
    DataMatrixGenerator g;
    g.setText("123456");
    g.setAutomaticSetup(false);
    g.setSizeIndex(24); // 8 x 18
    Testing::RecordingCanvas canvas;
    g.draw(&canvas, nullptr, {2, 3});
    ASSERT_FALSE(canvas.rects.empty());
    // The width of 10 mm is shared by 18 columns, about 0.556 mm each, and rows have the same
    // height because modules are square.
    const double module = 10.0 / 18;
    // The finder's solid left column: every row starts with a dark module at the origin.
    int leftColumn = 0;
    // Each of the 8 rows must give exactly one rectangle that starts at x = 2, and the comparison
    // adds 1 for it.
    for (const auto& r : canvas.rects)
    {
        EXPECT_NEAR(r.height, module, 1e-9);
        EXPECT_EQ(r.slot, 1);
        leftColumn += std::abs(r.x - 2) < 1e-9;
    }
    EXPECT_EQ(leftColumn, 8);
    // The solid bottom row is one run across the whole symbol.
    const auto& last = canvas.rects.back();
    // The eighth row has index 7, so its top is 7 modules below the origin's y of 3. Taking the
    // last rectangle relies on rows being drawn from top to bottom.
    EXPECT_NEAR(last.y, 3 + 7 * module, 1e-9);
    EXPECT_NEAR(last.width, 10, 1e-9);

    // The same generator is used again, so the earlier symbol must not remain once the text is
    // empty.
    g.setText("");
    Testing::RecordingCanvas empty;
    g.draw(&empty, nullptr, {0, 0});
    EXPECT_TRUE(empty.rects.empty());
}

// ZXingReader prints the bytes of the symbol.
TEST(DataMatrixGenerator, DecodesWithIndependentReader)
{
    struct Case
    {
        const char* name;
        std::string text;
        bool automatic;
        bool square;
        int sizeIndex;
    };
    // The brackets must come back as plain characters and not be taken as marks around GS1
    // identifiers. The manual rows keep the square flag set, and index 25 still gives a rectangle.
    const Case cases[] = {
        {"defaults", "Sample Text", true, true, 0},
        {"rectangular", "12345678901234567890", true, false, 0},
        {"chosen 8x32", "123456", false, true, 25},
        {"chosen 26x26 with brackets", "[01](10)x", false, true, 8},
        {"UTF-8",
         "Gr\xC3\xBC\xC3\x9F"
         "e",
         true, true, 0},
    };
    GeneratorsFactory factory;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto generator = factory.create("datamatrix");
        auto* dm = dynamic_cast<DataMatrixGenerator*>(generator.get());
        dm->setText(c.text);
        dm->setAutomaticSetup(c.automatic);
        dm->setSquareSymbol(c.square);
        dm->setSizeIndex(c.sizeIndex);
        // Twice the default width: the 32 columns of the widest case become 0.625 mm each instead
        // of about 0.31 mm.
        dm->setSymbolWidth(20);
        ASSERT_EQ(generator->validate(), NoError);
        const QImage image = Testing::renderWithMargins(generator, 12);
        EXPECT_EQ(Testing::zxingDecode(image, "DataMatrix"), QStringList{QString::fromStdString(c.text)});
    }
}
