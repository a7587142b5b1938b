/*
 * Exercises the small property holders that generators are built from: width adjustment, bar
 * height, add-on text and text size. Setters either clamp to a range or store the value as given,
 * and derived getters such as effectiveBarHeight() and fixedAddonText() work out the value in
 * force without overwriting what was stored.
 */
#include "barcodeslib/BaseHumanReadableText.h"
#include "barcodeslib/Mixins.h"

#include <gtest/gtest.h>

using namespace BarcodesLib;

// Out-of-range values are pulled to the nearest limit instead of being rejected: width adjustment
// stays within -1 to 1, bar height within 1 to 100.
TEST(Mixins, SettersClampAsDocumented)
{
    Generator1D g;
    g.setWidthAdjustment(2);
    EXPECT_EQ(g.widthAdjustment(), 1);
    g.setWidthAdjustment(-5);
    EXPECT_EQ(g.widthAdjustment(), -1);
    g.setWidthAdjustment(1.5);
    EXPECT_EQ(g.widthAdjustment(), 1);

    BarHeight h(0.254, 8.0);
    h.setBarHeight(0.5);
    EXPECT_EQ(h.barHeight(), 1);
    h.setBarHeight(250);
    EXPECT_EQ(h.barHeight(), 100);
    h.setBarHeight(0);
    EXPECT_EQ(h.barHeight(), 1);
}

TEST(Mixins, AutomaticBarHeightKeepsTheManualValue)
{
    BarHeight h(0.33, 22.85);
    EXPECT_TRUE(h.automaticBarHeight());
    EXPECT_EQ(h.barHeight(), 22.85);
    // Setting a height does not leave automatic mode: 40 is stored, but 22.85 stays in force until
    // the flag is cleared.
    h.setBarHeight(40);
    EXPECT_EQ(h.barHeight(), 40);
    EXPECT_EQ(h.effectiveBarHeight(), 22.85);
    h.setAutomaticBarHeight(false);
    EXPECT_EQ(h.effectiveBarHeight(), 40);
    h.setAutomaticBarHeight(true);
    EXPECT_EQ(h.effectiveBarHeight(), 22.85);
    EXPECT_EQ(h.barHeight(), 40);
    EXPECT_EQ(h.xDimension(), 0.33);
}

// The fixed text keeps the digits, pads with zeros to two or five and cuts after five, so "123"
// becomes "12300"; empty stays empty. The check judges the raw text instead: "1a2" is
// IncorrectSymbols although its fixed form "12" is complete.
TEST(Mixins, AddonTextFixAndCheck)
{
    struct Case
    {
        const char* text;
        const char* fixed;
        int check;
    };
    const Case cases[] = {
        {"", "", NoError},         {"5", "50", NotEnoughData},         {"12", "12", NoError},
        {"123", "12300", NotEnoughData}, {"1234", "12340", NotEnoughData}, {"12345", "12345", NoError},
        {"123456", "12345", TooMuchData}, {"1234567", "12345", TooMuchData}, {"1a2", "12", IncorrectSymbols},
        {"x", "", IncorrectSymbols},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        EanAddonText addon;
        addon.setAddonText(c.text);
        EXPECT_EQ(addon.fixedAddonText(), c.fixed);
        EXPECT_EQ(addon.checkAddonText(), c.check);
        EXPECT_EQ(addon.addonText(), c.text);
    }
}

TEST(Mixins, AddonFontDefaults)
{
    Addon addon;
    EXPECT_EQ(addon.addonFontSize(), 7.0);
    EXPECT_TRUE(addon.addonAutoSize());
    EXPECT_FALSE(addon.addonJustify());
    EXPECT_EQ(addon.addonFontFamily(), "Tessara_OCRB");
    EXPECT_EQ(addon.addonFontStyle(), "Regular");
}

namespace
{

class SevenPointText : public BaseHumanReadableText
{
public:
    // Gives the automatic size a known value that differs from the manual sizes set below.
    SevenPointText() { setDefaultTextSize(7.0); }
};

} // namespace

TEST(BaseHumanReadableText, ManualSizeOnlyWhenAutoSizeIsOff)
{
    SevenPointText t;
    EXPECT_EQ(t.textSize(), 7.0);
    t.setTextSize(12);
    EXPECT_EQ(t.textSize(), 7.0);
    t.setTextAutoSize(false);
    EXPECT_EQ(t.textSize(), 12);
    // Text size has no clamp at 100 as bar height has; 300 is kept.
    t.setTextSize(300);
    EXPECT_EQ(t.textSize(), 300);
    EXPECT_TRUE(t.textVisible());
    EXPECT_EQ(t.textFontFamily(), "Tessara_OCRB");
}
