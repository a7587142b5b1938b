// Code 39 (ISO/IEC 16388), optionally Full ASCII, with an optional modulo-43 check character.
#pragma once

#include "barcodeslib/BaseSimpleText.h"
#include "barcodeslib/Mixins.h"

namespace BarcodesLib
{

class Code39Generator : public IGenerator,
                        public BaseSimpleText,
                        public MainText,
                        public Generator1D,
                        public BarHeight,
                        public IFix,
                        public ICheckDigit,
                        public IStartStopCharacters,
                        public IFullASCIICharSet
{
public:
    Code39Generator();
    static const char* id() { return "code-39"; }
    static const char* name() { return "Code-39"; }

    /// Bars (modules x 0.254 mm by the bar height) plus the text.
    Size size(ITextMeasurement* measurement) override;
    void draw(ICanvas* canvas, ITextMeasurement* measurement, const Point& origin) override;
    /// 1 empty, 4 foreign character, 3 weight above 74, else zint's mapped status.
    int validate() override;

    /// The repaired text, followed by the check character when it is on.
    std::string fixedText() override;
    /// Stores the repaired text. The check character is added when encoding, never stored.
    void fix() override;

    bool checkDigit() override { return m_checkCharacter; }
    void setCheckDigit(bool value) override { m_checkCharacter = value; }
    bool startStopCharacters() override { return m_startStopShown; }
    void setStartStopCharacters(bool value) override { m_startStopShown = value; }
    bool fullASCIICharSet() override { return m_fullAscii; }
    void setFullASCIICharSet(bool value) override { m_fullAscii = value; }

    /// Empty for an empty fixed text, else the fixed text, framed by "*" when the start/stop characters are shown.
    std::string humanReadableText() override;

private:
    std::string repairedText();
    BarcodeData make();

    bool m_startStopShown = true;
    bool m_checkCharacter = false;
    bool m_fullAscii = false;
};

} // namespace BarcodesLib
