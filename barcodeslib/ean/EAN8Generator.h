// EAN-8 (ISO/IEC 15420): seven digits and a check digit in 67 modules, without add-on.
#pragma once

#include "barcodeslib/BaseHumanReadableText.h"
#include "barcodeslib/Capabilities.h"
#include "barcodeslib/IGenerator.h"
#include "barcodeslib/Mixins.h"

#include <string>

namespace BarcodesLib
{

class EAN8Generator : public IGenerator,
                      public BaseHumanReadableText,
                      public Generator1D,
                      public MainText,
                      public LightMarginIndicator,
                      public BarHeight,
                      public IFix
{
public:
    EAN8Generator();
    static const char* id() { return "ean-8"; }
    static const char* name() { return "EAN-8"; }

    Size size(ITextMeasurement* measurement) override;
    void draw(ICanvas* canvas, ITextMeasurement* measurement, const Point& origin) override;
    /// Characters 4, fewer than 7 digits 1, more than 8 digits 3, a wrong 8th digit 2.
    int validate() override;
    /// 7 digits and the right check digit.
    std::string fixedText() override { return normalizedText(text(), true); }
    void fix() override { setText(normalizedText(text(), false)); }

private:
    std::string normalizedText(const std::string& text, bool appendCheckDigit) const;
    BarcodeData make();
    double guardBarHeight() const;
    TextMetrics mainTextMetrics(ITextMeasurement* measurement);
};

} // namespace BarcodesLib
