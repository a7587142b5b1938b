// BC412 (SEMI T1-95): 7 to 18 digits and capitals without O; zint adds the check character.
#pragma once

#include "barcodeslib/BaseSimpleText.h"
#include "barcodeslib/Mixins.h"

namespace BarcodesLib
{

/// The BC412 character set: digits and capitals, without the letter O.
extern const std::string bc412Alphabet;

class BC412Generator : public IGenerator,
                       public Generator1D,
                       public BaseSimpleText,
                       public MainText,
                       public BarHeight,
                       public IFix
{
public:
    BC412Generator();
    static const char* id() { return "bc412"; }
    static const char* name() { return "BC412"; }

    Size size(ITextMeasurement* measurement) override;
    void draw(ICanvas* canvas, ITextMeasurement* measurement, const Point& origin) override;
    /// 4 character outside the alphabet (lower case and O included), 1 below 7, 3 above 18, else zint's status.
    int validate() override;

    /// Upper case, O as 0, foreign characters dropped, zeros in front up to 7, cut to 18.
    std::string fixedText() override;
    void fix() override { setText(fixedText()); }

    /// The fixed text, without the check character zint adds.
    std::string humanReadableText() override { return fixedText(); }

private:
    BarcodeData make();
};

} // namespace BarcodesLib
