/*
 * The tests here pin down the EAN-13 generator: how it repairs text and add-on, how large it is,
 * and where each bar and digit lands. Most build a generator directly, change a few properties and
 * draw at the origin onto a recording canvas, with a probe measurement that returns known digit
 * heights and logs what it was asked to measure. Expected positions are counted in modules from
 * the left edge and multiplied by the module width. Bars are also compared with zint, and rendered
 * symbols are read back by a barcode reader.
 */
#include "barcodeslib/ean/EAN13Generator.h"

#include "barcodeslib/GeneratorsFactory.h"
#include "tests/barcodeslib/ean/EanTestSupport.h"
#include "tests/support/Readers.h"
#include "tests/support/RecordingCanvas.h"

#include <cmath>
#include <gtest/gtest.h>
#include <thread>
#include <zint.h>

using namespace BarcodesLib;
using Testing::ProbeMeasurement;
using Testing::RecordingCanvas;

namespace
{

// Width of one module in millimetres. Horizontal expectations in the tests are module counts times
// this value.
constexpr double X = 0.33;
// Height of the data bars in millimetres, equal to the generator's default bar height.
constexpr double H = 22.85;
// Guard bars reach 5 modules further down, 5 * 0.33 = 1.65 mm, which makes them 24.5 mm high.
constexpr double G = H + 1.65;

// The modules covered by the rectangles whose top is at `top`, read back from their positions.
QString modulesAt(const RecordingCanvas& canvas, double left, double top, int count)
{
    QString modules(count, '0');
    for (const auto& r : canvas.rects)
    {
        // Bars that start at another height are left out, which separates add-on bars from the
        // main symbol while the add-on digits push them down.
        if (std::fabs(r.y - top) > 1e-9)
            continue;
        // Rounding to the nearest module absorbs floating-point error, so a bar at 9 * 0.33 mm
        // with a left edge of 9 * 0.33 mm lands on module 0.
        const int first = int(std::lround((r.x - left) / X));
        const int width = int(std::lround(r.width / X));
        // Modules outside 0 to count - 1 are ignored, so a bar beyond the range can't write past
        // the string.
        for (int m = first; m < first + width && m < count; ++m)
            if (m >= 0)
                modules[m] = '1';
    }
    return modules;
}

} // namespace

TEST(EAN13Generator, RegistryAndDefaults)
{
    GeneratorsFactory factory;
    auto generator = factory.create("ean-13");
    // The cast gives null both for an unknown id and for a generator of another class, so one
    // check covers the two.
    ASSERT_TRUE(dynamic_cast<EAN13Generator*>(generator.get()));
    EXPECT_EQ(factory.name("ean-13"), "EAN-13");
    EAN13Generator g;
    EXPECT_EQ(g.text(), "1234567890128");
    EXPECT_EQ(g.addonText(), "12345");
    // Counted in modules, as the width test shows by adding it to the other module counts.
    EXPECT_EQ(g.distanceToAddon(), 7);
    EXPECT_TRUE(g.automaticBarHeight());
    EXPECT_EQ(g.barHeight(), 22.85);
    EXPECT_EQ(g.textSize(), 8.0);
    EXPECT_EQ(g.textFontFamily(), "Tessara_OCRB");
    EXPECT_EQ(g.addonFontSize(), 7.0);
    EXPECT_FALSE(g.lightMarginIndicator());
    EXPECT_EQ(g.validate(), NoError);
}

