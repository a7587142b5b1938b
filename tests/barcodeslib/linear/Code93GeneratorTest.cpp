/*
 * Checks how a Code 93 generator validates, repairs, prints and draws text in standard and Full
 * ASCII mode. Tables of cases feed a small factory function, and the answers are compared with
 * fixed strings. Drawn bars are turned back into a module string and held against zint's row for
 * the same data, and rendered symbols are read back with zbar.
 */
#include "barcodeslib/linear/Code93Generator.h"

#include "barcodeslib/GeneratorsFactory.h"
#include "tests/barcodeslib/linear/LinearTestSupport.h"
#include "tests/support/FixedTextMeasurement.h"

#include <gtest/gtest.h>
#include <zint.h>

using namespace BarcodesLib;

namespace
{

// Gives a fresh generator per call, so a state change in one case, such as drawnModules hiding the
// text, cannot reach the next. The pointer is shared because zbarRead takes it that way.
std::shared_ptr<Code93Generator> generator(const std::string& text, bool fullAscii = false)
{
    auto g = std::make_shared<Code93Generator>();
    g->setText(text);
    g->setFullASCIICharSet(fullAscii);
    return g;
}

} // namespace

// The default text is lower case and still validates: standard mode folds it to BARCODE for
// fixedText() and the printed text, while text() keeps what was set.
TEST(Code93Generator, DefaultsAndRegistry)
{
    auto created = GeneratorsFactory().create("code-93");
    ASSERT_TRUE(dynamic_cast<Code93Generator*>(created.get()));
    EXPECT_EQ(GeneratorsFactory().name("code-93"), "Code-93");
    Code93Generator g;
    EXPECT_EQ(g.text(), "barcode");
    EXPECT_FALSE(g.fullASCIICharSet());
    EXPECT_EQ(g.textSize(), 8.0);
    EXPECT_EQ(g.barHeight(), 8.799);
    EXPECT_EQ(g.validate(), NoError);
    EXPECT_EQ(g.fixedText(), "BARCODE");
    EXPECT_EQ(g.humanReadableText(), "BARCODE");
}

// The limit of 105 counts symbol characters, not input characters. In Full ASCII a lower case
// letter takes a shift pair, so 52 letters make 104 and fit, while 53 make 106 and do not.
// Standard mode folds the same 53 letters to capitals of one character each.
TEST(Code93Generator, Validation)
{
    struct Case
    {
        const char* name;
        std::string text;
        bool fullAscii;
        int expected;
    };
    const Case cases[] = {
        {"empty", "", false, NotEnoughData},
        {"! in standard mode", "A!", false, IncorrectSymbols},
        {"! in Full ASCII", "A!", true, NoError},
        {"equals sign", "A=", true, IncorrectSymbols},
        {"105 digits", std::string(105, '1'), false, NoError},
        {"106 digits", std::string(106, '1'), false, TooMuchData},
        {"52 lower case in Full ASCII", std::string(52, 'a'), true, NoError},
        {"53 lower case in Full ASCII", std::string(53, 'a'), true, TooMuchData},
        {"53 lower case in standard mode", std::string(53, 'a'), false, NoError},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(generator(c.text, c.fullAscii)->validate(), c.expected);
    }
}

TEST(Code93Generator, RepairAndFix)
{
    struct Case
    {
        const char* name;
        std::string text;
        bool fullAscii;
        std::string fixed;
    };
    const Case cases[] = {
        {"upper case", "code 93", false, "CODE 93"},
        {"foreign bytes dropped", "a!b\x7F", false, "AB"},
        {"Full ASCII keeps case", "a!b", true, "a!b"},
        {"a validating text is kept whole", std::string(105, '1'), false, std::string(105, '1')},
        {"106 digits keep 105", std::string(106, '1'), false, std::string(105, '1')},
        {"53 lower case keep 52", std::string(53, 'a'), true, std::string(52, 'a')},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto g = generator(c.text, c.fullAscii);
        // Read before fix(), so that the repair is checked on the raw input and not on text that
        // is already repaired.
        EXPECT_EQ(g->fixedText(), c.fixed);
        g->fix();
        EXPECT_EQ(g->text(), c.fixed);
        EXPECT_EQ(g->validate(), NoError);
        // A second fix must leave the text as it is.
        g->fix();
        EXPECT_EQ(g->text(), c.fixed);
    }
}

TEST(Code93Generator, RowsMatchZint)
{
    struct Case
    {
        const char* name;
        std::string text;
        bool fullAscii;
        // What zint is given. It encodes lower case itself as shift pairs, so standard mode has to
        // be compared with the folded capitals.
        std::string zintData;
    };
    const Case cases[] = {
        {"standard", "code 93", false, "CODE 93"},
        {"Full ASCII shift pairs", "a!b", true, "a!b"},
        {"105 digits", std::string(105, '7'), false, std::string(105, '7')},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto g = generator(c.text, c.fullAscii);
        EXPECT_EQ(Testing::dumpForm(Testing::drawnModules(*g, 0.254)), Testing::zintRow(BARCODE_CODE93, c.zintData));
    }
}

TEST(Code93Generator, EmptyTextDrawsStartAndStopOnly)
{
    auto g = generator("");
    Testing::FixedTextMeasurement m;
    Testing::RecordingCanvas canvas;
    // This draw has to come before drawnModules, which hides the text; after it, an empty list of
    // texts would prove nothing.
    g->draw(&canvas, &m, {0, 0});
    EXPECT_TRUE(canvas.texts.empty());
    // ANSI/AIM BC5: start 111141, stop 111141 and the termination bar.
    EXPECT_EQ(Testing::drawnModules(*g, 0.254), "1010111101010111101");
    // Start and stop take 1+1+1+1+4+1 = 9 modules each and the termination bar one, which makes 19
    // and leaves no room for check characters.
    EXPECT_NEAR(g->size(&m).width, 19 * 0.254, 1e-9);
}

TEST(Code93Generator, ReadBackByZbar)
{
    struct Case
    {
        const char* name;
        std::string text;
        bool fullAscii;
        std::string read;
    };
    const Case cases[] = {
        {"default", "barcode", false, "BARCODE"},
        {"symbols", "A-B. C$/+%", false, "A-B. C$/+%"},
        {"Full ASCII", "Code93!", true, "Code93!"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Testing::zbarRead(generator(c.text, c.fullAscii)), c.read);
    }
}
