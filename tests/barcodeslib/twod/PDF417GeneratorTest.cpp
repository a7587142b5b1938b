/*
 * Checks PDF417 output against zint's own dump and ZXing's reading, with most attention on the
 * column retry. When zint rejects a column count with an invalid-option warning, the generator
 * encodes again and lets zint choose the columns, so such settings still give a symbol. Recorded
 * rectangles are turned back into bits and compared with the dump, at widths that make a module 1
 * mm and a row 3 mm. One test also draws from several threads at once, since the encodings share
 * one lock.
 */
#include "barcodeslib/twod/PDF417Generator.h"

#include "barcodeslib/GeneratorsFactory.h"
#include "tests/barcodeslib/twod/ModuleMatrix.h"
#include "tests/support/PainterCanvas.h"
#include "tests/support/Readers.h"
#include "tests/support/RecordingCanvas.h"

#include <gtest/gtest.h>
#include <thread>
#include <vector>
#include <zint.h>

using namespace BarcodesLib;

namespace
{

// ISO/IEC 15438 5.3: start (17), left indicator (17), the data columns (17 each), right indicator (17), stop (18).
int modulesFor(int columns)
{
    // Takes a number of columns, not a list index: 2 columns give 69 + 34 = 103 modules and 13
    // give 69 + 221 = 290.
    return 69 + 17 * columns;
}

// Capital letters pack two to a codeword, so the length sets the space needed: 1000 letters take
// about 500 codewords.
std::string alphabet(std::size_t length)
{
    std::string text;
    for (std::size_t i = 0; i < length; ++i)
        text += static_cast<char>('A' + i % 26);
    return text;
}

} // namespace

TEST(PDF417Generator, Defaults)
{
    PDF417Generator g;
    EXPECT_EQ(g.text(), "Sample Text");
    EXPECT_EQ(g.fixedText(), "Sample Text");
    EXPECT_TRUE(g.automaticSetup());
    EXPECT_EQ(g.cols(), 0);
    EXPECT_EQ(g.errorCorrection(), 0);
    EXPECT_EQ(g.symbolWidth(), 103.0);
    EXPECT_EQ(g.validate(), NoError);
    EXPECT_EQ(PDF417Generator::id(), std::string("pdf-417"));
    EXPECT_EQ(PDF417Generator::name(), std::string("PDF-417"));
}

TEST(PDF417Generator, OptionLists)
{
    PDF417Generator g;
    // An index is one less than its column count: index 0 means 1 column.
    EXPECT_EQ(g.colsList(), "1 column,2 columns,3 columns,4 columns,5 columns,6 columns,7 columns,8 columns,"
                            "9 columns,10 columns,11 columns,12 columns,13 columns,14 columns,15 columns,16 columns,"
                            "17 columns,18 columns,19 columns,20 columns");
    // A level doubles the words of the one before: level n has 2^(n+1), so level 0 has 2 and level
    // 8 has 512.
    EXPECT_EQ(g.errorCorrectionList(),
              "2 words,4 words,8 words,16 words,32 words,64 words,128 words,256 words,512 words");
    // Both setters keep values outside the lists; a bad column count is dealt with at encoding.
    g.setCols(99);
    g.setErrorCorrection(-2);
    EXPECT_EQ(g.cols(), 99);
    EXPECT_EQ(g.errorCorrection(), -2);
}

// Statuses are zint 2.11's codes mapped by the bridge; a symbol is drawn exactly when validate says 0, and the
// retry in automatic columns turns zint's "columns" warnings into a drawn symbol.
TEST(PDF417Generator, ValidationMatchesDrawing)
{
    struct Case
    {
        const char* name;
        std::string text;
        bool automatic;
        int cols;
        int level;
        int expected;
    };
    // A symbol holds at most 928 codewords in 90 rows. About 500 for 1000 letters do not fit in
    // one column, but do fit once zint picks the columns. With 512 correction words added they
    // exceed 928, so no column count helps, and 3000 letters need about 1500 on their own.
    const Case cases[] = {
        {"empty", "", true, 0, 0, NotEnoughData},
        {"sample", "Sample Text", true, 0, 0, NoError},
        {"manual 2 columns, 512 words", "Sample Text", false, 1, 8, NoError},
        {"one column cannot hold it in 90 rows (warning 748): retried", alphabet(1000), false, 0, 2, NoError},
        {"columns out of range (warning 461): retried", "Sample Text", false, 99, 2, NoError},
        {"too long for 512 words (zint error 5)", alphabet(1000), false, 5, 8, TooMuchData},
        {"too long for any symbol (zint error 5)", alphabet(3000), true, 0, 0, TooMuchData},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        PDF417Generator g;
        g.setText(c.text);
        g.setAutomaticSetup(c.automatic);
        g.setCols(c.cols);
        g.setErrorCorrection(c.level);
        EXPECT_EQ(g.validate(), c.expected);
        Testing::RecordingCanvas canvas;
        g.draw(&canvas, nullptr, {0, 0});
        EXPECT_EQ(canvas.rects.empty(), c.expected != NoError);
        if (c.expected != NoError)
        {
            // With no symbol the size falls back to 10 x 10, whatever the symbol width of 103.
            EXPECT_EQ(g.size(nullptr), (Size{10, 10}));
        }
        // The retry changes the columns of the zint symbol and not the setting, so 99 is still 99
        // afterwards.
        EXPECT_EQ(g.cols(), c.cols);
    }
}

