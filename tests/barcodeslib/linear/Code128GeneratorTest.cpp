/*
 * Checks the Code 128 generator, which encodes through zint in Auto mode and through its own
 * encoder when set A, B or C is forced. The code set therefore decides which characters are
 * allowed and how long a text may be. The same repaired text is printed, drawn and stored by fix.
 * Bars are compared with zint's rows, read back by zbar, and drawn from several threads at once.
 */
#include "barcodeslib/linear/Code128Generator.h"

#include "barcodeslib/GeneratorsFactory.h"
#include "tests/barcodeslib/linear/LinearTestSupport.h"
#include "tests/support/FixedTextMeasurement.h"

#include <gtest/gtest.h>
#include <thread>
#include <zint.h>

using namespace BarcodesLib;

namespace
{

// Indexes into the list "Auto,A,B,C"; the order must stay the same as in codeSetList.
constexpr int AUTO = 0;
constexpr int SET_A = 1;
constexpr int SET_B = 2;
constexpr int SET_C = 3;

std::shared_ptr<Code128Generator> generator(const std::string& text, int codeSet = AUTO)
{
    auto g = std::make_shared<Code128Generator>();
    g->setText(text);
    g->setCodeSet(codeSet);
    return g;
}

} // namespace

TEST(Code128Generator, DefaultsAndRegistry)
{
    auto created = GeneratorsFactory().create("code-128");
    ASSERT_TRUE(dynamic_cast<Code128Generator*>(created.get()));
    EXPECT_EQ(GeneratorsFactory().name("code-128"), "Code-128");
    Code128Generator g;
    EXPECT_EQ(g.text(), "1234567890");
    EXPECT_EQ(g.codeSet(), AUTO);
    EXPECT_EQ(g.codeSetList(), "Auto,A,B,C");
    EXPECT_FALSE(g.lightMarginIndicator());
    EXPECT_EQ(g.textSize(), 7.0);
    EXPECT_EQ(g.barHeight(), 8.0);
    EXPECT_EQ(g.validate(), NoError);
}

