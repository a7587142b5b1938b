/*
 * The EAN-8 generator is checked here for defaults, text repair, size, drawing and readability.
 * The cases are tables of inputs and expected values, applied to a new generator per row. Geometry
 * is measured with a probe measurement of known digit heights and a recording canvas, then
 * converted back to module numbers for comparison with zint. Unlike in EAN-13, no digit stands
 * outside the bars, so only the light-margin marks change the width, and they shift the whole
 * symbol to the right.
 */
#include "barcodeslib/ean/EAN8Generator.h"

#include "barcodeslib/GeneratorsFactory.h"
#include "tests/barcodeslib/ean/EanTestSupport.h"
#include "tests/support/RecordingCanvas.h"

#include <cmath>
#include <gtest/gtest.h>
#include <zint.h>

using namespace BarcodesLib;
using Testing::ProbeMeasurement;
using Testing::RecordingCanvas;

namespace
{

constexpr double X = 0.33;
// Data bars are 18.23 mm high. The guards add 5 modules of 0.33 mm and reach 19.88 mm.
constexpr double H = 18.23;
constexpr double G = H + 1.65;

} // namespace

TEST(EAN8Generator, RegistryAndDefaults)
{
    GeneratorsFactory factory;
    EXPECT_TRUE(dynamic_cast<EAN8Generator*>(factory.create("ean-8").get()));
    EXPECT_EQ(factory.name("ean-8"), "EAN-8");
    EAN8Generator g;
    EXPECT_EQ(g.text(), "12345670");
    EXPECT_EQ(g.barHeight(), 18.23);
    EXPECT_EQ(g.textSize(), 8.0);
    EXPECT_FALSE(g.lightMarginIndicator());
    EXPECT_EQ(g.validate(), NoError);
}