TEST(PDF417Generator, RetryOnlyOnInvalidOptionWarning)
{
    // The helper is called on a bare symbol with no encoding, so its effect on the options can be
    // seen alone. The symbol belongs to the test and is deleted at the end.
    zint_symbol* symbol = ZBarcode_Create();
    ASSERT_NE(symbol, nullptr);
    symbol->option_1 = 4;
    symbol->option_2 = 5;
    // Other columns cannot cure a text that is too long, so the helper declines and leaves
    // option_2 at 5.
    EXPECT_FALSE(retryWithAutomaticColumns(symbol, ZINT_ERROR_TOO_LONG));
    EXPECT_EQ(symbol->option_2, 5);
    // A true result asks the caller to encode again. Zero in option_2 leaves the columns to zint,
    // while the correction level in option_1 must survive.
    EXPECT_TRUE(retryWithAutomaticColumns(symbol, ZINT_WARN_INVALID_OPTION));
    EXPECT_EQ(symbol->option_2, 0);
    EXPECT_EQ(symbol->option_1, 4);
    ZBarcode_Delete(symbol);
    // A null symbol is answered with false and is not dereferenced.
    EXPECT_FALSE(retryWithAutomaticColumns(nullptr, ZINT_WARN_INVALID_OPTION));
}

// The retried symbol is exactly zint's symbol in automatic columns ("zint --dump" without --cols): 13 data columns
// and 40 rows for this text at level 2, nothing left over from the rejected first attempt.
TEST(PDF417Generator, RetriedSymbolMatchesZintAutomaticColumns)
{
    const std::string text = alphabet(1000);
    PDF417Generator g;
    g.setText(text);
    g.setAutomaticSetup(false);
    // Index 0 asks for one column, which cannot hold 1000 letters in 90 rows, so this setting
    // forces the retry.
    g.setCols(0);
    g.setErrorCorrection(2);
    // The level is passed although the columns are not, because the retry keeps the requested
    // correction level.
    const QStringList dump =
        Testing::zintDump(BARCODE_PDF417, QByteArray::fromStdString(text), {"--binary", "--secure=2"});
    const int width = modulesFor(13);
    ASSERT_EQ(dump.size(), 40);
    // As many millimetres as modules makes a module 1 mm wide; with rows of 3 mm the size is 290 x
    // 120.
    g.setSymbolWidth(width);
    EXPECT_EQ(g.size(nullptr), (Size{double(width), 3.0 * 40}));
    Testing::RecordingCanvas canvas;
    g.draw(&canvas, nullptr, {0, 0});
    EXPECT_EQ(Testing::matrixFromRects(canvas.rects, 1.0, 3.0, width, 40), Testing::matrixFromDump(dump, width));
}

