/*
 * Checks the Codabar generator: its option lists, the repair of texts, the symbol width at
 * different ratios, and reading back by zbar. Start and stop characters and the ratio are chosen
 * by index into the lists. The start and stop characters are part of the drawn symbol in either
 * case; the startStopCharacters flag decides whether they also appear in the fixed and printed
 * text. They are not part of the stored text.
 */
#include "barcodeslib/linear/CodabarGenerator.h"

#include "barcodeslib/GeneratorsFactory.h"
#include "tests/barcodeslib/linear/LinearTestSupport.h"
#include "tests/support/FixedTextMeasurement.h"

#include <gtest/gtest.h>

using namespace BarcodesLib;

namespace
{

// Index 3 is D in the list "ABCD", so texts are framed by D unless a test chooses otherwise.
std::shared_ptr<CodabarGenerator> generator(const std::string& text, bool shown = false, int start = 3, int stop = 3)
{
    auto g = std::make_shared<CodabarGenerator>();
    g->setText(text);
    g->setStartStopCharacters(shown);
    g->setStartCharacter(start);
    g->setStopCharacter(stop);
    return g;
}

// Repeats the 16 data characters in order, so a text of the wanted length also uses each of them
// once it has 16 or more.
std::string alphabetRun(std::size_t count)
{
    const std::string alphabet = "0123456789-$:/.+";
    std::string text;
    for (std::size_t i = 0; i < count; ++i)
        text += alphabet[i % alphabet.size()];
    return text;
}

} // namespace

TEST(CodabarGenerator, DefaultsListsAndRegistry)
{
    auto created = GeneratorsFactory().create("codabar");
    ASSERT_TRUE(dynamic_cast<CodabarGenerator*>(created.get()));
    EXPECT_EQ(GeneratorsFactory().name("codabar"), "Codabar");
    CodabarGenerator g;
    EXPECT_EQ(g.text(), "1234567890");
    EXPECT_EQ(g.ratioList(), "2.25,2.30,2.35,2.40,2.45,2.50,2.55,2.60,2.65,2.70,2.75,2.80,2.85,2.90,2.95,3.00");
    EXPECT_EQ(g.ratio(), 5);
    EXPECT_EQ(g.startCharacterList(), "ABCD");
    EXPECT_EQ(g.stopCharacterList(), "ABCD");
    EXPECT_EQ(g.startCharacter(), 3);
    EXPECT_EQ(g.stopCharacter(), 3);
    EXPECT_FALSE(g.startStopCharacters());
    EXPECT_FALSE(g.lightMarginIndicator());
    EXPECT_EQ(g.textSize(), 8.0);
    EXPECT_EQ(g.barHeight(), 5.0);
    EXPECT_EQ(g.validate(), NoError);
}

TEST(CodabarGenerator, ValidationAndTexts)
{
    struct Case
    {
        const char* name;
        std::string text;
        bool shown;
        int status;
        std::string fixed;
        // Differs from the fixed text when the frame is shown: "12A34" prints as D1234D but stores
        // 1234. If the D's were stored, they would be rejected as data at the next validation.
        std::string stored; // after fix
    };
    const Case cases[] = {
        {"default", "1234567890", false, NoError, "1234567890", "1234567890"},
        {"default framed", "1234567890", true, NoError, "D1234567890D", "1234567890"},
        {"start letter in the data", "12A34", false, IncorrectSymbols, "1234", "1234"},
        {"start letter framed", "12A34", true, IncorrectSymbols, "D1234D", "1234"},
        {"empty", "", false, NotEnoughData, "0", "0"},
        {"empty framed", "", true, NotEnoughData, "D0D", "0"},
        {"symbols", "-$:/.+", false, NoError, "-$:/.+", "-$:/.+"},
        // zint 2.11 counts start and stop in its limit of 60.
        {"58 characters", alphabetRun(58), false, NoError, alphabetRun(58), alphabetRun(58)},
        {"59 characters", alphabetRun(59), false, TooMuchData, alphabetRun(58), alphabetRun(58)},
        {"61 characters", alphabetRun(61), false, TooMuchData, alphabetRun(58), alphabetRun(58)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto g = generator(c.text, c.shown);
        EXPECT_EQ(g->validate(), c.status);
        EXPECT_EQ(g->fixedText(), c.fixed);
        EXPECT_EQ(g->humanReadableText(), c.fixed);
        g->fix();
        EXPECT_EQ(g->text(), c.stored);
        EXPECT_EQ(g->validate(), NoError);
    }
}

TEST(CodabarGenerator, RatioWidens)
{
    struct Case
    {
        const char* name;
        int ratio;
        // Expected width at a narrow element of 0.254. At ratio 2.50 the default text takes 69 +
        // 26 x 2.5 = 134 narrow widths, about 34.04; at 3.00 it takes 147, about 37.34.
        double width;
        // Kept last with a default value so that the rows about the ratio can leave it out.
        std::string text = "1234567890";
    };
    // "D1234567890D": 12 characters of 7 elements with 11 narrow gaps; the digits have 2 wide elements and D has
    // 3 (EN 798), so 26 wide and 69 narrow elements.
    const Case cases[] = {
        // Too short for the readers: an empty text draws "D0D", 8 wide and 15 narrow elements.
        {"empty text", 5, (15 + 8 * 2.5) * 0.254, ""},
        {"2.25", 0, (69 + 26 * 2.25) * 0.254},
        {"2.50 default", 5, (69 + 26 * 2.5) * 0.254},
        {"3.00", 15, (69 + 26 * 3.0) * 0.254},
        {"outside the list draws the default", 16, (69 + 26 * 2.5) * 0.254},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto g = generator(c.text);
        g->setRatio(c.ratio);
        // With the text hidden, size and draw are called without a text measurement, and the width
        // depends on the bars alone.
        g->setTextVisible(false);
        EXPECT_NEAR(g->size(nullptr).width, c.width, 1e-9);
        Testing::RecordingCanvas canvas;
        g->draw(&canvas, nullptr, {0, 0});
        ASSERT_FALSE(canvas.rects.empty());
        // The right edge of the last bar must meet the reported width; otherwise size and draw
        // would disagree on the ratio, above all for index 16, which lies just past the 16
        // entries.
        EXPECT_NEAR(canvas.rects.back().x + canvas.rects.back().width, c.width, 1e-9);
    }
}

TEST(CodabarGenerator, ReadBackByZbar)
{
    struct Case
    {
        const char* name;
        std::string text;
        int start;
        int stop;
        int ratio;
        std::string read; // zbarimg shows the start and stop characters
    };
    const Case cases[] = {
        {"default", "1234567890", 3, 3, 5, "D1234567890D"},
        {"A and B", "1234567890", 0, 1, 5, "A1234567890B"},
        {"symbols at ratio 2.25", "-$:/.+12", 2, 0, 0, "C-$:/.+12A"},
        {"58 characters", alphabetRun(58), 0, 0, 5, "A" + alphabetRun(58) + "A"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The frame is kept out of the printed text here, yet zbar must still find it in the bars.
        // Start 2 and stop 0, for example, read as C and A.
        auto g = generator(c.text, false, c.start, c.stop);
        g->setRatio(c.ratio);
        EXPECT_EQ(Testing::zbarRead(g), c.read);
    }
}
