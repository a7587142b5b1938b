/*
 * The tests here run the five GTIN DataBar generators through one set of table-driven checks, so a
 * rule shared by the family is stated once with a row per case. Generators come from the registry
 * by id as plain IGenerator pointers, and the helper casts below reach the text, bar-height and
 * repair interfaces. The usual path sets a text, reads its status and fixed text, then draws onto
 * a recording canvas with a fixed text measurement, which makes positions computable by hand. Bar
 * patterns are compared with zint's module rows, and rendered images go through external barcode
 * readers. No step depends on another test having run.
 */
#include "barcodeslib/databar/DataBarCommon.h"

#include "barcodeslib/GeneratorsFactory.h"
#include "barcodeslib/databar/DataBarLimitedGenerator.h"
#include "barcodeslib/databar/DataBarOmniGenerator.h"
#include "barcodeslib/databar/DataBarOmniStackedGenerator.h"
#include "barcodeslib/databar/DataBarStackedGenerator.h"
#include "barcodeslib/databar/DataBarTruncatedGenerator.h"
#include "tests/barcodeslib/postal/ModuleRows.h"
#include "tests/support/FixedTextMeasurement.h"
#include "tests/support/PainterCanvas.h"
#include "tests/support/Readers.h"
#include "tests/support/RecordingCanvas.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

using namespace BarcodesLib;

namespace
{

// The five GTIN DataBar generators are one family; the tests run each through the registry.
std::shared_ptr<IGenerator> create(const char* id)
{
    // The registry is built on the first call and kept for the rest of the run, so later calls
    // only look up an id.
    static const GeneratorsFactory factory;
    return factory.create(id);
}

// Casts across to an interface or class of the generator. The result is null when the generator
// doesn't have that type, which the tests also use to ask whether a capability exists. The pointer
// owns nothing and lives only as long as the shared pointer it came from.
template <typename T> T* as(const std::shared_ptr<IGenerator>& generator)
{
    return dynamic_cast<T*>(generator.get());
}

void setBarHeight(const std::shared_ptr<IGenerator>& generator, double height)
{
    // Zero means "keep the automatic height". The early return also protects DataBar Stacked,
    // which has no IBarHeight: the casts below would give null for it, so its rows must keep a
    // height of 0.
    if (height <= 0)
        return;
    as<IBarHeight>(generator)->setAutomaticBarHeight(false);
    as<IBarHeight>(generator)->setBarHeight(height);
}

// Text height of the fixed measurement: 0.7 x size points, in millimetres.
double textHeight(double points)
{
    // At 8 points this is 0.7 * 8 * 25.4 / 72 = 1.976 mm, and at 4 points 0.988 mm.
    return 0.7 * points * 25.4 / 72;
}

// Width of the 14 digits in the fixed measurement: 0.5 x size points per character, in millimetres.
double gtinTextWidth(double points)
{
    // At 8 points this gives 19.756 mm, wider than a 50-module symbol (12.7 mm) but narrower than
    // a 96-module one (24.384 mm). At 4 points it gives 9.878 mm.
    return 14 * 0.5 * points * 25.4 / 72;
}

} // namespace

