// USPS Intelligent Mail barcode (USPS-B-3200): a 20-digit tracking code and a 0, 5, 9 or 11-digit routing code.
#pragma once

#include "barcodeslib/IGenerator.h"
#include "barcodeslib/Mixins.h"

namespace BarcodesLib
{

/// No human-readable text and no quiet zones.
class USPSOneCodeGenerator : public IGenerator, public MainText, public Generator1D, public BarHeight, public IFix
{
public:
    USPSOneCodeGenerator();
    static const char* id() { return "onecode"; }
    static const char* name() { return "USPS OneCode"; }

    /// Bars and gaps by the effective bar height; needs no measurement.
    Size size(ITextMeasurement* measurement) override;
    void draw(ICanvas* canvas, ITextMeasurement* measurement, const Point& origin) override;
    /// Checks the stored digits, then reports the encoding of the fixed text, so that valid always means drawn.
    int validate() override;

    /// The digits padded to 20, 25, 29 or 31 (or cut to 31), with the second digit at most 4.
    std::string fixedText() override;
    void fix() override { setText(fixedText()); }

private:
    BarcodeData make();
};

} // namespace BarcodesLib
