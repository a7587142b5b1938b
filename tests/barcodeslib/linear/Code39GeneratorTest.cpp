/*
 * Checks the Code 39 generator in standard and Full ASCII mode, with and without a check
 * character. Three forms of a text are kept apart: the stored text, the fixed text with the check
 * character added, and the printed text, which may also carry the asterisks. Length is judged by a
 * weight, as some characters cost two places. Bars are compared with zint's rows, measured, and
 * read back by zbar.
 */
#include "barcodeslib/linear/Code39Generator.h"

#include "barcodeslib/GeneratorsFactory.h"
#include "tests/barcodeslib/linear/LinearTestSupport.h"
#include "tests/support/FixedTextMeasurement.h"

#include <gtest/gtest.h>
#include <zint.h>

using namespace BarcodesLib;

namespace
{

// An empty {} in the tables means these defaults: standard mode, no check character, asterisks
// printed.
struct Options
{
    bool check = false;
    bool fullAscii = false;
    bool startStop = true;
};

std::shared_ptr<Code39Generator> generator(const std::string& text, Options o = {})
{
    auto g = std::make_shared<Code39Generator>();
    g->setText(text);
    g->setCheckDigit(o.check);
    g->setFullASCIICharSet(o.fullAscii);
    g->setStartStopCharacters(o.startStop);
    return g;
}

// Values follow the field order check, fullAscii, startStop.
const Options FULL{false, true, true};
const Options CHECK{true, false, true};
const Options FULL_CHECK{true, true, true};

} // namespace

TEST(Code39Generator, DefaultsAndRegistry)
{
    auto created = GeneratorsFactory().create("code-39");
    ASSERT_TRUE(dynamic_cast<Code39Generator*>(created.get()));
    EXPECT_EQ(GeneratorsFactory().name("code-39"), "Code-39");
    Code39Generator g;
    EXPECT_EQ(g.text(), "barcode");
    EXPECT_TRUE(g.startStopCharacters());
    EXPECT_FALSE(g.checkDigit());
    EXPECT_FALSE(g.fullASCIICharSet());
    EXPECT_EQ(g.textSize(), 8.0);
    EXPECT_TRUE(g.automaticBarHeight());
    EXPECT_EQ(g.barHeight(), 8.799);
    EXPECT_EQ(g.textFontFamily(), "Tessara_OCRB");
    EXPECT_TRUE(g.textBelow());
    EXPECT_EQ(g.textDistance(), 1.0);
    EXPECT_EQ(g.validate(), NoError);
}

TEST(Code39Generator, Validation)
{
    struct Case
    {
        const char* name;
        std::string text;
        Options options;
        int expected;
    };
    // The limit is a weight of 74. Digits and letters weigh 1 and symbols 2, so 37 dollar signs
    // just fit. In Full ASCII a lower case letter becomes a pair such as +A and weighs 2, so 38 of
    // them make 76 and fail; in standard mode they are raised to upper case and weigh 1. The check
    // character is not counted, as 74 digits with it still pass.
    const Case cases[] = {
        {"default", "barcode", {}, NoError},
        {"empty", "", {}, NotEnoughData},
        {"! in standard mode", "AB!", {}, IncorrectSymbols},
        {"! in Full ASCII", "AB!", FULL, NoError},
        {"equals sign in Full ASCII", "A=B", FULL, IncorrectSymbols},
        {"at sign in Full ASCII", "A@B", FULL, IncorrectSymbols},
        {"underscore in Full ASCII", "A_B", FULL, IncorrectSymbols},
        {"control code", "A\tB", FULL, IncorrectSymbols},
        {"non-ASCII", "A\xC3\xA9", {}, IncorrectSymbols},
        {"74 digits", std::string(74, '1'), {}, NoError},
        {"75 digits", std::string(75, '1'), {}, TooMuchData},
        {"37 symbols weigh 74", std::string(37, '$'), {}, NoError},
        {"37 lower case in Full ASCII", std::string(37, 'a'), FULL, NoError},
        {"38 lower case in Full ASCII", std::string(38, 'a'), FULL, TooMuchData},
        {"38 lower case in standard mode weigh 1", std::string(38, 'a'), {}, NoError},
        {"74 digits with check character", std::string(74, '1'), CHECK, NoError},
        {"37 lower case, Full ASCII, check", std::string(37, 'a'), FULL_CHECK, NoError},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(generator(c.text, c.options)->validate(), c.expected);
    }
}

