// GS1 DataBar Stacked (ISO/IEC 24724): the Truncated pattern in two short rows, with fixed module size and height.
#pragma once

#include "barcodeslib/BaseSimpleText.h"
#include "barcodeslib/IGenerator.h"
#include "barcodeslib/Mixins.h"

namespace BarcodesLib
{

/// Offers no bar height: the symbol is always 13 X high.
class DataBarStackedGenerator : public IGenerator,
                                public BaseSimpleText,
                                public MainText,
                                public Generator1D,
                                public IFix
{
public:
    DataBarStackedGenerator();
    static const char* id() { return "databar-stacked"; }
    static const char* name() { return "DataBar Stacked"; }

    /// Bars of 13 X plus the human-readable text; needs a measurement.
    Size size(ITextMeasurement* measurement) override;
    void draw(ICanvas* canvas, ITextMeasurement* measurement, const Point& origin) override;
    /// Checks the stored text, then reports the encoding of its fixed text, so that valid always means drawn.
    int validate() override;

    /// The stored text repaired to a GTIN-14 with its check digit.
    std::string fixedText() override;
    void fix() override { setText(fixedText()); }
    std::string humanReadableText() override { return fixedText(); }

private:
    BarcodeData make();
};

} // namespace BarcodesLib
