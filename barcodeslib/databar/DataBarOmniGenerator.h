// GS1 DataBar Omnidirectional (ISO/IEC 24724): one GTIN-14 in a single row of full height.
#pragma once

#include "barcodeslib/BaseSimpleText.h"
#include "barcodeslib/IGenerator.h"
#include "barcodeslib/Mixins.h"

namespace BarcodesLib
{

class DataBarOmniGenerator : public IGenerator,
                             public BaseSimpleText,
                             public Generator1D,
                             public MainText,
                             public BarHeight,
                             public IFix
{
public:
    DataBarOmniGenerator();
    static const char* id() { return "databar-omnidirectional"; }
    static const char* name() { return "DataBar Omnidirectional"; }

    /// Bars of the effective bar height plus the human-readable text; needs a measurement.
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
