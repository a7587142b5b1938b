/*
 * Checks the UPC-A generator: defaults, validation and repair, size, bars, text placement and
 * decoding. Expected geometry is built from module counts and the fixed text sizes of
 * ProbeMeasurement, and compared with what RecordingCanvas collects during draw(). The bar pattern
 * is compared with zint's encoding of the same digits, and rendered symbols are read back by
 * zbarimg, so two independent programs confirm the encoding. Visible text, an add-on and the light
 * margin mark each change the layout, and the tables combine them.
 */
#include "barcodeslib/ean/UPCAGenerator.h"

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

// Width of one module in millimetres.
constexpr double X = 0.33;
// Height of the data bars, and below it that of the guard bars, which reach 1.65 mm or five
// modules further down.
constexpr double H = 22.85;
constexpr double G = H + 1.65;

} // namespace

TEST(UPCAGenerator, RegistryAndDefaults)
{
    GeneratorsFactory factory;
    // The created generator lives until the end of this statement, so the cast result is tested at
    // once and not kept.
    EXPECT_TRUE(dynamic_cast<UPCAGenerator*>(factory.create("upc-a").get()));
    EXPECT_EQ(factory.name("upc-a"), "UPC-A");
    UPCAGenerator g;
    EXPECT_EQ(g.text(), "123456789012");
    EXPECT_EQ(g.addonText(), "12345");
    EXPECT_EQ(g.addonFontSize(), 7.0);
    EXPECT_FALSE(g.addonJustify());
    EXPECT_TRUE(g.addonAutoSize());
    EXPECT_EQ(g.validate(), NoError);
}

