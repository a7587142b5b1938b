// UPC-E (ISO/IEC 15420): the zero-suppressed UPC-A number with number system 0 or 1, in 51 modules.
#pragma once

#include "barcodeslib/BaseHumanReadableText.h"
#include "barcodeslib/Capabilities.h"
#include "barcodeslib/IGenerator.h"
#include "barcodeslib/Mixins.h"

#include <string>

namespace BarcodesLib
{

/// Whether six digits are a zero suppression that the GS1 General Specifications allow.
bool isValidUpcE(const std::string& digits);
/// The ten manufacturer and item digits of the UPC-A number that six UPC-E digits stand for.
std::string expandUpcE(const std::string& digits);
/// The check digit of six UPC-E digits: the UPC-A check digit of the number system digit and the expansion.
char upceCheckDigit(int numberSystem, const std::string& digits);

class UPCEGenerator : public IGenerator,
                      public BaseHumanReadableText,
                      public Generator1D,
                      public MainText,
                      public BarHeight,
                      public IFix,
                      public INumberSystem
{
public:
    UPCEGenerator();
    static const char* id() { return "upc-e"; }
    static const char* name() { return "UPC-E"; }

    /// Independent of the data: 51 modules, plus 9 on each side for the outside digits.
    Size size(ITextMeasurement* measurement) override;
    void draw(ICanvas* canvas, ITextMeasurement* measurement, const Point& origin) override;
    /// Characters 4, fewer than 6 digits 1, more than 7 digits 3, no zero suppression 9, a wrong 7th digit 2.
    int validate() override;
    /// Six digits and the check digit, never the number system digit.
    std::string fixedText() override { return normalizedText(text(), true); }
    /// Takes over the number system of a valid eight-digit text, then repairs the digits.
    void fix() override;

    std::string numberSystemList() override { return "0,1"; }
    int numberSystem() override { return m_numberSystem; }
    void setNumberSystem(int index) override;

private:
    std::string normalizedText(const std::string& text, bool appendCheckDigit) const;
    void adoptNumberSystem();
    char numberSystemDigit() const { return m_numberSystem != 0 ? '1' : '0'; }
    BarcodeData make();
    double guardBarHeight() const;
    TextMetrics mainTextMetrics(ITextMeasurement* measurement);

    int m_numberSystem = 0;
};

} // namespace BarcodesLib
