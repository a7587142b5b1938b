/*
 * Checks the text shown for a barcode's size and properties, from single lengths to the full list
 * of rows. Expected rows are compared as one joined string, so their order, labels and decimals
 * all count, as does the absence of a row. The unit comes from the stored "Units" setting, which
 * the tests change and the fixture clears after each of them.
 */
#include "rendering/BarcodeInfo.h"

#include "common/Settings.h"
#include "model/elements/BoolProperty.h"
#include "model/elements/Marks.h"
#include "model/elements/Notes.h"
#include "tests/rendering/RenderingFixtures.h"

#include <QStringList>
#include <functional>
#include <gtest/gtest.h>

using Testing::newDocument;

namespace
{

class BarcodeInfo : public ::testing::Test
{
protected:
    void SetUp() override { Testing::prepareDocumentRendering(); }
    // Clears the stored unit even after a failed expectation, so that the next test starts from
    // millimetres.
    void TearDown() override { Settings().removeValue("Units"); }
};

// Joins the rows as "name: value" without a final line break; an empty list gives an empty string.
QString rowsText(const QList<Rendering::InfoRow>& rows)
{
    QStringList lines;
    for (const Rendering::InfoRow& row : rows)
        lines << row.first + ": " + row.second;
    return lines.join('\n');
}

// The total area starts at -2, -2 but takes its size as given: a margin of 2 on each side of 42 x
// 21.5 needs 46 x 25.5 from the caller.
BarcodesLib::RenderArea area(double barcodeWidth, double barcodeHeight, double totalWidth, double totalHeight)
{
    BarcodesLib::RenderArea a{};
    a.barcode = {0, 0, barcodeWidth, barcodeHeight};
    a.total = {-2, -2, totalWidth, totalHeight};
    return a;
}

} // namespace

TEST_F(BarcodeInfo, LengthsInTheUnitOfTheSettings)
{
    struct Case
    {
        const char* name;
        const char* units; // nullptr: not set
        double millimetres;
        const char* expected;
    };
    // Millimetres and points have two decimals, centimetres and inches three: 10 mm is 10 / 25.4 *
    // 72 = 28.346, shown as 28.35 points, and 12.3456 mm is 1.23456 cm, shown as 1.235.
    const Case cases[] = {
        // 25.4 mm is one inch, 72 points.
        {"unset is millimetres", nullptr, 25.4, "25.40 mm"},
        {"points", "points", 25.4, "72.00 points"},
        {"mm", "mm", 25.4, "25.40 mm"},
        {"cm", "cm", 25.4, "2.540 cm"},
        {"inches", "inches", 25.4, "1.000 inches"},
        {"any letter case", "INCHES", 25.4, "1.000 inches"},
        {"mixed case", "Points", 10, "28.35 points"},
        {"an unknown unit is millimetres", "feet", 25.4, "25.40 mm"},
        {"rounding to the unit's decimals", "cm", 12.3456, "1.235 cm"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case sets or removes the unit, so none inherits the one before it.
        Settings settings;
        if (c.units)
            settings.set("Units", c.units);
        else
            settings.removeValue("Units");
        EXPECT_EQ(Rendering::formatLength(c.millimetres), c.expected);
    }
}

TEST_F(BarcodeInfo, RowsOfTheDocument)
{
    struct Case
    {
        const char* name;
        const char* symbology;
        std::function<void(Model::Main&)> setUp;
        const char* expected;
    };
    // Empty notes give no row, and the QR code has no light margin row at all, whereas EAN-13
    // shows "No" when its indicator is off.
    const Case cases[] = {
        {"no light margin element, empty notes", "qr-code", [](Model::Main&) {},
         "Barcode Width: 42.00 mm\nBarcode Height: 21.50 mm\nTotal Width: 46.00 mm\nTotal Height: 25.50 mm\n"
         "Scale: 100.0%\nBorder: No"},
        {"notes, light margin and border", "ean-13",
         [](Model::Main& m) {
             m.get_notes()->set_customer("Müller & Söhne", true);
             m.get_notes()->set_comments("Second run", true);
             m.get_lightMarginIndicator()->set_enabled(true, true);
             m.get_marks()->set_border(true, true);
             // A scale factor of 1.25 is shown as 125.0%; the sizes stay those of the area passed
             // in.
             m.set_scale(1.25, true);
         },
         "Barcode Width: 42.00 mm\nBarcode Height: 21.50 mm\nTotal Width: 46.00 mm\nTotal Height: 25.50 mm\n"
         "Scale: 125.0%\nCustomer: Müller & Söhne\nComments: Second run\nLight Margin: Yes\nBorder: Yes"},
        {"light margin off, comments only", "ean-13",
         [](Model::Main& m) { m.get_notes()->set_comments("Only comments", true); },
         "Barcode Width: 42.00 mm\nBarcode Height: 21.50 mm\nTotal Width: 46.00 mm\nTotal Height: 25.50 mm\n"
         "Scale: 100.0%\nComments: Only comments\nLight Margin: No\nBorder: No"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new document for each case keeps notes and marks from carrying over.
        const auto model = newDocument(c.symbology);
        c.setUp(*model);
        EXPECT_EQ(rowsText(Rendering::barcodeInfo(*model, area(42, 21.5, 46, 25.5))), c.expected);
    }
}

TEST_F(BarcodeInfo, RowsFollowTheUnits)
{
    Settings().set("Units", "inches");
    const auto model = newDocument("qr-code");
    // 50.8 mm = 2 inches, 25.4 mm = 1 inch.
    EXPECT_EQ(rowsText(Rendering::barcodeInfo(*model, area(50.8, 25.4, 50.8, 25.4))),
              "Barcode Width: 2.000 inches\nBarcode Height: 1.000 inches\nTotal Width: 2.000 inches\n"
              "Total Height: 1.000 inches\nScale: 100.0%\nBorder: No");
}