TEST(UPCAGenerator, ValidationAndFix)
{
    // Check digits by the GS1 modulo-10 rule.
    struct Case
    {
        const char* name;
        std::string text;
        std::string addon;
        int status;
        std::string fixedText;
        std::string textAfterFix;
        std::string addonAfterFix;
    };
    // Symbols are checked before length, so "12A" is IncorrectSymbols and not NotEnoughData.
    // fixedText() gives twelve digits in every row: non-digits are dropped, the rest is cut or
    // padded with zeros to eleven, and the check digit follows, so "12" ends in 5 (3 * 1 + 2 = 5,
    // and 5 more make 10). fix() stores eleven digits for short text and leaves a right eleven
    // alone; with twelve or more it stores the check digit too. An add-on of three digits is
    // padded to five.
    const Case cases[] = {
        {"default", "123456789012", "12345", NoError, "123456789012", "123456789012", "12345"},
        {"eleven digits", "12345678901", "", NoError, "123456789012", "12345678901", ""},
        {"wrong check digit", "123456789013", "", InvalidCheckDigit, "123456789012", "123456789012", ""},
        {"ten digits", "1234567890", "", NotEnoughData, "123456789005", "12345678900", ""},
        {"thirteen digits", "1234567890123", "", TooMuchData, "123456789012", "123456789012", ""},
        {"letter after eleven digits", "12345678901a", "", IncorrectSymbols, "123456789012", "12345678901", ""},
        {"letter before the length test", "12A", "", IncorrectSymbols, "120000000005", "12000000000", ""},
        {"dash", "12-3", "", IncorrectSymbols, "123000000006", "12300000000", ""},
        {"add-on of three", "12345678901", "123", NotEnoughData, "123456789012", "12345678901", "12300"},
        {"add-on of six", "12345678901", "123456", TooMuchData, "123456789012", "12345678901", "12345"},
        {"empty add-on", "12345678901", "", NoError, "123456789012", "12345678901", ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        UPCAGenerator g;
        g.setText(c.text);
        g.setAddonText(c.addon);
        EXPECT_EQ(g.validate(), c.status);
        EXPECT_EQ(g.fixedText(), c.fixedText);
        g.fix();
        EXPECT_EQ(g.text(), c.textAfterFix);
        EXPECT_EQ(g.addonText(), c.addonAfterFix);
        // Whatever the status was before, one call of fix() must be enough.
        EXPECT_EQ(g.validate(), NoError);
    }
}

// Widths in modules: 9 for the digit on the left, 95 for the symbol, 9 for the digit on the right
// or the gap, then 47 for EAN-5 or 20 for EAN-2. The default is 9 + 95 + 9 + 47 = 160 modules, or
// 52.8 mm. Hidden text removes the outer 9s, but the gap before an add-on stays: 95 + 9 + 47 = 151
// modules, or 49.83 mm. The mark adds 9 modules at the right end when the text is hidden or an
// add-on is present.
TEST(UPCAGenerator, Size)
{
    struct Case
    {
        const char* name;
        bool visible;
        std::string addon;
        bool mark;
        double width;
        double height;
    };
    // Fitted digits are 2.5 mm high: 2.5 + 0.33 below the data bars.
    const Case cases[] = {
        {"defaults", true, "12345", false, 52.8, H + 2.83},
        {"no add-on", true, "", false, 37.29, H + 2.83},
        {"text hidden, no add-on", false, "", false, 31.35, G},
        {"text hidden, EAN-5", false, "12345", false, 49.83, G},
        {"text hidden, mark", false, "", true, (95 + 9) * X, G},
        {"EAN-2 and mark", true, "12", true, (9 + 95 + 9 + 20 + 9) * X, H + 2.83},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        UPCAGenerator g;
        g.setTextVisible(c.visible);
        g.setAddonText(c.addon);
        g.setLightMarginIndicator(c.mark);
        ProbeMeasurement m;
        const Size s = g.size(&m);
        EXPECT_NEAR(s.width, c.width, 1e-9);
        EXPECT_NEAR(s.height, c.height, 1e-9);
    }
}

TEST(UPCAGenerator, BarsMatchZint)
{
    UPCAGenerator g;
    g.setAddonText("");
    RecordingCanvas canvas;
    ProbeMeasurement m;
    g.draw(&canvas, &m, {0, 0});
    // Zint gets eleven digits and works out the check digit itself, so the generator's own one is
    // verified too.
    const QStringList zint = Testing::zintDump(BARCODE_UPCA, "12345678901");
    ASSERT_EQ(zint.size(), 1);
    QString drawn(95, '0');
    for (const auto& r : canvas.rects)
    {
        // Turns the position back into a module index, taking off the 9 modules left of the bars.
        // Rounding is needed because multiples of 0.33 are not exact.
        const int first = int(std::lround(r.x / X)) - 9;
        // The first and last digit's bars are drawn with the guards.
        const bool guard = first < 10 || (first >= 45 && first < 50) || first >= 85;
        // The tall zones are modules 0 to 9, 45 to 49 and 85 to 94: a three-module guard with a
        // seven-module digit at each end, and five modules in the centre.
        EXPECT_NEAR(r.height, guard ? G : H, 1e-9) << first;
        for (int i = 0; i < int(std::lround(r.width / X)); ++i)
            drawn[first + i] = '1';
    }
    // Zint's row is padded to whole hexadecimal digits, so it is cut to the 95 modules that were
    // drawn.
    EXPECT_EQ(drawn.toStdString(), Testing::dumpModules(zint[0], 95).toStdString());
}

TEST(UPCAGenerator, TextPositions)
{
    struct ExpectedText
    {
        std::string text;
        double x;
        double y;
        double box;
        int alignment;
    };
    struct Case
    {
        const char* name;
        std::string addon;
        bool justify;
        bool mark;
        std::vector<ExpectedText> texts;
    };
    // Digits 2.5 mm high (fitted), add-on digits 2 mm, the mark 2 mm.
    const double y = H + 0.33;
    // The add-on starts after 9 modules of left margin, 95 of symbol and 9 of gap: 113 modules, or
    // 37.29 mm.
    const double xa = (9 + 95 + 9) * X;
    // The groups of five start at 9 + 10 and 9 + 50 modules, each 35 wide for five digits of
    // seven. The last digit's box starts at 9 + 95. Without an add-on the mark shares that column,
    // above the digit; with one it moves to the top, behind the add-on's 20 modules. Justified
    // add-on digits get a box each, half of 20 modules or 3.3 mm.
    const Case cases[] = {
        {"no add-on, mark above the last digit",
         "",
         false,
         true,
         {{"23456", 19 * X, y, 35 * X, 1},
          {"78901", 59 * X, y, 35 * X, 1},
          {"2", 104 * X, y, 9 * X, 2},
          {"1", 0, y, 9 * X, 0},
          {">", 104 * X, G - 4, 9 * X, 2}}},
        {"EAN-2 justified, mark",
         "12",
         true,
         true,
         {{"23456", 19 * X, y, 35 * X, 1},
          {"78901", 59 * X, y, 35 * X, 1},
          {"2", 104 * X, y, 9 * X, 1},
          {"1", 0, y, 9 * X, 0},
          {"1", xa, 0, 3.3, 1},
          {"2", xa + 3.3, 0, 3.3, 1},
          {">", xa + 20 * X, 0, 9 * X, 2}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        UPCAGenerator g;
        g.setAddonText(c.addon);
        g.setAddonJustify(c.justify);
        g.setLightMarginIndicator(c.mark);
        RecordingCanvas canvas;
        ProbeMeasurement m;
        g.draw(&canvas, &m, {0, 0});
        // Stops before the loop could index a text that was not drawn.
        ASSERT_EQ(canvas.texts.size(), c.texts.size());
        for (std::size_t i = 0; i < c.texts.size(); ++i)
        {
            SCOPED_TRACE(i);
            EXPECT_EQ(canvas.texts[i].text, c.texts[i].text);
            EXPECT_NEAR(canvas.texts[i].position.x, c.texts[i].x, 1e-9);
            EXPECT_NEAR(canvas.texts[i].position.y, c.texts[i].y, 1e-9);
            EXPECT_NEAR(canvas.texts[i].font.width, c.texts[i].box, 1e-9);
            EXPECT_EQ(canvas.texts[i].alignment, c.texts[i].alignment);
        }
        // The first fitting request uses a fixed sample of five digits instead of the symbol's
        // own, so the font size does not depend on the content. It is fitted to 33 modules, two
        // less than the 35 of a group's box.
        EXPECT_EQ(m.fits.front().text, "56789");
        EXPECT_NEAR(m.fits.front().width, 33 * X, 1e-9);
    }
}

TEST(UPCAGenerator, HiddenTextWithAddon)
{
    UPCAGenerator g;
    g.setTextVisible(false);
    g.setLightMarginIndicator(true);
    RecordingCanvas canvas;
    ProbeMeasurement m;
    g.draw(&canvas, &m, {0, 0});
    // Only the mark, ending level with the guard bars after the add-on.
    ASSERT_EQ(canvas.texts.size(), 1u);
    // With the text hidden the bars start at 0, so the mark follows 95 + 9 + 47 modules, at 49.83
    // mm.
    EXPECT_NEAR(canvas.texts[0].position.x, (95 + 9 + 47) * X, 1e-9);
    // The mark is measured 2 mm high, so its top lies that much above the lower end of the guard
    // bars.
    EXPECT_NEAR(canvas.texts[0].position.y, G - 2, 1e-9);
    EXPECT_NEAR(canvas.rects.front().x, 0, 1e-9);
    // Without digits below, data bars and add-on bars run the full height of the guards.
    for (const auto& r : canvas.rects)
    {
        EXPECT_NEAR(r.y, 0, 1e-9);
        EXPECT_NEAR(r.height, G, 1e-9);
    }
}

TEST(UPCAGenerator, DecodesWithAddons)
{
    struct Case
    {
        const char* name;
        std::string text;
        std::string addon;
        bool visible;
        QString main; // as zbarimg reads it
        QString addonRead;
    };
    // The first row leaves the check digit to the generator, while the others bring their own.
    const Case cases[] = {
        {"no add-on", "12345678901", "", true, "123456789012", ""},
        {"EAN-2", "036000291452", "12", true, "036000291452", "12"},
        {"EAN-5", "123456789012", "52495", true, "123456789012", "52495"},
        {"EAN-5, text hidden", "123456789012", "12345", false, "123456789012", "12345"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto g = std::make_shared<UPCAGenerator>();
        g->setText(c.text);
        g->setAddonText(c.addon);
        g->setTextVisible(c.visible);
        // With "upca" enabled zbarimg reports the twelve digits; otherwise it gives a UPC-A symbol
        // as EAN-13 with a leading zero, and the comparison would fail.
        EXPECT_TRUE(Testing::readsAs(g, c.main, c.addonRead, {"upca"}));
    }
}
