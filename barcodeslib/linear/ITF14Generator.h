// ITF-14: 13 data digits and a GS1 check digit in Interleaved 2 of 5, with quiet zones and bearer bars.
#pragma once

#include "barcodeslib/BaseSimpleText.h"
#include "barcodeslib/Mixins.h"

#include <vector>

namespace BarcodesLib
{

class ITF14Generator : public IGenerator,
                       public BaseSimpleText,
                       public Generator1D,
                       public MainText,
                       public BarHeight,
                       public IFix,
                       public IBorderType,
                       public IBorderWidth,
                       public IHumanReadableTextFormat,
                       public IRatio
{
public:
    ITF14Generator();
    static const char* id() { return "itf-14"; }
    static const char* name() { return "ITF-14"; }

    /// Bars with 10.16 mm quiet zones and bearer bars, plus the text; independent of the data.
    Size size(ITextMeasurement* measurement) override;
    void draw(ICanvas* canvas, ITextMeasurement* measurement, const Point& origin) override;
    /// 4 non-digit, 3 above 14, 1 below 13, 2 wrong check digit, else zint's mapped status.
    int validate() override;

    /// 14 digits: the stored digits padded with zeros or cut to 13, and their GS1 check digit.
    std::string fixedText() override;
    void fix() override { setText(fixedText()); }

    std::string borderTypeList() override { return "None,Bind,Box"; }
    int borderType() override { return m_borderType; }
    /// Clamped to 0..2.
    void setBorderType(int index) override;

    double borderWidth() override { return m_borderWidth; }
    /// Clamped to 0.01..10 mm.
    void setBorderWidth(double width) override;

    std::string textFormatList() override { return "No Separators,Spaces,Dashes"; }
    int textFormat() override { return m_textFormat; }
    /// Clamped to 0..2.
    void setTextFormat(int index) override;

    std::string ratioList() override;
    int ratio() override { return m_ratio; }
    /// Stored unchecked; an index outside the list draws with the default ratio.
    void setRatio(int index) override { m_ratio = index; }

    /// The fixed text, grouped 1, 2, 5, 5, 1 by spaces or dashes as the text format says.
    std::string humanReadableText() override;

private:
    Size barArea();
    BarcodeData make();

    int m_ratio = 5;
    int m_borderType = 1;
    int m_textFormat = 0;
    double m_borderWidth = 4.8;
    std::vector<double> m_ratios;
};

} // namespace BarcodesLib
