/*
 * Compares the Aztec generator with two outside references: zint for statuses and modules, and
 * ZXing for the decoded text. Setters store their values unchecked, and a bad combination shows up
 * later in validate and as an empty drawing. To compare modules, a recording canvas collects the
 * drawn rectangles, which are turned back into rows of bits and set against zint's dump. The
 * decoding test goes through the factory and a rendered image instead.
 */
#include "barcodeslib/twod/AztecCodeGenerator.h"

#include "barcodeslib/GeneratorsFactory.h"
#include "tests/barcodeslib/twod/ModuleMatrix.h"
#include "tests/support/PainterCanvas.h"
#include "tests/support/Readers.h"
#include "tests/support/RecordingCanvas.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <zint.h>

using namespace BarcodesLib;

TEST(AztecCodeGenerator, Defaults)
{
    AztecCodeGenerator g;
    EXPECT_EQ(g.text(), "Sample Text");
    EXPECT_EQ(g.fixedText(), "Sample Text");
    EXPECT_TRUE(g.automaticSetup());
    EXPECT_EQ(g.symbolWidth(), 42.0);
    EXPECT_EQ(g.sizeIndex(), 0);
    EXPECT_EQ(g.errorCorrection(), 0);
    EXPECT_EQ(g.size(nullptr), (Size{42, 42}));
    EXPECT_EQ(g.validate(), NoError);
    EXPECT_EQ(AztecCodeGenerator::id(), std::string("aztec-code"));
    EXPECT_EQ(AztecCodeGenerator::name(), std::string("Aztec code"));
}

// Sizes of ISO/IEC 24778 Table 1: compact 15 + 4 (layers - 1); full range 19 + 4 (layers - 1) plus the
// reference-grid lines every 16 modules.
TEST(AztecCodeGenerator, OptionLists)
{
    AztecCodeGenerator g;
    EXPECT_EQ(g.errorCorrectionList(), "10% + 3 words,23% + 3 words,36% + 3 words,50% + 3 words");
    // The position in this list is the size index: 0 to 3 are compact, and full range starts at 4.
    // 19x19 therefore appears twice, as index 1 and as index 4. The fifth full-range size is 19 +
    // 4 * 4 = 35 plus 2 grid lines, hence the step from 31 to 37.
    EXPECT_EQ(g.sizeList(),
              "15x15 Compact,19x19 Compact,23x23 Compact,27x27 Compact,19x19,23x23,27x27,31x31,37x37,41x41,45x45,"
              "49x49,53x53,57x57,61x61,67x67,71x71,75x75,79x79,83x83,87x87,91x91,95x95,101x101,105x105,109x109,"
              "113x113,117x117,121x121,125x125,131x131,135x135,139x139,143x143,147x147,151x151");
    // Values outside the lists, and even a negative width, are stored and returned unchanged;
    // nothing is clamped.
    g.setSizeIndex(99);
    g.setErrorCorrection(-4);
    g.setSymbolWidth(-1);
    EXPECT_EQ(g.sizeIndex(), 99);
    EXPECT_EQ(g.errorCorrection(), -4);
    EXPECT_EQ(g.symbolWidth(), -1);
}

// Statuses are zint 2.11's codes mapped by the bridge; a symbol is drawn exactly when validate says 0.
TEST(AztecCodeGenerator, ValidationMatchesDrawing)
{
    struct Case
    {
        const char* name;
        std::string text;
        bool automatic;
        int size;
        int level;
        int expected;
    };
    // Indexes matter in manual setup alone: 99 and 9 give InvalidOptions there, yet the last row
    // passes with both because automatic setup is on. The bad level is just a warning in zint, but
    // it still counts as a failure and nothing is drawn.
    const Case cases[] = {
        {"empty", "", true, 0, 0, NotEnoughData},
        {"sample", "Sample Text", true, 0, 0, NoError},
        {"fits 19x19 full range", "Sample Text", false, 4, 1, NoError},
        {"too long for 15x15 compact (zint error 5)", std::string(100, 'x'), false, 0, 0, TooMuchData},
        {"too long for any size (zint error 5)", std::string(4000, 'x'), true, 0, 0, TooMuchData},
        {"size index out of range (zint error 8)", "Sample Text", false, 99, 0, InvalidOptions},
        {"level out of range (zint warning 2)", "Sample Text", false, 4, 9, InvalidOptions},
        {"automatic setup sends neither index", "Sample Text", true, 99, 9, NoError},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        AztecCodeGenerator g;
        g.setText(c.text);
        g.setAutomaticSetup(c.automatic);
        g.setSizeIndex(c.size);
        g.setErrorCorrection(c.level);
        EXPECT_EQ(g.validate(), c.expected);
        Testing::RecordingCanvas canvas;
        // Drawing goes ahead whatever validate returned, since a failed encoding must leave the
        // canvas empty.
        g.draw(&canvas, nullptr, {0, 0});
        EXPECT_EQ(canvas.rects.empty(), c.expected != NoError);
        // The size stays square at the default width even when there is no symbol to draw.
        EXPECT_EQ(g.size(nullptr), (Size{42, 42}));
    }
}

