// GS1-128: Code 128 (ISO/IEC 15417) carrying the element string of the GS1 items, printed as (AI)data.
#pragma once

#include "barcodeslib/BaseSimpleText.h"
#include "barcodeslib/Mixins.h"
#include "barcodeslib/gs1/BaseGS1Data.h"

namespace BarcodesLib
{

// Joins the GS1 item list of BaseGS1Data to a linear symbol with text. The items are the only
// data: make() encodes them for size(), draw() and encodeStatus(), the last of which feeds the
// inherited validate(), and the text is built from the same items.
class GS1_128Generator : public BaseGS1Data,
                         public BaseSimpleTextWithLightMargins,
                         public Generator1D,
                         public LightMarginIndicator,
                         public BarHeight
{
public:
    GS1_128Generator();
    static const char* id() { return "gs1-128"; }
    static const char* name() { return "GS1-128"; }

    Size size(ITextMeasurement* measurement) override;
    void draw(ICanvas* canvas, ITextMeasurement* measurement, const Point& origin) override;
    int encodeStatus() override;
    std::string humanReadableText() override { return elementStringText(); }

private:
    BarcodeData make();
};

} // namespace BarcodesLib
