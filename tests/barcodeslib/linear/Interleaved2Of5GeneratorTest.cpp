/*
 * Tests an Interleaved 2 of 5 generator, where digits are encoded in pairs and the total count
 * must be even. The cases follow a text from validation through the padded and checked form to
 * what fix() stores, with the optional check digit on and off. Symbol width is then worked out
 * from the wide to narrow ratio and compared with the recorded bars, and zbar reads rendered
 * symbols back.
 */
#include "barcodeslib/linear/Interleaved2Of5Generator.h"

#include "barcodeslib/GeneratorsFactory.h"
#include "barcodeslib/ZintBridge.h"
#include "tests/barcodeslib/linear/LinearTestSupport.h"

#include <gtest/gtest.h>

using namespace BarcodesLib;

namespace
{

std::shared_ptr<Interleaved2Of5Generator> generator(const std::string& text, bool check = false)
{
    auto g = std::make_shared<Interleaved2Of5Generator>();
    g->setText(text);
    g->setCheckDigit(check);
    return g;
}

// Repeats 1 to 9 and contains no zero, so a padding zero or a cut at the wrong end shows in the
// comparison: digits(11) is 12345678912.
std::string digits(std::size_t count)
{
    std::string text;
    for (std::size_t i = 0; i < count; ++i)
        text += static_cast<char>('1' + i % 9);
    return text;
}

} // namespace

TEST(Interleaved2Of5Generator, DefaultsListAndRegistry)
{
    auto created = GeneratorsFactory().create("i25");
    ASSERT_TRUE(dynamic_cast<Interleaved2Of5Generator*>(created.get()));
    EXPECT_EQ(GeneratorsFactory().name("i25"), "Interleaved 2 of 5");
    Interleaved2Of5Generator g;
    EXPECT_EQ(g.text(), "123456");
    EXPECT_FALSE(g.checkDigit());
    EXPECT_EQ(g.ratioList(), "2.00,2.25,2.30,2.35,2.40,2.45,2.50,2.55,2.60,2.65,2.70,2.75,2.80,2.85,2.90,2.95,3.00");
    // Index 5 is 2.45 in this list, because it starts with 2.00 and 2.25 before going on in steps
    // of 0.05.
    EXPECT_EQ(g.ratio(), 5);
    EXPECT_EQ(g.textSize(), 7.0);
    EXPECT_EQ(g.barHeight(), 5.0);
    EXPECT_EQ(g.validate(), NoError);
}

// The even count includes the check digit, so an odd text is too short without it and complete
// with it. An odd text of 89 digits is also reported as NotEnoughData; only 90 gives TooMuchData,
// and both are cut to 88 instead of being padded.
TEST(Interleaved2Of5Generator, ValidationTextsAndFix)
{
    struct Case
    {
        const char* name;
        std::string text;
        bool check;
        int status;
        // The digits to encode and print, with any leading zero and check digit already in place.
        std::string fixed;
        // With the check digit on, this is the data alone. If 123457 were stored for 12345, the
        // next fixedText() would add a second check digit. For empty input a single 0 is stored,
        // whose check digit 0 completes the pair 00.
        std::string stored; // after fix
    };
    const Case cases[] = {
        {"default", "123456", false, NoError, "123456", "123456"},
        // GS1 modulo 10 of 123456 is 5; a leading zero makes the count even.
        {"default with check digit", "123456", true, NoError, "01234565", "123456"},
        {"odd count", "12345", false, NotEnoughData, "012345", "012345"},
        // Check digit 7 makes the count even.
        {"odd count with check digit", "12345", true, NoError, "123457", "12345"},
        {"empty", "", false, NotEnoughData, "00", "00"},
        {"empty with check digit", "", true, NotEnoughData, "00", "0"},
        {"letter", "12a4", false, IncorrectSymbols, "0124", "0124"},
        // The data keeps its own leading zero and gets one check digit: 3 for 012.
        {"leading zero with check digit", "012", true, NoError, "0123", "012"},
        {"88 digits", digits(88), false, NoError, digits(88), digits(88)},
        {"89 digits", digits(89), false, NotEnoughData, digits(88), digits(88)},
        {"90 digits", digits(90), false, TooMuchData, digits(88), digits(88)},
        // 89 data digits and the check digit make the 90 that zint accepts.
        {"89 digits with check digit", digits(89), true, NoError, digits(89) + gs1CheckDigit(digits(89)), digits(89)},
        {"90 digits with check digit", digits(90), true, TooMuchData, digits(89) + gs1CheckDigit(digits(89)),
         digits(89)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto g = generator(c.text, c.check);
        EXPECT_EQ(g->validate(), c.status);
        const std::string fixed = g->fixedText();
        EXPECT_EQ(fixed, c.fixed);
        EXPECT_EQ(g->humanReadableText(), fixed);
        g->fix();
        EXPECT_EQ(g->text(), c.stored);
        EXPECT_EQ(g->validate(), NoError);
        // Storing the repair must not alter the symbol: the stored text leads to the same digits
        // as the raw input did.
        EXPECT_EQ(g->fixedText(), fixed);
        g->fix();
        EXPECT_EQ(g->text(), c.stored);
    }
}

TEST(Interleaved2Of5Generator, RatioWidens)
{
    struct Case
    {
        const char* name;
        int ratio;
        // Full width in millimetres at a 0.254 mm module, with no quiet zones. At ratio 2.45 it is
        // (24 + 31.85) x 0.254 = 14.1859.
        double width;
    };
    // ISO/IEC 16390: "123456" is 3 pairs of 4 wide and 6 narrow elements, start 4 narrow, stop wide, narrow,
    // narrow: 13 wide and 24 narrow elements.
    const Case cases[] = {
        {"2.00", 0, (24 + 13 * 2.0) * 0.254},
        {"2.25", 1, (24 + 13 * 2.25) * 0.254},
        {"2.45 default", 5, (24 + 13 * 2.45) * 0.254},
        {"3.00", 16, (24 + 13 * 3.0) * 0.254},
        {"outside the list draws the default", 17, (24 + 13 * 2.45) * 0.254},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto g = generator("123456");
        // The list ends at index 16. Index 17 is not moved to the last entry 3.00 but draws like
        // the default index 5.
        g->setRatio(c.ratio);
        g->setTextVisible(false);
        EXPECT_NEAR(g->size(nullptr).width, c.width, 1e-9);
        Testing::RecordingCanvas canvas;
        g->draw(&canvas, nullptr, {0, 0});
        ASSERT_FALSE(canvas.rects.empty());
        // The stop pattern ends in a bar, so the right edge of the last rectangle has to meet the
        // reported width.
        EXPECT_NEAR(canvas.rects.back().x + canvas.rects.back().width, c.width, 1e-9);
    }
}

// The decoder treats the check digit and the padding zero as ordinary data, so 123456 with a check
// digit reads as 01234565.
TEST(Interleaved2Of5Generator, ReadBackByZbar)
{
    struct Case
    {
        const char* name;
        std::string text;
        bool check;
        int ratio;
        std::string read;
    };
    const Case cases[] = {
        {"default", "123456", false, 5, "123456"},
        {"check digit", "123456", true, 5, "01234565"},
        {"odd count with check digit", "12345", true, 0, "123457"},
        {"odd count padded", "1234567", false, 16, "01234567"},
        {"88 digits", digits(88), false, 5, digits(88)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto g = generator(c.text, c.check);
        g->setRatio(c.ratio);
        EXPECT_EQ(Testing::zbarRead(g), c.read);
    }
}
