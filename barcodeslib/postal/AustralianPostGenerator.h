// Australia Post 4-state customer barcode: an 8-digit delivery point identifier and optional customer information.
#pragma once

#include "barcodeslib/IGenerator.h"
#include "barcodeslib/Mixins.h"

namespace BarcodesLib
{

/// No human-readable text and no quiet zones. zint chooses the format control code from the length.
class AustralianPostGenerator : public IGenerator, public MainText, public Generator1D, public BarHeight, public IFix
{
public:
    AustralianPostGenerator();
    static const char* id() { return "australian-post"; }
    static const char* name() { return "Australian Post"; }

    /// Bars and gaps by the effective bar height; needs no measurement.
    Size size(ITextMeasurement* measurement) override;
    void draw(ICanvas* canvas, ITextMeasurement* measurement, const Point& origin) override;
    /// Checks characters and length, then reports the encoding of the fixed text, so that valid always means drawn.
    int validate() override;

    /// The text repaired to 8, 13, 16, 18 or 23 characters (see the .cpp for the steps).
    std::string fixedText() override;
    void fix() override { setText(fixedText()); }

private:
    BarcodeData make();
};

} // namespace BarcodesLib
