// Code 93 (ANSI/AIM BC5); zint adds the two check characters and the shift pairs of Full ASCII characters.
#pragma once

#include "barcodeslib/BaseSimpleText.h"
#include "barcodeslib/Mixins.h"

namespace BarcodesLib
{

class Code93Generator : public IGenerator,
                        public BaseSimpleText,
                        public MainText,
                        public Generator1D,
                        public BarHeight,
                        public IFix,
                        public IFullASCIICharSet
{
public:
    Code93Generator();
    static const char* id() { return "code-93"; }
    static const char* name() { return "Code-93"; }

    Size size(ITextMeasurement* measurement) override;
    void draw(ICanvas* canvas, ITextMeasurement* measurement, const Point& origin) override;
    /// 1 empty, 4 foreign character, 3 weight above 105, else zint's mapped status.
    int validate() override;

    /// The repaired text (Code 39's character rules, budget 105).
    std::string fixedText() override;
    void fix() override { setText(fixedText()); }

    bool fullASCIICharSet() override { return m_fullAscii; }
    void setFullASCIICharSet(bool value) override { m_fullAscii = value; }

    std::string humanReadableText() override { return fixedText(); }

private:
    BarcodeData make();

    bool m_fullAscii = false;
};

} // namespace BarcodesLib
