// Pharmacode one-track: one number from 3 to 131070 as narrow and wide bars, read right to left.
#pragma once

#include "barcodeslib/BaseSimpleText.h"
#include "barcodeslib/Mixins.h"

namespace BarcodesLib
{

class PharmacodeGenerator : public IGenerator,
                            public Generator1D,
                            public BaseSimpleText,
                            public MainText,
                            public BarHeight,
                            public IFix
{
public:
    PharmacodeGenerator();
    static const char* id() { return "pharmacode"; }
    static const char* name() { return "Pharmacode"; }

    Size size(ITextMeasurement* measurement) override;
    void draw(ICanvas* canvas, ITextMeasurement* measurement, const Point& origin) override;
    /// 4 non-digit, 1 below 3 (an empty text included), 3 above 131070, else zint's mapped status.
    int validate() override;

    /// The number clamped to 3..131070, without leading zeros; "3" when the text holds no digit.
    std::string fixedText() override;
    void fix() override { setText(fixedText()); }

    std::string humanReadableText() override { return fixedText(); }

private:
    BarcodeData make();
};

} // namespace BarcodesLib
