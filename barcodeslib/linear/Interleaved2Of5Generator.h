// Interleaved 2 of 5 (ISO/IEC 16390): digit pairs, optional modulo-10 check digit, selectable ratio.
#pragma once

#include "barcodeslib/BaseSimpleText.h"
#include "barcodeslib/Mixins.h"

#include <vector>

namespace BarcodesLib
{

class Interleaved2Of5Generator : public IGenerator,
                                 public BaseSimpleText,
                                 public Generator1D,
                                 public MainText,
                                 public BarHeight,
                                 public IFix,
                                 public ICheckDigit,
                                 public IRatio
{
public:
    Interleaved2Of5Generator();
    static const char* id() { return "i25"; }
    static const char* name() { return "Interleaved 2 of 5"; }

    Size size(ITextMeasurement* measurement) override;
    void draw(ICanvas* canvas, ITextMeasurement* measurement, const Point& origin) override;
    /// 1 empty, 4 non-digit, 1 odd count without check digit, 3 above 89 digits (88 without check digit), else
    /// zint's mapped status.
    int validate() override;

    /// The digits as encoded: an even count, with the check digit when it is on.
    std::string fixedText() override { return humanReadableText(); }
    /// Stores the digits that fixedText encodes, without the check digit, which is added at each encoding.
    void fix() override { setText(dataDigits()); }

    bool checkDigit() override { return m_checkDigit; }
    void setCheckDigit(bool value) override { m_checkDigit = value; }

    std::string ratioList() override;
    int ratio() override { return m_ratio; }
    /// Stored unchecked; an index outside the list draws with the default ratio.
    void setRatio(int index) override { m_ratio = index; }

    std::string humanReadableText() override;

private:
    std::string dataDigits();
    BarcodeData make();

    bool m_checkDigit = false;
    int m_ratio = 5;
    std::vector<double> m_ratios;
};

} // namespace BarcodesLib