TEST(Code128Generator, SetCodeSet)
{
    struct Case
    {
        const char* name;
        int index;
        int expected;
    };
    const Case cases[] = {
        {"A", 1, 1}, {"B", 2, 2}, {"C", 3, 3}, {"Auto", 0, 0}, {"7 selects Auto", 7, 0}, {"-1 selects Auto", -1, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Code128Generator g;
        // Starts from C so that a fallback to Auto shows: if an index of 7 were merely ignored,
        // the set would still be 3.
        g.setCodeSet(SET_C);
        g.setCodeSet(c.index);
        EXPECT_EQ(g.codeSet(), c.expected);
    }
}

TEST(Code128Generator, ValidationAndFixedText)
{
    struct Case
    {
        const char* name;
        std::string text;
        int codeSet;
        // When a text has several problems one status wins. "12a3" reports the letter and not the
        // odd count left without it, and 81 digits in set C report the length, although 81 is odd
        // as well.
        int status;
        // Foreign characters go first, then the length is cut, and set C also needs an even count:
        // "12a3" becomes "123" and then "12". In Auto the cut depends on the symbol characters
        // needed, so 80 digits stay whole as 40 pairs while 80 letters shrink to 60. Forced sets
        // allow 80 letters, as they do not go through zint.
        std::string fixed;
    };
    const Case cases[] = {
        {"Auto default", "1234567890", AUTO, NoError, "1234567890"},
        {"Auto empty", "", AUTO, NoError, ""},
        {"Auto DEL", "A\x7F", AUTO, NoError, "A\x7F"},
        {"Auto control code", "A\tB", AUTO, IncorrectSymbols, "AB"},
        {"Auto non-ASCII letter", "Gr\xC3\xBC\xC3\x9F", AUTO, IncorrectSymbols, "Gr"},
        {"Auto 80 digits", std::string(80, '1'), AUTO, NoError, std::string(80, '1')},
        {"81 digits", std::string(81, '1'), AUTO, TooMuchData, std::string(80, '1')},
        // zint encodes at most 60 symbol characters; 80 letters in set B need 80.
        {"Auto 80 letters", std::string(80, 'a'), AUTO, TooMuchData, std::string(60, 'a')},
        {"Auto 61 letters", std::string(61, 'a'), AUTO, TooMuchData, std::string(60, 'a')},
        {"A control codes", "AB\t\x1F", SET_A, NoError, "AB\t\x1F"},
        {"A lower case", "abc", SET_A, IncorrectSymbols, ""},
        {"B lower case", "abc", SET_B, NoError, "abc"},
        {"B 80 letters", std::string(80, 'a'), SET_B, NoError, std::string(80, 'a')},
        {"B 81 letters", std::string(81, 'a'), SET_B, TooMuchData, std::string(80, 'a')},
        {"C even", "1234", SET_C, NoError, "1234"},
        {"C odd", "12345", SET_C, InvalidDataFormat, "1234"},
        {"C letter", "12a3", SET_C, IncorrectSymbols, "12"},
        {"C 81 digits", std::string(81, '1'), SET_C, TooMuchData, std::string(80, '1')},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto g = generator(c.text, c.codeSet);
        EXPECT_EQ(g->validate(), c.status);
        EXPECT_EQ(g->fixedText(), c.fixed);
        EXPECT_EQ(g->humanReadableText(), c.fixed);
        g->fix();
        EXPECT_EQ(g->text(), c.fixed);
        // An empty repaired text must validate too, as with "abc" in set A, where no character
        // survives.
        EXPECT_EQ(g->validate(), NoError);
    }
}

TEST(Code128Generator, ForcedSetsUseTheOwnEncoder)
{
    struct Case
    {
        const char* name;
        std::string text;
        int codeSet;
        // CODE128B gives the row for set B. For set C plain CODE128 serves, since zint puts an
        // even number of digits in set C throughout. The two rows without data are written out by
        // hand.
        std::string zintRow;
    };
    const Case cases[] = {
        {"B", "Hello", SET_B, Testing::zintRow(BARCODE_CODE128B, "Hello")},
        {"B keeps digits in B", "1234", SET_B, Testing::zintRow(BARCODE_CODE128B, "1234")},
        {"C", "123456", SET_C, Testing::zintRow(BARCODE_CODE128, "123456")},
        {"C odd count drops the last digit", "12345", SET_C, Testing::zintRow(BARCODE_CODE128, "1234")},
        {"Auto through zint", "Ab12345678", AUTO, Testing::zintRow(BARCODE_CODE128, "Ab12345678")},
        // Start B, check 1, stop: 11 x 3 + 2 modules.
        {"Auto empty", "", AUTO,
         Testing::dumpForm("11010010000"
                           "11001101100"
                           "1100011101011")},
        // Start A, check 0, stop.
        {"A with nothing left", "abc", SET_A,
         Testing::dumpForm("11010000100"
                           "11011001100"
                           "1100011101011")},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto g = generator(c.text, c.codeSet);
        EXPECT_EQ(Testing::dumpForm(Testing::drawnModules(*g, 0.254)), c.zintRow);
    }
}

TEST(Code128Generator, GeometryWithMarks)
{
    auto g = generator("AB", SET_B);
    Testing::FixedTextMeasurement m;
    m.fix("AB", {4, 2, 7, 1, 2});
    m.fix("<", {1, 2, 7, 1, 2});
    m.fix(">", {1, 2, 7, 1, 2});
    // Start, A, B and check at 11 modules each plus the stop of 13 make 57 modules.
    const double bars = 57 * 0.254;
    EXPECT_NEAR(g->size(&m).width, bars, 1e-9);
    // Bar height 8, text distance 1 and text height 2.
    EXPECT_NEAR(g->size(&m).height, 8 + 1 + 2, 1e-9);
    g->setLightMarginIndicator(true);
    // Each mark is measured 1 wide and takes a box of twice that, so the two add 4 to the width.
    EXPECT_NEAR(g->size(&m).width, bars + 4, 1e-9);
    Testing::RecordingCanvas canvas;
    g->draw(&canvas, &m, {0, 0});
    ASSERT_EQ(canvas.texts.size(), 3u);
    // Both marks are drawn before the text, so the indexes below depend on that order.
    EXPECT_EQ(canvas.texts[0].text, "<");
    EXPECT_EQ(canvas.texts[1].text, ">");
    EXPECT_EQ(canvas.texts[2].text, "AB");
    ASSERT_FALSE(canvas.rects.empty());
    // The bars start after the left mark's box, twice the mark's width.
    EXPECT_NEAR(canvas.rects[0].x, 2, 1e-9);
}

TEST(Code128Generator, ReadBackByZbar)
{
    struct Case
    {
        const char* name;
        std::string text;
        int codeSet;
        std::string read;
    };
    // The long rows test both limits: 80 letters in Auto come back as 60, while 80 digits in
    // forced set C come back whole. The tab needs set A, because set B has no control codes.
    const Case cases[] = {
        {"Auto default", "1234567890", AUTO, "1234567890"},
        {"Auto mixed", "Tessara-128 #42", AUTO, "Tessara-128 #42"},
        {"Auto cut to what zint encodes", std::string(80, 'z'), AUTO, std::string(60, 'z')},
        {"A with a control code", "HELLO\t1", SET_A, "HELLO\t1"},
        {"B", "Hello, World!", SET_B, "Hello, World!"},
        {"C", "12345678", SET_C, "12345678"},
        {"C 80 digits", std::string(40, '1') + std::string(40, '9'), SET_C,
         std::string(40, '1') + std::string(40, '9')},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Testing::zbarRead(generator(c.text, c.codeSet)), c.read);
    }
}

TEST(Code128Generator, SameRowsFromEightThreads)
{
    const std::string expected = Testing::drawnModules(*generator("Tessara 128"), 0.254);
    // Sized before the threads start and not resized afterwards, so each thread can write its own
    // element without a lock.
    std::vector<std::string> results(8);
    std::vector<std::thread> threads;
    // The index is captured by value because the loop goes on changing i while the threads run.
    // Each drawing makes its own generator, so the threads share no generator object, and Auto
    // mode makes them all go through zint.
    for (std::size_t i = 0; i < results.size(); ++i)
        threads.emplace_back([&results, i] {
            for (int k = 0; k < 20; ++k)
                results[i] = Testing::drawnModules(*generator("Tessara 128"), 0.254);
        });
    // The results may be read only after all threads have ended, and a std::thread destroyed while
    // still joinable would terminate the program.
    for (auto& t : threads)
        t.join();
    for (const auto& r : results)
        EXPECT_EQ(r, expected);
}
