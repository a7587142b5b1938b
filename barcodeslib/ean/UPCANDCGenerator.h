// National Drug Code as a UPC-A symbol: a leading 3, the ten code digits in a chosen dash format, check digit.
#pragma once

#include "barcodeslib/BaseHumanReadableText.h"
#include "barcodeslib/Capabilities.h"
#include "barcodeslib/IGenerator.h"
#include "barcodeslib/Mixins.h"

#include <string>

namespace BarcodesLib
{

class UPCANDCGenerator : public IGenerator,
                         public Generator1D,
                         public MainText,
                         public BarHeight,
                         public IFix,
                         public BaseHumanReadableText,
                         public IHumanReadableTextFormat
{
public:
    UPCANDCGenerator();
    static const char* id() { return "ndc"; }
    static const char* name() { return "National Drug Code"; }

    /// 113 modules wide whether or not the text is visible.
    Size size(ITextMeasurement* measurement) override;
    void draw(ICanvas* canvas, ITextMeasurement* measurement, const Point& origin) override;
    /// Characters other than digits and "-" 4, fewer than 11 digits 1, more than 12 digits 3, a first digit
    /// other than 3 10, a wrong 12th digit 2.
    int validate() override;
    /// The 3, the code digits and the check digit, written with the dashes of the current format.
    std::string fixedText() override { return formattedText(text(), true); }
    void fix() override { setText(fixedText()); }

    /// "No dashes,4-4-2,5-3-2,5-4-1".
    std::string textFormatList() override;
    int textFormat() override { return m_textFormat; }
    void setTextFormat(int index) override;

private:
    std::string formattedText(const std::string& text, bool useFormat) const;
    BarcodeData make();
    double guardBarHeight() const;
    TextMetrics mainTextMetrics(ITextMeasurement* measurement);

    int m_textFormat = 1;
};

} // namespace BarcodesLib