// The drawn modules are zint's: compared with "zint --dump" for the same size and level.
TEST(AztecCodeGenerator, ModulesMatchZint)
{
    struct Case
    {
        const char* name;
        std::string text;
        int size;
        int level;
        int modules;
    };
    const Case cases[] = {
        {"19x19 full range, 23 %", "Sample Text", 4, 1, 19},
        {"19x19 compact, 36 %", "AZTEC", 1, 2, 19},
        {"45x45, 50 %", std::string(120, 'Q'), 10, 3, 45},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        AztecCodeGenerator g;
        g.setText(c.text);
        g.setAutomaticSetup(false);
        g.setSizeIndex(c.size);
        g.setErrorCorrection(c.level);
        // Two millimetres for each module let the rectangles be converted back to module positions
        // by dividing by 2.
        g.setSymbolWidth(2.0 * c.modules);
        Testing::RecordingCanvas canvas;
        g.draw(&canvas, nullptr, {0, 0});
        // Just the height is fixed at one module, as a rectangle may span several dark modules in
        // its row.
        for (const auto& r : canvas.rects)
            EXPECT_NEAR(r.height, 2.0, 1e-9);
        // The generator's indexes start at 0 and zint's numbers at 1, so index 4 is --vers=5 and
        // level index 1 is --secure=2. Without the added 1 the dump would be of a different
        // symbol.
        const QStringList dump = Testing::zintDump(
            BARCODE_AZTEC, QByteArray::fromStdString(c.text),
            {"--binary", QString("--vers=%1").arg(c.size + 1), QString("--secure=%1").arg(c.level + 1)});
        // Stops here if zint chose another size, because the matrices below are both built for
        // c.modules columns.
        ASSERT_EQ(dump.size(), c.modules);
        EXPECT_EQ(Testing::matrixFromRects(canvas.rects, 2.0, 2.0, c.modules, c.modules),
                  Testing::matrixFromDump(dump, c.modules));
    }
}

TEST(AztecCodeGenerator, DrawsAtOrigin)
{
    AztecCodeGenerator g;
    g.setAutomaticSetup(false);
    g.setSizeIndex(4);
    g.setSymbolWidth(38);
    Testing::RecordingCanvas canvas;
    g.draw(&canvas, nullptr, {5, 7});
    ASSERT_FALSE(canvas.rects.empty());
    // The minima start far too high and the maxima at 0, so the first rectangle replaces all four;
    // this works because the origin (5, 7) is positive.
    double minX = 1e9, minY = 1e9, maxX = 0, maxY = 0;
    for (const auto& r : canvas.rects)
    {
        EXPECT_EQ(r.slot, 1);
        minX = std::min(minX, r.x);
        minY = std::min(minY, r.y);
        maxX = std::max(maxX, r.x + r.width);
        maxY = std::max(maxY, r.y + r.height);
    }
    // 19 modules of 2 mm; the corners of an Aztec symbol are not all dark, so the extent is checked as a bound.
    EXPECT_GE(minX, 5.0);
    EXPECT_GE(minY, 7.0);
    // The small allowance absorbs rounding when x and width are added; the lower bounds need no
    // such sum.
    EXPECT_LE(maxX, 5.0 + 38.0 + 1e-9);
    EXPECT_LE(maxY, 7.0 + 38.0 + 1e-9);
}

TEST(AztecCodeGenerator, DecodesWithIndependentReader)
{
    std::string longText;
    // Whole phrases of 19 bytes are added, so no UTF-8 sequence is cut; 22 of them give 418 bytes.
    // The literal is split after \x9F because the following "e" is a hexadecimal digit and would
    // be taken into the escape.
    while (longText.size() < 400)
        longText += "Gr\xC3\xBC\xC3\x9F"
                    "e aus K\xC3\xB6ln; ";
    struct Case
    {
        const char* name;
        std::string text;
        bool automatic;
        int size;
        int level;
    };
    // The manual rows use list positions: 3 is 27x27 compact and 7 is 31x31, while level 3 is 50 %
    // and level 0 is 10 %.
    const Case cases[] = {
        {"defaults", "Sample Text", true, 0, 0},
        {"400 bytes of UTF-8", longText, true, 0, 0},
        {"27x27 compact at 50 %", "https://example.com/a/0042", false, 3, 3},
        {"full range 31x31 at 10 %", "Line one\nLine two", false, 7, 0},
    };
    GeneratorsFactory factory;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto generator = factory.create(AztecCodeGenerator::id());
        auto* aztec = dynamic_cast<AztecCodeGenerator*>(generator.get());
        // A wrong type from the factory ends the test here, before the pointer is used.
        ASSERT_NE(aztec, nullptr);
        aztec->setText(c.text);
        aztec->setAutomaticSetup(c.automatic);
        aztec->setSizeIndex(c.size);
        aztec->setErrorCorrection(c.level);
        ASSERT_EQ(generator->validate(), NoError);
        const QImage image = Testing::renderWithMargins(generator, 8);
        EXPECT_EQ(Testing::zxingDecode(image, "Aztec"), QStringList{QString::fromStdString(c.text)});
    }
}