// Repairs main text and add-on separately. For "123456789012" the weights 1 and 3 alternate from
// the left and sum to 92, so the check digit is 8. The letter case drops the "a", appends a zero
// to reach twelve digits, sums to 86 and gets 4.
TEST(EAN13Generator, ValidationAndFix)
{
    // Check digits by the GS1 modulo-10 rule (GS1 General Specifications 7.9.1).
    struct Case
    {
        const char* name;
        std::string text;
        std::string addon;
        int status;
        std::string fixedText;
        // fix() doesn't add a check digit that wasn't entered: a twelve-digit text stays at
        // twelve, and shorter ones are filled up to twelve. Texts of thirteen or more digits end
        // up with thirteen, the last one corrected.
        std::string textAfterFix;
        // A valid add-on is empty or has two or five digits. One digit is padded to two, three are
        // padded to five, six are cut to five, and "1a2" loses its letter and becomes a valid
        // pair.
        std::string addonAfterFix;
    };
    const Case cases[] = {
        {"default", "1234567890128", "12345", NoError, "1234567890128", "1234567890128", "12345"},
        {"twelve digits", "123456789012", "", NoError, "1234567890128", "123456789012", ""},
        {"wrong check digit", "1234567890123", "", InvalidCheckDigit, "1234567890128", "1234567890128", ""},
        {"hyphens", "1-234567-890128", "", IncorrectSymbols, "1234567890128", "1234567890128", ""},
        {"letter", "12345678901a", "", IncorrectSymbols, "1234567890104", "123456789010", ""},
        {"three digits", "123", "", NotEnoughData, "1230000000000", "123000000000", ""},
        {"empty", "", "", NotEnoughData, "0000000000000", "000000000000", ""},
        {"fourteen digits", "12345678901234", "", TooMuchData, "1234567890128", "1234567890128", ""},
        {"add-on of three", "123456789012", "123", NotEnoughData, "1234567890128", "123456789012", "12300"},
        {"add-on of one", "123456789012", "5", NotEnoughData, "1234567890128", "123456789012", "50"},
        {"add-on of six", "123456789012", "123456", TooMuchData, "1234567890128", "123456789012", "12345"},
        {"add-on with letter", "123456789012", "1a2", IncorrectSymbols, "1234567890128", "123456789012", "12"},
        {"two-digit add-on", "4006381333931", "05", NoError, "4006381333931", "4006381333931", "05"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EAN13Generator g;
        g.setText(c.text);
        // Set even when empty, because a new generator starts with the add-on "12345".
        g.setAddonText(c.addon);
        EXPECT_EQ(g.validate(), c.status);
        EXPECT_EQ(g.fixedText(), c.fixedText);
        // The add-on is not part of either fixed text: the default row has "12345" and still
        // expects only the thirteen digits.
        EXPECT_EQ(g.fixedMainText(), c.fixedText);
        g.fix();
        EXPECT_EQ(g.text(), c.textAfterFix);
        EXPECT_EQ(g.addonText(), c.addonAfterFix);
        EXPECT_EQ(g.validate(), NoError);
    }
}

// Adds up the width from its zones: 9 modules for the first digit when text is shown, 95 for the
// symbol, the distance and 20 or 47 for an add-on, and 9 for the mark. The defaults give 158
// modules, or 52.14 mm. An add-on without digits takes no room, and neither does its distance.
TEST(EAN13Generator, Size)
{
    // Fitted digits are 2.5 mm high: they hang 2.5 + 0.33 - 1.65 = 1.18 mm below the guard bars.
    struct Case
    {
        const char* name;
        bool visible;
        std::string addon;
        bool mark;
        int distance;
        double modules;
        double height;
    };
    const Case cases[] = {
        {"defaults: first digit, EAN-5 add-on", true, "12345", false, 7, 9 + 95 + 7 + 47, G + 1.18},
        {"text hidden, no add-on", false, "", false, 7, 95, G},
        {"no add-on, mark", true, "", true, 7, 9 + 95 + 9, G + 1.18},
        {"EAN-2 add-on, mark", true, "12", true, 7, 9 + 95 + 7 + 20 + 9, G + 1.18},
        {"add-on right after the symbol", false, "12", false, 0, 95 + 20, G},
        {"add-on without digits", true, "ab", false, 7, 9 + 95, G + 1.18},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EAN13Generator g;
        g.setTextVisible(c.visible);
        g.setAddonText(c.addon);
        g.setLightMarginIndicator(c.mark);
        g.setDistanceToAddon(c.distance);
        ProbeMeasurement m;
        const Size s = g.size(&m);
        EXPECT_NEAR(s.width, c.modules * X, 1e-9);
        EXPECT_NEAR(s.height, c.height, 1e-9);
    }
}

// Tests the boundary at which digits stop adding height. Digits 1.32 mm high plus the 0.33 mm gap
// reach exactly 1.65 mm below the data bars, where the guard bars end.
TEST(EAN13Generator, SmallDigitsDoNotGrowTheHeight)
{
    EAN13Generator g;
    g.setTextAutoSize(false);
    ProbeMeasurement m;
    m.pin("56789", {5, 1.32, 8, 1, 1.32});
    EXPECT_NEAR(g.size(&m).height, G, 1e-9);
}

TEST(EAN13Generator, BarsMatchZintAndGuardsAreLonger)
{
    EAN13Generator g;
    // Without this the default add-on would add bars that the zint dump of the main symbol doesn't
    // contain.
    g.setAddonText("");
    RecordingCanvas canvas;
    ProbeMeasurement m;
    g.draw(&canvas, &m, {0, 0});
    // Zint gets twelve digits and computes the check digit itself, which makes it an independent
    // check of the final 8 in the default text.
    const QStringList zint = Testing::zintDump(BARCODE_EANX, "123456789012");
    ASSERT_EQ(zint.size(), 1);
    EXPECT_EQ(modulesAt(canvas, 9 * X, 0, 95).toStdString(), Testing::dumpModules(zint[0], 95).toStdString());
    for (const auto& r : canvas.rects)
    {
        const int module = int(std::lround((r.x - 9 * X) / X));
        // The 95 modules are split into 3 + 42 + 5 + 42 + 3, which puts guards at 0 to 2, 45 to 49
        // and 92 to 94. No bar crosses from guard to data, so the first module of a bar is enough
        // to classify it.
        const bool guard = module < 3 || (module >= 45 && module < 50) || module >= 92;
        EXPECT_NEAR(r.height, guard ? G : H, 1e-9) << module;
    }
}

TEST(EAN13Generator, HiddenTextDrawsEveryBarToGuardHeight)
{
    EAN13Generator g;
    g.setTextVisible(false);
    g.setAddonText("");
    RecordingCanvas canvas;
    ProbeMeasurement m;
    g.draw(&canvas, &m, {0, 0});
    EXPECT_TRUE(canvas.texts.empty());
    // front() on an empty list is undefined, so the test must stop here if nothing was drawn.
    ASSERT_FALSE(canvas.rects.empty());
    // With the text hidden, the 9 modules reserved for the first digit disappear and the bars
    // start at the edge.
    EXPECT_NEAR(canvas.rects.front().x, 0, 1e-9);
    for (const auto& r : canvas.rects)
        EXPECT_NEAR(r.height, G, 1e-9);
}

// Checks the texts in drawing order: first digit, the two groups of six, the add-on, then the
// mark. The left group starts after 9 + 3 modules and the right one after 9 + 3 + 42 + 5 = 59,
// each 42 modules wide for six digits of 7 modules.
TEST(EAN13Generator, DigitsAddonAndMarkPositions)
{
    // Digits fitted to 32 modules (2.5 mm high); add-on digits measured at 0.8 of their scale (2 mm high).
    struct ExpectedText
    {
        std::string text;
        double x;
        double y;
        // Width of the area the text is placed in, recorded as the font's width. It is not the
        // width of the characters themselves.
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
    const double y = H + 0.33;
    // The add-on begins after 111 modules, at 36.63 mm. Justified digits get one text each, so a
    // two-digit add-on splits its 20 modules into two boxes of 10. The mark follows at 131 modules
    // on the add-on's line, or at 104 on the main digits' line when there is no add-on.
    const double xa = (9 + 95 + 7) * X;
    const Case cases[] = {
        {"EAN-5 add-on",
         "12345",
         false,
         false,
         {{"1", 0, y, 9 * X, 0},
          {"234567", 12 * X, y, 42 * X, 1},
          {"890128", 59 * X, y, 42 * X, 1},
          {"12345", xa, 0, 47 * X, 1}}},
        {"EAN-2 add-on justified, mark",
         "12",
         true,
         true,
         {{"1", 0, y, 9 * X, 0},
          {"234567", 12 * X, y, 42 * X, 1},
          {"890128", 59 * X, y, 42 * X, 1},
          {"1", xa, 0, 10 * X, 1},
          {"2", xa + 10 * X, 0, 10 * X, 1},
          {">", xa + 20 * X, 0, 9 * X, 2}}},
        {"no add-on, mark beside the digits",
         "",
         false,
         true,
         {{"1", 0, y, 9 * X, 0},
          {"234567", 12 * X, y, 42 * X, 1},
          {"890128", 59 * X, y, 42 * X, 1},
          {">", 104 * X, y, 9 * X, 2}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EAN13Generator g;
        g.setAddonText(c.addon);
        g.setAddonJustify(c.justify);
        g.setLightMarginIndicator(c.mark);
        RecordingCanvas canvas;
        ProbeMeasurement m;
        g.draw(&canvas, &m, {0, 0});
        // Both lists are indexed together below, so their lengths must agree first.
        ASSERT_EQ(canvas.texts.size(), c.texts.size());
        for (std::size_t i = 0; i < c.texts.size(); ++i)
        {
            SCOPED_TRACE(c.texts[i].text);
            EXPECT_EQ(canvas.texts[i].text, c.texts[i].text);
            EXPECT_NEAR(canvas.texts[i].position.x, c.texts[i].x, 1e-9);
            EXPECT_NEAR(canvas.texts[i].position.y, c.texts[i].y, 1e-9);
            EXPECT_NEAR(canvas.texts[i].font.width, c.texts[i].box, 1e-9);
            EXPECT_EQ(canvas.texts[i].alignment, c.texts[i].alignment);
            EXPECT_TRUE(canvas.texts[i].font.measured);
        }
        ASSERT_FALSE(m.fits.empty());
        // The digit size is fitted once to a sample string and 32 modules (10.56 mm), not to the
        // digits being encoded, so it doesn't vary with the number.
        EXPECT_EQ(m.fits.front().text, "56789");
        EXPECT_NEAR(m.fits.front().width, 32 * X, 1e-9);
    }
}

TEST(EAN13Generator, AddonFontFollowsTheDigits)
{
    EAN13Generator g;
    RecordingCanvas canvas;
    ProbeMeasurement m;
    g.draw(&canvas, &m, {0, 0});
    // The fitted digit font is 9.5 pt at scale 1.1; the add-on measures at 0.8 of that scale.
    ASSERT_FALSE(m.measured.empty());
    // Relies on the add-on being measured last in a drawing. If another measurement came after it,
    // back() would return a different font.
    const FontSpec& addon = m.measured.back();
    EXPECT_EQ(addon.size, 9.5);
    EXPECT_NEAR(addon.scale, 1.1 * 0.8, 1e-12);
    EXPECT_TRUE(addon.measured);

    // A manual size detaches the add-on from the main digits: 6 points at scale 1, with nothing
    // taken over from the fitted font.
    g.setAddonAutoSize(false);
    g.setAddonFontSize(6);
    // Emptied so that back() below can only come from the second drawing.
    m.measured.clear();
    RecordingCanvas manual;
    g.draw(&manual, &m, {0, 0});
    EXPECT_EQ(m.measured.back().size, 6);
    EXPECT_EQ(m.measured.back().scale, 1);
    EXPECT_FALSE(m.measured.back().measured);
}

TEST(EAN13Generator, AddonBarsEndLevelWithTheGuards)
{
    struct Case
    {
        const char* name;
        bool visible;
        double top;
    };
    // Add-on digits 2 mm high plus the 0.33 mm gap push the add-on bars down.
    const Case cases[] = {{"text shown", true, 2.33}, {"text hidden", false, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EAN13Generator g;
        g.setTextVisible(c.visible);
        g.setAddonText("12");
        RecordingCanvas canvas;
        ProbeMeasurement m;
        g.draw(&canvas, &m, {0, 0});
        // The add-on starts at module 111 with text and at 102 without, because the first digit's
        // 9 modules vanish.
        const double xa = ((c.visible ? 9 : 0) + 95 + 7) * X;
        // Counting matters because the loop's checks would pass unnoticed if no add-on bar were
        // drawn.
        int addonBars = 0;
        for (const auto& r : canvas.rects)
        {
            // Bars of the main symbol lie to the left and are skipped. The small tolerance keeps
            // the add-on's first bar in despite rounding.
            if (r.x < xa - 1e-9)
                continue;
            ++addonBars;
            EXPECT_NEAR(r.y, c.top, 1e-9);
            // Only the top edge moves: with text the add-on bars are 24.5 - 2.33 = 22.17 mm high,
            // without it the full 24.5 mm.
            EXPECT_NEAR(r.y + r.height, G, 1e-9);
        }
        // EAN-2 (ISO/IEC 15420): start pattern 1011 (two bars), two digits of two bars each, the 01 separator.
        EXPECT_EQ(addonBars, 7);
    }
}

TEST(EAN13Generator, MarkWithHiddenTextEndsAtTheGuards)
{
    EAN13Generator g;
    g.setTextVisible(false);
    g.setAddonText("");
    g.setLightMarginIndicator(true);
    RecordingCanvas canvas;
    ProbeMeasurement m;
    g.draw(&canvas, &m, {0, 0});
    ASSERT_EQ(canvas.texts.size(), 1u);
    EXPECT_EQ(canvas.texts[0].text, ">");
    EXPECT_NEAR(canvas.texts[0].position.x, 95 * X, 1e-9);
    // The mark is 2 mm high, so its top is expected at 22.5 mm. There is no digit line to stand on
    // when the text is hidden.
    EXPECT_NEAR(canvas.texts[0].position.y + 2.0, G, 1e-9);
}

// Reads back what was drawn, so an entered check digit that is wrong must come out corrected. Each
// text is read twice from the same generator, first with digits and then with hidden text and the
// mark.
TEST(EAN13Generator, DecodesWithAddons)
{
    struct Case
    {
        const char* name;
        std::string text;
        std::string addon;
        QString main; // as zbarimg reads it
        QString addonRead;
    };
    const Case cases[] = {
        {"no add-on", "1234567890128", "", "1234567890128", ""},
        {"twelve digits get their check digit", "400638133393", "", "4006381333931", ""},
        {"wrong check digit is drawn corrected", "4006381333932", "", "4006381333931", ""},
        {"EAN-2", "4006381333931", "05", "4006381333931", "05"},
        {"EAN-5", "1234567890128", "52495", "1234567890128", "52495"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto g = std::make_shared<EAN13Generator>();
        g->setText(c.text);
        g->setAddonText(c.addon);
        EXPECT_TRUE(Testing::readsAs(g, c.main, c.addonRead));
        g->setTextVisible(false);
        g->setLightMarginIndicator(true);
        EXPECT_TRUE(Testing::readsAs(g, c.main, c.addonRead)) << "text hidden, mark on";
    }
}

// Each drawing uses its own generator, canvas and measurement, so the threads can only meet in
// state held inside the library. A difference from the single-threaded result would point there.
TEST(EAN13Generator, SameDrawingFromEightThreads)
{
    auto drawOnce = [] {
        EAN13Generator g;
        RecordingCanvas canvas;
        ProbeMeasurement m;
        g.draw(&canvas, &m, {0, 0});
        return canvas.rects;
    };
    const auto expected = drawOnce();
    // Sized before the threads start, since they keep references to the elements and growth would
    // move them. Each thread writes only its own element, so no lock is needed.
    std::vector<std::vector<Testing::RecordedRect>> results(8);
    std::vector<std::thread> threads;
    for (auto& result : results)
        threads.emplace_back([&result, &drawOnce] { result = drawOnce(); });
    // Joining makes the results complete before they are read. A std::thread destroyed while still
    // joinable would end the program.
    for (auto& t : threads)
        t.join();
    for (const auto& result : results)
    {
        ASSERT_EQ(result.size(), expected.size());
        for (std::size_t i = 0; i < result.size(); ++i)
            EXPECT_TRUE(Testing::nearlyEqual(result[i], expected[i]));
    }
}

TEST(EAN13Generator, SizeWithoutMeasurement)
{
    // Without a measurement the digits take no height: the symbol is its bars and add-on.
    EAN13Generator g;
    const Size s = g.size(nullptr);
    // The width matches the one with a measurement, 158 modules or 52.14 mm, because the zones are
    // fixed module counts. Only the 1.18 mm of overhanging digits is gone from the height.
    EXPECT_NEAR(s.width, (9 + 95 + 7 + 47) * X, 1e-9);
    EXPECT_NEAR(s.height, G, 1e-9);
}
