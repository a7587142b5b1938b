// Royal Mail 4-State Customer Code (RM4SCC): letters and digits in four-state bars; zint adds start, check and stop.
#pragma once

#include "barcodeslib/IGenerator.h"
#include "barcodeslib/Mixins.h"

namespace BarcodesLib
{

/// No human-readable text and no quiet zones. KIX derives from it and changes only the zint symbology.
class RM4SCCRoyalMailGenerator : public IGenerator, public MainText, public Generator1D, public BarHeight, public IFix
{
public:
    RM4SCCRoyalMailGenerator();
    ~RM4SCCRoyalMailGenerator() override = default;
    static const char* id() { return "royalmail"; }
    static const char* name() { return "Royal Mail (RM4SCC)"; }

    /// Bars and gaps by the effective bar height; needs no measurement.
    Size size(ITextMeasurement* measurement) override;
    void draw(ICanvas* canvas, ITextMeasurement* measurement, const Point& origin) override;
    /// Empty 1, a character outside 0-9 and A-Z 4, longer than zint accepts 3, else the encoding's status.
    int validate() override;
    /// zint's symbology number: 70 (RM4SCC) here.
    virtual int zintSymbology();

    /// The characters of 0-9 and A-Z (lower case dropped), cut to the longest text zint accepts; "0" when empty.
    std::string fixedText() override;
    void fix() override { setText(fixedText()); }

private:
    BarcodeData make();
};

} // namespace BarcodesLib
