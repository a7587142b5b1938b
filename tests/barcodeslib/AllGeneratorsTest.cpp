#include "barcodeslib/Capabilities.h"
#include "barcodeslib/GeneratorsFactory.h"
#include "barcodeslib/layout/Adapters.h"

#include "tests/support/FixedTextMeasurement.h"
#include "tests/support/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <map>

using namespace BarcodesLib;

// Every registered generator, created with its defaults, validates as its symbology's sample data should and draws
// through a full layout chain.
TEST(AllGenerators, DefaultsValidateAndDraw)
{
    // A new vCard generator has no data until a contact is set, and UPC-E's sample "0123456" carries a wrong check
    // digit (the expansion 0123400005 gives 7) so that the editor offers its repair; every other default is valid.
    const std::map<std::string, int> expectedStatus = {{"qr-vcard-code", NotEnoughData},
                                                       {"upc-e", InvalidCheckDigit}};
    GeneratorsFactory factory;
    for (const auto& entry : factory.generators())
    {
        SCOPED_TRACE(entry.id);
        auto generator = factory.create(entry.id);
        ASSERT_TRUE(generator);
        const auto it = expectedStatus.find(entry.id);
        const int expected = it == expectedStatus.end() ? NoError : it->second;
        EXPECT_EQ(generator->validate(), expected);

        auto chain = std::make_shared<BackgroundAdapter>(std::make_shared<MarginsAdapter>(
            std::make_shared<BarcodeAdapter>(generator, 1.0), 2, 2, 2, 2));
        Testing::FixedTextMeasurement measurement;
        RenderArea measured;
        chain->render(measured, nullptr, &measurement);
        Testing::RecordingCanvas canvas;
        RenderArea drawn;
        chain->render(drawn, &canvas, &measurement);
        EXPECT_EQ(drawn, measured);
        EXPECT_GT(measured.barcode.width, 0);
        EXPECT_GT(measured.barcode.height, 0);
        int inkRects = 0;
        for (const auto& r : canvas.rects)
            inkRects += r.slot == 1;
        if (expected == NoError)
        {
            EXPECT_GT(inkRects, 0);
        }
    }
}
