// Code 128 (ISO/IEC 15417): automatic code sets through zint, or one forced code set through the own encoder.
#pragma once

#include "barcodeslib/BaseSimpleText.h"
#include "barcodeslib/Mixins.h"

namespace BarcodesLib
{

class Code128Generator : public IGenerator,
                         public BaseSimpleTextWithLightMargins,
                         public Generator1D,
                         public MainText,
                         public LightMarginIndicator,
                         public BarHeight,
                         public IFix,
                         public ICodeSet
{
public:
    Code128Generator();
    static const char* id() { return "code-128"; }
    static const char* name() { return "Code-128"; }

    /// Bars (modules x 0.254 mm by the bar height) plus text and, when on, the light-margin marks.
    Size size(ITextMeasurement* measurement) override;
    void draw(ICanvas* canvas, ITextMeasurement* measurement, const Point& origin) override;
    /// 4 byte outside the set, 3 above 80 bytes, 10 odd digit count in set C, 0 empty; then the encoder's status.
    int validate() override;

    /// The bytes of the current set, an even digit count in set C, at most 80 bytes; in Auto also no longer than
    /// zint can encode.
    std::string fixedText() override;
    void fix() override { setText(fixedText()); }

    /// 0 Auto, 1 A, 2 B, 3 C.
    int codeSet() override;
    std::string codeSetList() override { return "Auto,A,B,C"; }
    /// 1 A, 2 B, 3 C; any other index selects Auto.
    void setCodeSet(int index) override;

    std::string humanReadableText() override { return fixedText(); }

private:
    BarcodeData make();

    int m_codeSet;
};

} // namespace BarcodesLib
