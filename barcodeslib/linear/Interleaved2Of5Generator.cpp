#include "barcodeslib/linear/Interleaved2Of5Generator.h"

#include "barcodeslib/Ascii.h"
#include "barcodeslib/ModulePainter.h"
#include "barcodeslib/ZintBridge.h"
#include "barcodeslib/linear/LinearSupport.h"

#include <zint.h>

namespace BarcodesLib
{

namespace
{

constexpr double X_DIMENSION = 0.254;
constexpr double DEFAULT_BAR_HEIGHT = 5.0;
constexpr int DEFAULT_RATIO = 5;
// zint 2.11 encodes at most 90 digits. Without a check digit the symbol keeps at most 88 data digits (the longest
// even count a valid text may have); with it at most 89, which the check digit (and a leading zero for an even
// count) brings to 90.
constexpr std::size_t MAX_DIGITS = 88;
constexpr std::size_t MAX_DIGITS_WITH_CHECK = 89;

} // namespace

Interleaved2Of5Generator::Interleaved2Of5Generator()
    : BarHeight(X_DIMENSION, DEFAULT_BAR_HEIGHT), m_ratios(ratioValues({{200, 0, 1}, {225, 5, 16}}))
{
    setText("123456");
    setDefaultTextSize(7.0);
}

std::string Interleaved2Of5Generator::ratioList()
{
    return ratioListText(m_ratios);
}

std::string Interleaved2Of5Generator::dataDigits()
{
    std::string digits = keepOnly(text(), "0123456789");
    if (m_checkDigit)
    {
        if (digits.size() > MAX_DIGITS_WITH_CHECK)
            digits.resize(MAX_DIGITS_WITH_CHECK);
        return digits.empty() ? "0" : digits;
    }
    if (digits.size() > MAX_DIGITS)
        digits.resize(MAX_DIGITS);
    if (digits.empty())
        return "00";
    // Pairs of digits: an odd count gets a leading zero, as zint would add.
    return digits.size() % 2 != 0 ? "0" + digits : digits;
}

std::string Interleaved2Of5Generator::humanReadableText()
{
    std::string digits = dataDigits();
    if (!m_checkDigit)
        return digits;
    // Modulo 10 with weight 3 on the rightmost data digit: the GS1 rule.
    digits += gs1CheckDigit(digits);
    return digits.size() % 2 != 0 ? "0" + digits : digits;
}

BarcodeData Interleaved2Of5Generator::make()
{
    LinearZintOptions options;
    options.symbology = BARCODE_C25INTER;
    return encodeLinear(options, humanReadableText());
}

int Interleaved2Of5Generator::validate()
{
    const std::string stored = text();
    if (stored.empty())
        return NotEnoughData;
    if (!allAsciiDigits(stored))
        return IncorrectSymbols;
    if (!m_checkDigit && stored.size() % 2 != 0)
        return NotEnoughData;
    if (stored.size() > (m_checkDigit ? MAX_DIGITS_WITH_CHECK : MAX_DIGITS))
        return TooMuchData;
    return zintStatusToStatus(make().status);
}

Size Interleaved2Of5Generator::size(ITextMeasurement* measurement)
{
    const BarcodeData data = make();
    const double wide = X_DIMENSION * ratioAt(m_ratios, m_ratio, DEFAULT_RATIO);
    const double width = data.rows > 0 ? twoWidthRowWidth(data.bits[0], 2, X_DIMENSION, wide) : 0.0;
    return simpleTextSize({width, effectiveBarHeight()}, measurement);
}

void Interleaved2Of5Generator::draw(ICanvas* canvas, ITextMeasurement* measurement, const Point& origin)
{
    const BarcodeData data = make();
    if (data.rows == 0)
        return;
    const double wide = X_DIMENSION * ratioAt(m_ratios, m_ratio, DEFAULT_RATIO);
    const double height = effectiveBarHeight();
    const Size bars{twoWidthRowWidth(data.bits[0], 2, X_DIMENSION, wide), height};
    const Point at = drawSimpleText(canvas, bars, measurement, origin);
    // zint writes a narrow element as one module and a wide one as three.
    ModulePainter(canvas, X_DIMENSION, wide)
        .paintTwoWidthRow(data.bits[0], 0, data.width, 2, at.x, at.y, height, widthAdjustment());
}

} // namespace BarcodesLib
