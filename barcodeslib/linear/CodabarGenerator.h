// Codabar: digits and - $ : / . + between a chosen start and stop character, with a selectable ratio.
#pragma once

#include "barcodeslib/BaseSimpleText.h"
#include "barcodeslib/Mixins.h"

#include <vector>

namespace BarcodesLib
{

class CodabarGenerator : public IGenerator,
                         public BaseSimpleTextWithLightMargins,
                         public Generator1D,
                         public MainText,
                         public LightMarginIndicator,
                         public BarHeight,
                         public IFix,
                         public IRatio,
                         public IPrefSuffCharacters,
                         public IStartStopCharacters
{
public:
    CodabarGenerator();
    static const char* id() { return "codabar"; }
    static const char* name() { return "Codabar"; }

    Size size(ITextMeasurement* measurement) override;
    void draw(ICanvas* canvas, ITextMeasurement* measurement, const Point& origin) override;
    /// 4 foreign character, 3 above 58 characters, 1 empty, else zint's mapped status.
    int validate() override;

    /// The filtered text, framed by the start and stop characters when they are shown.
    std::string fixedText() override { return filteredText(m_startStopShown); }
    /// Stores the filtered text, never framed.
    void fix() override { setText(filteredText(false)); }

    std::string ratioList() override;
    int ratio() override { return m_ratio; }
    /// Stored unchecked; an index outside the list draws with the default ratio.
    void setRatio(int index) override { m_ratio = index; }

    std::string startCharacterList() override { return "ABCD"; }
    std::string stopCharacterList() override { return "ABCD"; }
    int startCharacter() override { return m_start; }
    int stopCharacter() override { return m_stop; }
    /// Stored unchecked; an index outside "ABCD" encodes D.
    void setStartCharacter(int index) override { m_start = index; }
    void setStopCharacter(int index) override { m_stop = index; }

    bool startStopCharacters() override { return m_startStopShown; }
    void setStartStopCharacters(bool value) override { m_startStopShown = value; }

    std::string humanReadableText() override { return fixedText(); }

private:
    std::string filteredText(bool framed);
    BarcodeData make();

    bool m_startStopShown = false;
    int m_ratio = 5;
    int m_start = 3;
    int m_stop = 3;
    std::vector<double> m_ratios;
};

} // namespace BarcodesLib