// The weights 3 and 1 alternate from the left over seven digits: 1234567 sums to 60, so the check
// digit is 0. Six digits are first filled with a zero to 1234560, which sums to 39 and gives 1.
TEST(EAN8Generator, ValidationAndFix)
{
    // Check digits by the GS1 modulo-10 rule.
    struct Case
    {
        const char* name;
        std::string text;
        int status;
        std::string fixedText;
        // As entered with seven digits, the text keeps seven, and shorter texts are filled to
        // seven. With eight or more digits, the result has eight and a corrected last digit.
        std::string textAfterFix;
    };
    const Case cases[] = {
        {"default", "12345670", NoError, "12345670", "12345670"},
        {"seven digits", "1234567", NoError, "12345670", "1234567"},
        {"wrong check digit", "12345671", InvalidCheckDigit, "12345670", "12345670"},
        {"six digits", "123456", NotEnoughData, "12345601", "1234560"},
        {"nine digits", "123456789", TooMuchData, "12345670", "12345670"},
        {"letter at the end", "1234567A", IncorrectSymbols, "12345670", "1234567"},
        {"letter before the length test", "12A", IncorrectSymbols, "12000005", "1200000"},
        {"three digits", "123", NotEnoughData, "12300006", "1230000"},
        {"real number", "96385074", NoError, "96385074", "96385074"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EAN8Generator g;
        g.setText(c.text);
        // "12A" is both too short and contains a letter, and the symbol error is the one reported.
        EXPECT_EQ(g.validate(), c.status);
        EXPECT_EQ(g.fixedText(), c.fixedText);
        g.fix();
        EXPECT_EQ(g.text(), c.textAfterFix);
        EXPECT_EQ(g.validate(), NoError);
    }
}

// Widths are 67 modules (22.11 mm), or 9 + 67 + 9 = 85 modules (28.05 mm) with marks on both
// sides. Hiding the text leaves the width alone and lowers the height from 21.06 mm to the guard
// bars' 19.88 mm.
TEST(EAN8Generator, Size)
{
    // Fitted digits are 2.5 mm high: 2.5 + 0.33 below the data bars.
    struct Case
    {
        const char* name;
        bool visible;
        bool marks;
        double width;
        double height;
    };
    const Case cases[] = {
        {"defaults", true, false, 22.11, H + 2.83},
        {"marks", true, true, 28.05, H + 2.83},
        {"text hidden", false, false, 22.11, 19.88},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EAN8Generator g;
        g.setTextVisible(c.visible);
        g.setLightMarginIndicator(c.marks);
        ProbeMeasurement m;
        const Size s = g.size(&m);
        EXPECT_NEAR(s.width, c.width, 1e-9);
        EXPECT_NEAR(s.height, c.height, 1e-9);
    }
}

TEST(EAN8Generator, BarsDigitsAndMarks)
{
    struct Case
    {
        const char* name;
        bool visible;
        double markY;
    };
    // Marks stand on the digits' line, or end level with the guard bars (digits 2.5 mm high).
    const Case cases[] = {{"text shown", true, H + 0.33}, {"text hidden", false, G - 2.5}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EAN8Generator g;
        g.setTextVisible(c.visible);
        // Switching the marks on reserves 9 modules on the left, which is why positions below are
        // offset by 9.
        g.setLightMarginIndicator(true);
        RecordingCanvas canvas;
        ProbeMeasurement m;
        g.draw(&canvas, &m, {0, 0});

        // Zint receives seven digits and supplies the check digit, which must match the 0 in the
        // generator's default text.
        const QStringList zint = Testing::zintDump(BARCODE_EANX, "1234567");
        ASSERT_EQ(zint.size(), 1);
        const QString expected = Testing::dumpModules(zint[0], 67);
        QString drawn(67, '0');
        for (const auto& r : canvas.rects)
        {
            // Removes the left mark's zone, so module 0 is the first guard bar and the numbers
            // line up with zint's row.
            const int first = int(std::lround(r.x / X)) - 9;
            // The 67 modules are 3 + 28 + 5 + 28 + 3, which puts the guards at 0 to 2, 31 to 35
            // and 64 to 66.
            const bool guard = first < 3 || (first >= 31 && first < 36) || first >= 64;
            // With hidden text the data bars are as long as the guards, so the whole symbol is
            // 19.88 mm high.
            EXPECT_NEAR(r.height, guard || !c.visible ? G : H, 1e-9) << first;
            for (int i = 0; i < int(std::lround(r.width / X)); ++i)
                drawn[first + i] = '1';
        }
        EXPECT_EQ(drawn.toStdString(), expected.toStdString());

        const std::vector<std::string> texts =
            c.visible ? std::vector<std::string>{"1234", "5670", ">", "<"} : std::vector<std::string>{">", "<"};
        ASSERT_EQ(canvas.texts.size(), texts.size());
        for (std::size_t i = 0; i < texts.size(); ++i)
            EXPECT_EQ(canvas.texts[i].text, texts[i]);
        // The marks are drawn last, right before left, so they are found from the end of the list
        // whether or not digits precede them.
        const auto& right = canvas.texts[texts.size() - 2];
        const auto& left = canvas.texts.back();
        EXPECT_NEAR(right.position.x, (9 + 67) * X, 1e-9);
        EXPECT_EQ(right.alignment, 2);
        EXPECT_NEAR(left.position.x, 0, 1e-9);
        EXPECT_EQ(left.alignment, 0);
        EXPECT_NEAR(left.font.width, 9 * X, 1e-9);
        // With text the mark's top is at 18.56 mm. Without it the top is at 19.88 - 2.5 = 17.38
        // mm, so the mark ends with the guards.
        EXPECT_NEAR(right.position.y, c.markY, 1e-9);
        if (c.visible)
        {
            // The first group starts after the mark zone and left guard, 9 + 3 = 12 modules. The
            // second starts after 28 more and the 5 of the centre guard, at 45.
            EXPECT_NEAR(canvas.texts[0].position.x, 12 * X, 1e-9);
            EXPECT_NEAR(canvas.texts[1].position.x, 45 * X, 1e-9);
            EXPECT_NEAR(canvas.texts[0].font.width, 28 * X, 1e-9);
            EXPECT_EQ(canvas.texts[0].alignment, 1);
            // As with EAN-13, a sample string is fitted instead of the real digits, here to 26
            // modules (8.58 mm).
            EXPECT_EQ(m.fits.front().text, "6789");
            EXPECT_NEAR(m.fits.front().width, 26 * X, 1e-9);
        }
    }
}

TEST(EAN8Generator, Decodes)
{
    struct Case
    {
        const char* name;
        std::string text;
        bool visible;
        bool marks;
        QString expected; // as zbarimg reads it
    };
    const Case cases[] = {
        {"default", "12345670", true, false, "12345670"},
        {"seven digits", "9638507", true, true, "96385074"},
        {"text hidden", "96385074", false, true, "96385074"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto g = std::make_shared<EAN8Generator>();
        g->setText(c.text);
        g->setTextVisible(c.visible);
        g->setLightMarginIndicator(c.marks);
        // The empty last argument says that no add-on may be read. The seven-digit row also shows
        // that the computed check digit, 4 for 9638507, is encoded in the bars.
        EXPECT_TRUE(Testing::readsAs(g, c.expected, ""));
    }
}