TEST(Code39Generator, FixedAndHumanReadableText)
{
    struct Case
    {
        const char* name;
        std::string text;
        Options options;
        std::string fixed;
        // Empty beside a fixed text that is not empty means the printed form is not compared in
        // that row.
        std::string printed;
    };
    // A symbol that no longer fits is left out whole: 73 letters leave a weight of 1, and the
    // hyphen needs 2. The check character is worked out over what is encoded, so "ab" is summed as
    // +A+B although it prints as "ab".
    const Case cases[] = {
        {"default", "barcode", {}, "BARCODE", "*BARCODE*"},
        {"start/stop hidden", "barcode", {false, false, false}, "BARCODE", "BARCODE"},
        // ISO/IEC 16388 modulo 43: 12 + 24 + 13 + 14 + 3 + 9 = 75, 75 mod 43 = 32 = "W".
        {"check character", "CODE39", CHECK, "CODE39W", "*CODE39W*"},
        {"foreign bytes dropped", "ab!c\xC3\xA9", {}, "ABC", "*ABC*"},
        {"Full ASCII keeps case", "ab!", FULL, "ab!", "*ab!*"},
        // Over the encoded "+A+B": 41 + 10 + 41 + 11 = 103, 103 mod 43 = 17 = "H".
        {"Full ASCII check over the expansion", "ab", FULL_CHECK, "abH", "*abH*"},
        // "A-1" stands for itself: 10 + 36 + 1 = 47, 47 mod 43 = 4.
        {"Full ASCII check over base characters", "A-1", FULL_CHECK, "A-14", "*A-14*"},
        {"a validating text is kept whole", std::string(74, '1'), {}, std::string(74, '1'), ""},
        {"75 digits keep 74", std::string(75, '1'), {}, std::string(74, '1'), ""},
        {"weight 74 with a symbol", std::string(72, 'A') + "-", {}, std::string(72, 'A') + "-", ""},
        {"a symbol beyond the budget is left out", std::string(73, 'A') + "-", {}, std::string(73, 'A'), ""},
        {"empty prints nothing", "", {}, "", ""},
        {"wholly rejected prints nothing", "!!", {}, "", ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto g = generator(c.text, c.options);
        EXPECT_EQ(g->fixedText(), c.fixed);
        // Where nothing is left of the text, the empty printed form is a real expectation: no lone
        // asterisks may appear.
        if (!c.printed.empty() || c.fixed.empty())
        {
            EXPECT_EQ(g->humanReadableText(), c.printed);
        }
    }
}

TEST(Code39Generator, FixNeverStoresTheCheckCharacter)
{
    struct Case
    {
        const char* name;
        std::string text;
        Options options;
        std::string stored;
        std::string read; // decoded by zbarimg, which shows the check character
    };
    const Case cases[] = {
        {"check character", "CODE39", CHECK, "CODE39", "CODE39W"},
        {"repair with check character", "code!39", CHECK, "CODE39", "CODE39W"},
        {"Full ASCII with check character", "ab", FULL_CHECK, "ab", "+A+BH"},
        {"too long", std::string(75, '1'), {}, std::string(74, '1'), std::string(74, '1')},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto g = generator(c.text, c.options);
        g->fix();
        EXPECT_EQ(g->text(), c.stored);
        EXPECT_EQ(g->validate(), NoError);
        const std::string once = Testing::drawnModules(*g, 0.254);
        // A second fix must change nothing. Had the first stored "CODE39W", the check would be
        // taken over that text: 75 + 32 = 107, 107 mod 43 = 21 = "L", and the symbol would grow to
        // CODE39WL.
        g->fix();
        EXPECT_EQ(g->text(), c.stored);
        EXPECT_EQ(Testing::drawnModules(*g, 0.254), once);
        // The check character is missing from the stored text but must still be in the bars.
        EXPECT_EQ(Testing::zbarRead(g), c.read);
    }
}

TEST(Code39Generator, RowsMatchZint)
{
    struct Case
    {
        const char* name;
        std::string text;
        Options options;
        int symbology;
        // Without the check character, which zint adds itself when called with --vers=1. For
        // standard mode it is already in upper case, as the generator raises its own text.
        std::string zintData;
        QStringList zintArgs;
    };
    const Case cases[] = {
        {"standard", "Code 39", {}, BARCODE_CODE39, "CODE 39", {}},
        {"standard with check", "CODE39", CHECK, BARCODE_CODE39, "CODE39", {"--vers=1"}},
        {"Full ASCII", "ab!", FULL, BARCODE_EXCODE39, "ab!", {}},
        {"Full ASCII with check", "Ab:c", FULL_CHECK, BARCODE_EXCODE39, "Ab:c", {"--vers=1"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto g = generator(c.text, c.options);
        EXPECT_EQ(Testing::dumpForm(Testing::drawnModules(*g, 0.254)),
                  Testing::zintRow(c.symbology, c.zintData, c.zintArgs));
    }
}

TEST(Code39Generator, EmptyTextDrawsStartAndStopOnly)
{
    auto g = generator("");
    Testing::FixedTextMeasurement m;
    Testing::RecordingCanvas canvas;
    g->draw(&canvas, &m, {0, 0});
    EXPECT_TRUE(canvas.texts.empty());
    // Two "*" of ISO/IEC 16388 (bwbwbwbwb = n w n n w n w n n), wide = 2 modules, one module apart.
    EXPECT_EQ(Testing::drawnModules(*g, 0.254), "1001011011010100101101101");
    // Two characters of 12 modules and the gap between them make 25.
    EXPECT_NEAR(g->size(&m).width, 25 * 0.254, 1e-9);
    // Bar height alone: with no text to print, neither the text distance nor a text height is
    // added.
    EXPECT_NEAR(g->size(&m).height, 8.799, 1e-9);
}

TEST(Code39Generator, Geometry)
{
    auto g = generator("A");
    Testing::FixedTextMeasurement m;
    m.fix("*A*", {5, 2, 8, 1, 2});
    // zint: "*A*" is 3 characters of 12 modules and 2 gaps = 38 modules.
    const double bars = 38 * 0.254;
    EXPECT_NEAR(g->size(&m).width, bars, 1e-9);
    // Bar height, text distance and the measured text height, 11.799 in all.
    EXPECT_NEAR(g->size(&m).height, 8.799 + 1 + 2, 1e-9);
    // The automatic height is switched off so that the 20 set next decides the bars.
    g->setAutomaticBarHeight(false);
    g->setBarHeight(20);
    g->setWidthAdjustment(0.05);
    Testing::RecordingCanvas canvas;
    g->draw(&canvas, &m, {0, 0});
    ASSERT_FALSE(canvas.rects.empty());
    EXPECT_NEAR(canvas.rects[0].height, 20, 1e-9);
    // The first bar of the start character is one module wide and grows by the whole adjustment,
    // to 0.304.
    EXPECT_NEAR(canvas.rects[0].width, 0.254 + 0.05, 1e-9);
    ASSERT_EQ(canvas.texts.size(), 1u);
    EXPECT_EQ(canvas.texts[0].text, "*A*");
    // Text below starts after the bars of 20 and the distance of 1.
    EXPECT_NEAR(canvas.texts[0].position.y, 21, 1e-9);
}

TEST(Code39Generator, ReadBackByZbar)
{
    struct Case
    {
        const char* name;
        std::string text;
        Options options;
        std::string read; // zbarimg shows Full ASCII as its symbol characters and keeps the check character
    };
    // The symbols row holds all seven characters that Code 39 has besides digits and letters. In
    // standard mode "$/+%" stand for themselves, whereas Full ASCII uses them as the first half of
    // a pair: "!" reads back as /A.
    const Case cases[] = {
        {"default", "barcode", {}, "BARCODE"},
        {"symbols", "A-B. C$/+%", {}, "A-B. C$/+%"},
        {"check character", "CODE39", CHECK, "CODE39W"},
        {"Full ASCII", "ab!", FULL, "+A+B/A"},
        // "+T+E+S+T/A": 4 x 41 + 29 + 14 + 28 + 29 + 40 + 10 = 314, 314 mod 43 = 13 = "D".
        {"Full ASCII with check", "test!", FULL_CHECK, "+T+E+S+T/AD"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Testing::zbarRead(generator(c.text, c.options)), c.read);
    }
}
