// UPC-A (ISO/IEC 15420) with the first and last digit outside the bars and an optional 2- or 5-digit add-on.
#pragma once

#include "barcodeslib/BaseHumanReadableText.h"
#include "barcodeslib/Capabilities.h"
#include "barcodeslib/IGenerator.h"
#include "barcodeslib/Mixins.h"

#include <string>

namespace BarcodesLib
{

class UPCAGenerator : public IGenerator,
                      public BaseHumanReadableText,
                      public Generator1D,
                      public MainText,
                      public EanAddonText,
                      public Addon,
                      public LightMarginIndicator,
                      public BarHeight,
                      public IFix
{
public:
    UPCAGenerator();
    static const char* id() { return "upc-a"; }
    static const char* name() { return "UPC-A"; }

    Size size(ITextMeasurement* measurement) override;
    void draw(ICanvas* canvas, ITextMeasurement* measurement, const Point& origin) override;
    /// Characters 4, fewer than 11 digits 1, more than 12 digits 3, a wrong 12th digit 2, then the add-on check.
    int validate() override;
    /// 11 digits and the right check digit.
    std::string fixedText() override { return normalizedText(text(), true); }
    void fix() override;

private:
    std::string normalizedText(const std::string& text, bool appendCheckDigit) const;
    BarcodeData make();
    double guardBarHeight() const;
    TextMetrics mainTextMetrics(ITextMeasurement* measurement);
    TextMetrics addonTextMetrics(ITextMeasurement* measurement);
};

} // namespace BarcodesLib