// Two data columns give 103 modules a row; at 103 mm a module is 1 mm and a row 3 mm. The row count is zint's.
TEST(PDF417Generator, SizeAndModulesMatchZint)
{
    struct Case
    {
        const char* name;
        std::string text;
        int columns;
        int level;
    };
    // These are column counts: --cols takes them as they are and setCols takes one less.
    const Case cases[] = {
        {"2 columns, level 2", "Sample Text", 2, 2},
        {"4 columns, level 5", "PDF417 test 0123456789", 4, 5},
        {"6 columns, level 0", alphabet(200), 6, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const int width = modulesFor(c.columns);
        PDF417Generator g;
        g.setText(c.text);
        g.setAutomaticSetup(false);
        g.setCols(c.columns - 1);
        // The level goes to the generator and to --secure with the same number, with no shift by
        // one.
        g.setErrorCorrection(c.level);
        g.setSymbolWidth(width);
        const QStringList dump =
            Testing::zintDump(BARCODE_PDF417, QByteArray::fromStdString(c.text),
                              {"--binary", QString("--cols=%1").arg(c.columns), QString("--secure=%1").arg(c.level)});
        const int rows = dump.size();
        // A PDF417 symbol has at least 3 rows, so this also stops the test when the dump is empty.
        ASSERT_GT(rows, 2);
        EXPECT_EQ(g.size(nullptr), (Size{double(width), 3.0 * rows}));
        Testing::RecordingCanvas canvas;
        g.draw(&canvas, nullptr, {0, 0});
        for (const auto& r : canvas.rects)
            EXPECT_NEAR(r.height, 3.0, 1e-9);
        EXPECT_EQ(Testing::matrixFromRects(canvas.rects, 1.0, 3.0, width, rows), Testing::matrixFromDump(dump, width));
    }
}

// In automatic setup neither index is sent: the symbol is zint's own choice ("zint --dump" without --cols or
// --secure), 2 data columns (103 modules) for "Sample Text".
TEST(PDF417Generator, AutomaticSetupIgnoresIndexes)
{
    // Automatic setup is left on. If they were sent, these values would ask for 6 columns and 512
    // correction words, a clearly different symbol.
    PDF417Generator g;
    g.setCols(5);
    g.setErrorCorrection(8);
    const QStringList dump = Testing::zintDump(BARCODE_PDF417, "Sample Text", {"--binary"});
    const int rows = dump.size();
    ASSERT_GT(rows, 2);
    // The default width of 103 mm over 103 modules gives 1 mm each, so no width has to be set.
    EXPECT_EQ(g.size(nullptr), (Size{103, 3.0 * rows}));
    Testing::RecordingCanvas canvas;
    g.draw(&canvas, nullptr, {0, 0});
    EXPECT_EQ(Testing::matrixFromRects(canvas.rects, 1.0, 3.0, 103, rows), Testing::matrixFromDump(dump, 103));
}

// Every encoding takes the zint lock, so generators on eight threads draw what one thread draws.
TEST(PDF417Generator, SameOutputFromEightThreads)
{
    // Each call makes its own generator and canvas and returns the rectangles by value, so the
    // threads share no object of the test while drawing.
    auto drawOnce = []() {
        PDF417Generator g;
        g.setText(alphabet(300));
        Testing::RecordingCanvas canvas;
        g.draw(&canvas, nullptr, {0, 0});
        return canvas.rects;
    };
    // Drawn before any thread starts, so the reference comes from an encoding with nothing running
    // beside it.
    const auto reference = drawOnce();
    ASSERT_FALSE(reference.empty());
    // All eight slots exist before the threads start. Each thread keeps a reference to its own
    // slot, which would dangle if the vector grew, and no two threads write to the same one.
    std::vector<std::vector<Testing::RecordedRect>> results(8);
    std::vector<std::thread> threads;
    for (auto& result : results)
        threads.emplace_back([&result, &drawOnce]() { result = drawOnce(); });
    // Joining first makes the results complete before they are read, and keeps drawOnce and the
    // slots alive while threads use them.
    for (auto& t : threads)
        t.join();
    for (const auto& result : results)
    {
        // Equal sizes must be certain before the loop indexes both lists with i.
        ASSERT_EQ(result.size(), reference.size());
        for (std::size_t i = 0; i < result.size(); ++i)
            EXPECT_TRUE(Testing::nearlyEqual(result[i], reference[i])) << i;
    }
}

TEST(PDF417Generator, DecodesWithIndependentReader)
{
    std::string utf8;
    // Sixteen phrases of 19 bytes give 304 bytes, with no character cut at the end.
    while (utf8.size() < 300)
        utf8 += "Gr\xC3\xBC\xC3\x9F"
                "e aus K\xC3\xB6ln; ";
    struct Case
    {
        const char* name;
        std::string text;
        bool automatic;
        int cols;
        int level;
        double width;
    };
    // Widths keep modules at 0.5 mm or more, four or more pixels at 8 dots per millimetre (the retried symbol is
    // 290 modules wide).
    const Case cases[] = {
        {"defaults", "Sample Text", true, 0, 0, 103},
        {"300 bytes of UTF-8", utf8, true, 0, 0, 103},
        {"4 columns, level 4", "https://example.com/label/0042", false, 3, 4, 103},
        {"one column retried in automatic columns", alphabet(1000), false, 0, 2, 145},
    };
    GeneratorsFactory factory;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto generator = factory.create(PDF417Generator::id());
        auto* pdf = dynamic_cast<PDF417Generator*>(generator.get());
        ASSERT_NE(pdf, nullptr);
        pdf->setText(c.text);
        pdf->setAutomaticSetup(c.automatic);
        pdf->setCols(c.cols);
        pdf->setErrorCorrection(c.level);
        // For the retried symbol 145 mm over 290 modules is exactly 0.5 mm. Four columns have 69 +
        // 68 = 137 modules, about 0.75 mm each at 103 mm.
        pdf->setSymbolWidth(c.width);
        ASSERT_EQ(generator->validate(), NoError);
        const QImage image = Testing::renderWithMargins(generator, 8);
        // The list has one entry, so the reader must find a single symbol, and its text must be
        // the whole input even after a retry.
        EXPECT_EQ(Testing::zxingDecode(image, "PDF417"), QStringList{QString::fromStdString(c.text)});
    }
}
