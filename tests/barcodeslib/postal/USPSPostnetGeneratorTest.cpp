#include "barcodeslib/postal/USPSPostnetGenerator.h"

#include "barcodeslib/GeneratorsFactory.h"
#include "barcodeslib/postal/USPSPlanetGenerator.h"
#include "tests/barcodeslib/postal/ModuleRows.h"
#include "tests/support/Readers.h"
#include "tests/support/RecordingCanvas.h"

#include <gtest/gtest.h>
#include <memory>

using namespace BarcodesLib;

namespace
{

// Postnet and Planet differ only in their zint symbology and digit counts; the tests run both through the
// registry.
std::shared_ptr<IGenerator> create(const char* id)
{
    static const GeneratorsFactory factory;
    return factory.create(id);
}

template <typename T> T* as(const std::shared_ptr<IGenerator>& generator)
{
    return dynamic_cast<T*>(generator.get());
}

} // namespace

TEST(USPSPostnetGenerator, DefaultsAndCapabilities)
{
    struct Case
    {
        const char* name;
        const char* id;
        const char* displayName;
    };
    const Case cases[] = {
        {"postnet", "postnet", "USPS Postnet"},
        {"planet", "planet", "USPS Planet"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto g = create(c.id);
        ASSERT_TRUE(g);
        EXPECT_EQ(GeneratorsFactory().name(c.id), c.displayName);
        EXPECT_EQ(as<IMainText>(g)->text(), "123456789014");
        EXPECT_EQ(as<IGenerator1D>(g)->widthAdjustment(), 0);
        auto* bars = as<BarHeight>(g);
        ASSERT_TRUE(bars);
        EXPECT_TRUE(bars->automaticBarHeight());
        EXPECT_EQ(bars->barHeight(), 3.175);
        EXPECT_EQ(bars->xDimension(), 0.508);
        EXPECT_TRUE(as<IFix>(g));
        EXPECT_FALSE(as<IHumanReadableText>(g));
    }
    EXPECT_EQ(USPSPostnetGenerator::id(), std::string("postnet"));
    EXPECT_EQ(USPSPlanetGenerator::name(), std::string("USPS Planet"));
}

TEST(USPSPostnetGenerator, ValidationAndFixedText)
{
    struct Case
    {
        const char* name;
        const char* id;
        std::string text;
        int status;
        std::string fixed;
    };
    // Check digits: (10 - digit sum mod 10) mod 10, as USPS Publication 25 defines them.
    const Case cases[] = {
        {"postnet sample: 11 digits and check digit", "postnet", "123456789014", NoError, "123456789014"},
        {"postnet ZIP", "postnet", "12345", NoError, "123455"},
        {"postnet ZIP+4", "postnet", "123456789", NoError, "1234567895"},
        {"postnet wrong check digit", "postnet", "123456", InvalidCheckDigit, "123455"},
        {"postnet 7 digits padded to ZIP+4", "postnet", "1234567", NotEnoughData, "1234567002"},
        {"postnet 8 digits padded to ZIP+4", "postnet", "12345678", NotEnoughData, "1234567804"},
        {"postnet 4 digits padded to ZIP", "postnet", "1234", NotEnoughData, "123400"},
        {"postnet 13 digits", "postnet", "1234567890123", TooMuchData, "123456789014"},
        {"postnet dash", "postnet", "12345-6789", IncorrectSymbols, "1234567895"},
        {"postnet empty", "postnet", "", NotEnoughData, "000000"},
        {"planet 11 digits", "planet", "12345678901", NoError, "123456789014"},
        {"planet 13 digits", "planet", "1234567890123", NoError, "12345678901239"},
        {"planet wrong check digit", "planet", "12345678901234", InvalidCheckDigit, "12345678901239"},
        {"planet 10 digits", "planet", "1234567890", NotEnoughData, "123456789005"},
        {"planet 15 digits", "planet", "123456789012345", TooMuchData, "12345678901239"},
        {"planet letter", "planet", "1234567890A", IncorrectSymbols, "123456789005"},
        {"planet empty", "planet", "", NotEnoughData, "000000000000"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto g = create(c.id);
        as<IMainText>(g)->setText(c.text);
        EXPECT_EQ(g->validate(), c.status);
        EXPECT_EQ(as<IMainText>(g)->fixedText(), c.fixed);
        as<IFix>(g)->fix();
        EXPECT_EQ(as<IMainText>(g)->text(), c.fixed);
        // A repaired text validates, and whatever validates draws.
        EXPECT_EQ(g->validate(), NoError);
        Testing::RecordingCanvas canvas;
        g->draw(&canvas, nullptr, {0, 0});
        EXPECT_FALSE(canvas.rects.empty());
    }
}

TEST(USPSPostnetGenerator, SizeFromBarCount)
{
    struct Case
    {
        const char* name;
        const char* id;
        std::string text;
        double barHeight; // 0: automatic
        Size size;
    };
    // Postnet: frame bar, 5 bars per digit, check digit, frame bar. Planet likewise. Width n x 0.508 + (n - 1) x
    // 0.6604 mm.
    const Case cases[] = {
        {"postnet ZIP: 32 bars", "postnet", "12345", 0, {32 * 0.508 + 31 * 0.6604, 3.175}},
        {"postnet delivery point: 62 bars", "postnet", "12345678901", 0, {62 * 0.508 + 61 * 0.6604, 3.175}},
        {"planet 11 digits: 62 bars", "planet", "12345678901", 10, {62 * 0.508 + 61 * 0.6604, 10}},
        {"planet 13 digits: 72 bars", "planet", "1234567890123", 0, {72 * 0.508 + 71 * 0.6604, 3.175}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto g = create(c.id);
        as<IMainText>(g)->setText(c.text);
        if (c.barHeight > 0)
        {
            as<IBarHeight>(g)->setAutomaticBarHeight(false);
            as<IBarHeight>(g)->setBarHeight(c.barHeight);
        }
        const Size s = g->size(nullptr);
        EXPECT_NEAR(s.width, c.size.width, 1e-9);
        EXPECT_DOUBLE_EQ(s.height, c.size.height);
    }
}

TEST(USPSPostnetGenerator, DrawsZintRows)
{
    struct Case
    {
        const char* name;
        const char* id;
        int symbology;
        std::string text;
        QByteArray zintData; // the fixed text without its check digit, which zint adds
        double barHeight;    // 0: automatic
        double adjustment;
        double full;
        double half;
    };
    // Full bars H high, half bars 0.4 H (1.27 of 3.175 mm), all standing on one baseline.
    const Case cases[] = {
        {"postnet ZIP", "postnet", 40, "12345", "12345", 0, 0, 3.175, 1.27},
        {"postnet repaired", "postnet", 40, "12345-6789", "123456789", 0, 0, 3.175, 1.27},
        {"postnet 10 mm, widened", "postnet", 40, "123456789014", "12345678901", 10, 0.1, 10, 4},
        {"planet 13 digits", "planet", 82, "1234567890123", "1234567890123", 0, 0, 3.175, 1.27},
        {"planet narrowed", "planet", 82, "12345678901", "12345678901", 0, -0.1, 3.175, 1.27},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto g = create(c.id);
        as<IMainText>(g)->setText(c.text);
        as<IGenerator1D>(g)->setWidthAdjustment(c.adjustment);
        if (c.barHeight > 0)
        {
            as<IBarHeight>(g)->setAutomaticBarHeight(false);
            as<IBarHeight>(g)->setBarHeight(c.barHeight);
        }
        Testing::RecordingCanvas canvas;
        g->draw(&canvas, nullptr, {2, 3});
        // zint --dump: row 0 the upper halves of the full bars, row 1 every bar.
        const Testing::ModuleRows rows = Testing::dumpModules(Testing::zintDump(c.symbology, c.zintData));
        ASSERT_EQ(rows.size(), 2u);
        auto expected = Testing::expectedRects(rows, {0.508, 0.6604}, {c.full - c.half, c.half}, 2, 3);
        for (auto& r : expected)
        {
            r.x -= c.adjustment / 2;
            r.width += c.adjustment;
        }
        Testing::expectSameRects(canvas.rects, expected);
        EXPECT_TRUE(canvas.texts.empty());
    }
}