TEST(DataBarCommon, DefaultsAndCapabilities)
{
    struct Case
    {
        const char* name;
        const char* id;
        const char* displayName;
        const char* sample;
        double barHeight; // 0: the generator offers no bar height
        double textSize;
    };
    // Default heights in X = 0.254 mm: 33 (Omnidirectional), 13 (Truncated), 33 + 3 + 33 (Stacked
    // Omnidirectional), 10 (Limited); DataBar Stacked is always 5 + 1 + 7.
    const Case cases[] = {
        {"omnidirectional", "databar-omnidirectional", "DataBar Omnidirectional", "12345678901231", 8.382, 8},
        {"truncated", "databar-truncated", "DataBar Truncated", "12345678901231", 3.302, 8},
        {"stacked omnidirectional", "databar-stacked-omnidirectional", "DataBar Stacked Omnidirectional",
         "12345678901231", 17.526, 8},
        {"stacked", "databar-stacked", "DataBar Stacked", "12345678901231", 0, 4},
        {"limited", "databar-limited", "DataBar Limited", "01234567890128", 2.54, 8},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto g = create(c.id);
        // A null generator ends the test here, because the casts and calls that follow would
        // dereference it.
        ASSERT_TRUE(g);
        EXPECT_EQ(GeneratorsFactory().name(c.id), c.displayName);
        EXPECT_EQ(as<IMainText>(g)->text(), c.sample);
        EXPECT_EQ(g->validate(), NoError);
        EXPECT_EQ(as<IGenerator1D>(g)->widthAdjustment(), 0);
        EXPECT_TRUE(as<IFix>(g));
        // The zero in the table doubles as the expected absence of the interface, so DataBar
        // Stacked passes only if the cast gives null.
        EXPECT_EQ(as<IBarHeight>(g) != nullptr, c.barHeight > 0);
        // This asks for the concrete BarHeight class rather than the interface, since xDimension()
        // is read through it too. Where the cast gives null the block is skipped.
        if (auto* bars = as<BarHeight>(g))
        {
            EXPECT_TRUE(bars->automaticBarHeight());
            EXPECT_EQ(bars->barHeight(), c.barHeight);
            EXPECT_EQ(bars->xDimension(), 0.254);
        }
        auto* text = as<BaseSimpleText>(g);
        ASSERT_TRUE(text);
        EXPECT_TRUE(text->textVisible());
        EXPECT_TRUE(text->textAutoSize());
        EXPECT_EQ(text->textSize(), c.textSize);
        // Turning automatic sizing off must leave the reported size as it was, so the same number
        // is expected before and after.
        text->setTextAutoSize(false);
        EXPECT_EQ(text->textSize(), c.textSize);
        EXPECT_EQ(text->textFontFamily(), "Tessara_OCRB");
        EXPECT_EQ(text->textFontStyle(), "Regular");
        EXPECT_TRUE(text->textBelow());
        EXPECT_EQ(text->textDistance(), 1.0);
    }
}

