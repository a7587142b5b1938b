/*
 * Tests a colour element that stores its value as either RGB or CMYK and can be read in both
 * forms. Changes through setRgb() and setCmyk() become undo steps and emit a signal, while
 * setAsCmyk() stores a value without either. The tests compare the stored form, the converted
 * form, the step count and the signal count.
 */
#include "model/elements/Color.h"

#include "common/ColorConverter.h"
#include "model/Main.h"

#include <QSignalSpy>
#include <QUndoStack>
#include <gtest/gtest.h>

namespace
{

using Model::Main;
using Model::Elements::Color;

TEST(Color, NewDocumentColoursAreCmyk)
{
    Main doc("ean-13");
    // The fifth number is alpha, so this is pure black at full opacity.
    EXPECT_EQ(doc.get_colorFront()->cmyk(), (QList<double>{0, 0, 0, 1, 1}));
    EXPECT_FALSE(doc.get_colorFront()->isRgb());
    EXPECT_EQ(doc.get_colorBack()->cmyk(), (QList<double>{0, 0, 0, 0, 1}));
    EXPECT_FALSE(doc.get_colorBack()->isRgb());
}

struct Call
{
    bool rgb;
    // Read by fixed positions: red, green, blue and alpha for RGB, or four inks and alpha for
    // CMYK. An RGB call therefore needs four entries and a CMYK call five.
    QList<double> values;
};

struct Case
{
    const char* name;
    std::vector<Call> calls;
    int expectedSteps;
    // Signals from the calls alone, before anything is undone.
    int expectedSignals;
    bool expectedRgb;
    // Checked for RGB colours too: red reads as 0, 1, 1, 0 with alpha 1.
    QList<double> expectedCmyk;
};

// Starting from the front colour of a new document, CMYK black. QColor keeps 16 bits per component, so the
// fractions below (multiples of 1/5 = 13107/65535) come back exactly.
const Case cases[] = {
    {"RGB red is one step", {{true, {1, 0, 0, 1}}}, 1, 1, true, {0, 1, 1, 0, 1}},
    {"the same RGB twice is one step", {{true, {1, 0, 0, 1}}, {true, {1, 0, 0, 1}}}, 1, 1, true, {0, 1, 1, 0, 1}},
    {"two CMYK colours are two steps",
     {{false, {0.6, 0, 0, 0, 1}}, {false, {0.2, 0, 0, 0, 1}}},
     2,
     2,
     false,
     {0.2, 0, 0, 0, 1}},
    {"the stored CMYK again is no step", {{false, {0, 0, 0, 1, 1}}}, 0, 0, false, {0, 0, 0, 1, 1}},
    {"the RGB twin of the CMYK colour is a change", {{true, {0, 0, 0, 1}}}, 1, 1, true, {0, 0, 0, 1, 1}},
    {"alpha alone is a change", {{false, {0, 0, 0, 1, 0.6}}}, 1, 1, false, {0, 0, 0, 1, 0.6}},
};

TEST(Color, ColourChangesAreUndoable)
{
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Main doc("ean-13");
        const auto color = doc.get_colorFront();
        QSignalSpy spy(color.get(), &Color::colorChanged);
        for (const Call& call : c.calls)
        {
            const auto& v = call.values;
            if (call.rgb)
            {
                color->setRgb(v[0], v[1], v[2], v[3]);
            }
            else
            {
                color->setCmyk(v[0], v[1], v[2], v[3], v[4]);
            }
        }
        EXPECT_EQ(doc.undo()->count(), c.expectedSteps);
        EXPECT_EQ(spy.count(), c.expectedSignals);
        EXPECT_EQ(color->isRgb(), c.expectedRgb);
        EXPECT_EQ(color->cmyk(), c.expectedCmyk);

        while (doc.undo()->canUndo())
        {
            doc.undo()->undo();
        }
        EXPECT_FALSE(color->isRgb());
        EXPECT_EQ(color->cmyk(), (QList<double>{0, 0, 0, 1, 1}));
        // Each undo announces itself once more: two CMYK colours give two signals when set and two
        // when undone, four in all.
        EXPECT_EQ(spy.count(), 2 * c.expectedSignals);
    }
}

TEST(Color, ReadersGetTheOtherModelThroughTheConverter)
{
    QUndoStack undo;
    Color color(&undo);
    // These components are multiples of 1/5 as well, so the exact comparisons below hold.
    const QColor cmyk = QColor::fromCmykF(0.2, 0.4, 0.8, 0.0, 0.6);
    color.setCmyk(0.2, 0.4, 0.8, 0.0, 0.6);

    EXPECT_EQ(color.storedColor(), cmyk);
    EXPECT_EQ(color.cmykColor(), cmyk);
    EXPECT_EQ(color.rgbColor(), ColorConverter::instance()->toRgb(cmyk));
    EXPECT_EQ(color.rgbColor().spec(), QColor::Rgb);
    EXPECT_EQ(color.rgbColor().alphaF(), 0.6);
    // The meta-object property gives the RGB form even while CMYK is stored.
    EXPECT_EQ(color.property("color").value<QColor>(), color.rgbColor());
    // rgb() reads QColor's own arithmetic conversion, not the ICC profile.
    EXPECT_EQ(color.rgb(), (QList<double>{cmyk.redF(), cmyk.greenF(), cmyk.blueF(), 0.6}));

    // Now the roles swap: the RGB value comes back as it was set, and the CMYK value is the
    // converted one.
    const QColor rgb = QColor::fromRgbF(0.25, 0.5, 0.75, 1.0);
    color.setRgb(0.25, 0.5, 0.75, 1.0);
    EXPECT_EQ(color.rgbColor(), rgb);
    EXPECT_EQ(color.cmykColor(), ColorConverter::instance()->toCmyk(rgb));
    EXPECT_EQ(color.cmykColor().spec(), QColor::Cmyk);
}

TEST(Color, SetAsCmykConvertsWithoutStepOrSignal)
{
    QUndoStack undo;
    Color color(&undo);
    QSignalSpy spy(&color, &Color::colorChanged);
    const QColor rgb = QColor::fromRgbF(0.0, 0.5, 1.0, 1.0);
    color.setAsCmyk(rgb);
    EXPECT_EQ(color.storedColor(), ColorConverter::instance()->toCmyk(rgb));
    EXPECT_FALSE(color.isRgb());

    const QColor cmyk = QColor::fromCmykF(0.1, 0.2, 0.3, 0.4, 1.0);
    // A colour that is already CMYK is stored as it is, with no trip through the converter.
    color.setAsCmyk(cmyk);
    EXPECT_EQ(color.storedColor(), cmyk);
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(undo.count(), 0);
}

TEST(Color, SpotAndTransparencyFollowTheSetterConvention)
{
    QUndoStack undo;
    Color color(&undo);
    color.set_spot("PANTONE 300 C", false);
    color.set_spot("PANTONE 301 C", false);
    color.set_supportsTransparency(true, false);
    // Three calls make two steps because the two spot names merge into one. The first undo below
    // takes back the transparency and the second both names, which leaves the name empty.
    EXPECT_EQ(undo.count(), 2);
    undo.undo();
    undo.undo();
    EXPECT_TRUE(color.spot().isEmpty());
    EXPECT_FALSE(color.supportsTransparency());
}

} // namespace
