// USPS Planet: an 11 or 13 digit code and a check digit, in full and half bars.
#pragma once

#include "barcodeslib/IGenerator.h"
#include "barcodeslib/Mixins.h"

namespace BarcodesLib
{

/// No human-readable text and no quiet zones.
class USPSPlanetGenerator : public IGenerator, public MainText, public Generator1D, public BarHeight, public IFix
{
public:
    USPSPlanetGenerator();
    static const char* id() { return "planet"; }
    static const char* name() { return "USPS Planet"; }

    /// Bars and gaps by the effective bar height; needs no measurement.
    Size size(ITextMeasurement* measurement) override;
    void draw(ICanvas* canvas, ITextMeasurement* measurement, const Point& origin) override;
    /// Checks the stored digits, then reports the encoding of the fixed text, so that valid always means drawn.
    int validate() override;

    /// The digits padded or cut to a valid count, ending in a correct check digit.
    std::string fixedText() override;
    void fix() override { setText(fixedText()); }

private:
    BarcodeData make();
};

} // namespace BarcodesLib