// Follows one input through its whole repair: status, fixed text, the text after fix(), and a
// drawing. Non-digits are dropped, surplus digits are cut and short input is filled with zeros on
// the right. For example, "123456789012" becomes 1234567890120, whose weighted sum is 100, so the
// check digit is 0 and the result 12345678901200.
TEST(DataBarCommon, ValidationAndFixedText)
{
    struct Case
    {
        const char* name;
        const char* id;
        std::string text;
        // The status describes the text as entered, before repair. A forbidden character takes
        // precedence over the length: "GTIN" holds no digits at all and still reports
        // IncorrectSymbols, not NotEnoughData.
        int status;
        // Usually 14 digits including the check digit. The two Limited rows without digits expect
        // 13 zeros, which validate after fix() because a 13-digit text is accepted without its
        // check digit. Limited takes a leading 0 or 1, and a leading 2 comes out as 0.
        std::string fixed;
    };
    // Check digits by the GS1 modulo-10 rule (GS1 General Specifications 7.9.1).
    const Case cases[] = {
        {"13 digits", "databar-omnidirectional", "1234567890123", NoError, "12345678901231"},
        {"wrong check digit", "databar-omnidirectional", "12345678901232", InvalidCheckDigit, "12345678901231"},
        {"12 digits", "databar-truncated", "123456789012", NotEnoughData, "12345678901200"},
        {"17 digits", "databar-stacked", "12345678901234567", TooMuchData, "12345678901231"},
        {"spaces", "databar-stacked-omnidirectional", "0 1234 5678 9012 8", IncorrectSymbols, "01234567890128"},
        {"empty", "databar-omnidirectional", "", NotEnoughData, "00000000000000"},
        {"letter", "databar-truncated", "1234567890123A", IncorrectSymbols, "12345678901231"},
        {"limited sample", "databar-limited", "01234567890128", NoError, "01234567890128"},
        {"limited 13 digits, indicator 1", "databar-limited", "1123456789012", NoError, "11234567890125"},
        {"limited indicator 2", "databar-limited", "2123456789012", IncorrectSymbols, "01234567890128"},
        {"limited wrong check digit", "databar-limited", "01234567890129", InvalidCheckDigit, "01234567890128"},
        {"limited empty", "databar-limited", "", NotEnoughData, "0000000000000"},
        {"limited no digits", "databar-limited", "GTIN", IncorrectSymbols, "0000000000000"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto g = create(c.id);
        as<IMainText>(g)->setText(c.text);
        // Status and fixed text are read before fix(), which overwrites the text they are derived
        // from.
        EXPECT_EQ(g->validate(), c.status);
        EXPECT_EQ(as<IMainText>(g)->fixedText(), c.fixed);
        EXPECT_EQ(as<BaseSimpleText>(g)->humanReadableText(), c.fixed);
        // fix() stores the fixed text itself, so a 13-digit entry gains its check digit here:
        // "1234567890123" turns into "12345678901231".
        as<IFix>(g)->fix();
        EXPECT_EQ(as<IMainText>(g)->text(), c.fixed);
        // A repaired text validates, and whatever validates draws.
        EXPECT_EQ(g->validate(), NoError);
        Testing::RecordingCanvas canvas;
        Testing::FixedTextMeasurement measurement;
        g->draw(&canvas, &measurement, {0, 0});
        EXPECT_FALSE(canvas.rects.empty());
    }
}

TEST(DataBarCommon, DrawsTheFixedTextUnderTheBars)
{
    // A wrong check digit is reported, yet the symbol and its text are those of the repaired GTIN.
    auto g = create("databar-omnidirectional");
    as<IMainText>(g)->setText("12345678901232");
    Testing::FixedTextMeasurement measurement;
    Testing::RecordingCanvas canvas;
    g->draw(&canvas, &measurement, {0, 0});
    // The 14 digits arrive as one string, and the count is asserted first because the next lines
    // index the list.
    ASSERT_EQ(canvas.texts.size(), 1u);
    EXPECT_EQ(canvas.texts[0].text, "12345678901231");
    EXPECT_DOUBLE_EQ(canvas.texts[0].position.y, 8.382 + 1.0);
    EXPECT_EQ(canvas.texts[0].font.family, "Tessara_OCRB");

    // 96 modules of 0.254 mm (ISO/IEC 24724), the bars 8.382 mm high, then 1 mm and the text.
    const Size s = g->size(&measurement);
    // The bars decide the width here: 96 * 0.254 = 24.384 mm against 19.756 mm of text.
    EXPECT_NEAR(s.width, 96 * 0.254, 1e-9);
    EXPECT_NEAR(s.height, 8.382 + 1.0 + textHeight(8), 1e-9);
}

// Predicts the drawing from zint's module pattern, the row heights in the table and the text
// position, then compares it rectangle by rectangle.
TEST(DataBarCommon, DrawsZintRows)
{
    struct Case
    {
        const char* name;
        const char* id;
        int symbology;
        // Passed to both sides. The generator completes the 13 digits with a check digit, so both
        // encode the same GTIN.
        QByteArray zintData; // the first 13 digits of the fixed text
        double barHeight;    // 0: automatic
        bool textAbove;
        // One entry per row of zint's dump, from top to bottom. For the stacked omnidirectional
        // symbol a requested height covers the whole stack: the three separators keep 0.254 mm
        // each and the two data rows share the rest, so 1 mm leaves (1 - 0.762) / 2 = 0.119 mm for
        // each.
        std::vector<double> rowHeights;
        int modules;
    };
    // Row heights in X = 0.254 mm. Widths: 96 modules (Omnidirectional, Truncated), 50 (both stacked symbols),
    // 79 (Limited with zint's trailing light modules), as zint 2.11 --dump.
    const Case cases[] = {
        {"omnidirectional", "databar-omnidirectional", 29, "1234567890123", 0, false, {8.382}, 96},
        {"omnidirectional, text above", "databar-omnidirectional", 29, "1234567890123", 0, true, {8.382}, 96},
        {"truncated is the omnidirectional pattern", "databar-truncated", 29, "1234567890123", 20, false, {20}, 96},
        {"stacked omnidirectional",
         "databar-stacked-omnidirectional",
         80,
         "1234567890123",
         0,
         false,
         {8.382, 0.254, 0.254, 0.254, 8.382},
         50},
        {"stacked omnidirectional at 1 mm",
         "databar-stacked-omnidirectional",
         80,
         "1234567890123",
         1,
         false,
         {0.119, 0.254, 0.254, 0.254, 0.119},
         50},
        {"stacked", "databar-stacked", 79, "1234567890123", 0, false, {1.27, 0.254, 1.778}, 50},
        {"limited", "databar-limited", 30, "0123456789012", 0, false, {2.54}, 79},
        {"limited at 5 mm", "databar-limited", 30, "1123456789012", 5, false, {5}, 79},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto g = create(c.id);
        as<IMainText>(g)->setText(c.zintData.toStdString());
        setBarHeight(g, c.barHeight);
        as<BaseSimpleText>(g)->setTextBelow(!c.textAbove);
        Testing::FixedTextMeasurement measurement;
        Testing::RecordingCanvas canvas;
        g->draw(&canvas, &measurement, {0, 0});

        double height = 0;
        for (double h : c.rowHeights)
            height += h;
        // The size is read from the generator because the default differs within the family:
        // DataBar Stacked uses 4 points, the others 8.
        const double textSize = as<BaseSimpleText>(g)->textSize();
        // The block is as wide as the wider of bars and text; narrower bars are centred over the text.
        const double bars = c.modules * 0.254;
        // Only the stacked omnidirectional rows have text wider than the bars, 19.756 mm against
        // 12.7 mm.
        const double text = gtinTextWidth(textSize);
        const Size s = g->size(&measurement);
        EXPECT_NEAR(s.width, std::max(bars, text), 1e-9);
        EXPECT_NEAR(s.height, height + 1.0 + textHeight(textSize), 1e-9);

        const Testing::ModuleRows rows = Testing::dumpModules(Testing::zintDump(c.symbology, c.zintData));
        // Rows and heights are paired by position below, so a differing count has to stop the test
        // first.
        ASSERT_EQ(rows.size(), c.rowHeights.size());
        // Zero unless the text is wider. For the stacked omnidirectional symbol the bars start at
        // (19.756 - 12.7) / 2 = 3.528 mm.
        const double left = std::max(0.0, text - bars) / 2;
        // Text above pushes the bars down by its own height plus the 1 mm distance, 2.976 mm at 8
        // points.
        const double top = c.textAbove ? textHeight(textSize) + 1.0 : 0;
        Testing::expectSameRects(canvas.rects, Testing::expectedRects(rows, {0.254}, c.rowHeights, left, top));
    }
}

TEST(DataBarCommon, DecodesWithIndependentReaders)
{
    // Names the readers a row can be checked with. A row marked None still has its fixed text
    // checked before it leaves the loop body.
    enum class Reader
    {
        Both,
        ZbarOnly,
        None,
    };
    struct Case
    {
        const char* name;
        const char* id;
        std::string text;
        std::string gtin;
        Reader reader;
    };
    // zbarimg prints the element string "(01)" + GTIN without parentheses; ZXingReader -format DataBar the GTIN.
    // ZXingReader 1.4 reads no stacked DataBar, and neither reader knows DataBar Limited: those rows are compared
    // with zint's module rows in DrawsZintRows instead.
    const Case cases[] = {
        {"omnidirectional", "databar-omnidirectional", "12345678901231", "12345678901231", Reader::Both},
        {"omnidirectional, repaired", "databar-omnidirectional", "0 4006381 33393 1", "04006381333931", Reader::Both},
        {"truncated", "databar-truncated", "9501234567890", "95012345678903", Reader::Both},
        {"stacked omnidirectional", "databar-stacked-omnidirectional", "12345678901231", "12345678901231",
         Reader::ZbarOnly},
        {"stacked", "databar-stacked", "09501234567891", "09501234567891", Reader::ZbarOnly},
        {"limited", "databar-limited", "01234567890128", "01234567890128", Reader::None},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto g = create(c.id);
        as<IMainText>(g)->setText(c.text);
        // If the repaired number is already wrong, the readers could only repeat the error, so the
        // test ends here.
        ASSERT_EQ(as<IMainText>(g)->fixedText(), c.gtin);
        if (c.reader == Reader::None)
            continue;
        const QImage image = Testing::renderWithMargins(g, 12);
        // Comparing the whole list also rejects an image in which a second symbol is detected or
        // none is.
        EXPECT_EQ(Testing::zbarDecode(image), QStringList{QString::fromStdString("01" + c.gtin)});
        if (c.reader == Reader::Both)
        {
            EXPECT_EQ(Testing::zxingDecode(image, "DataBar", false), QStringList{QString::fromStdString(c.gtin)});
        }
    }
}
