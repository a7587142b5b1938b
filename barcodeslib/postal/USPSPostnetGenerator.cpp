#include "barcodeslib/postal/USPSPostnetGenerator.h"

#include "barcodeslib/ZintBridge.h"
#include "barcodeslib/postal/PostalCommon.h"

namespace BarcodesLib
{

namespace
{

// ZIP (5), ZIP+4 (9) and ZIP+4 with delivery point (11) digits, each with or without its check digit
// (USPS Publication 25, Postnet).
constexpr UspsDigitCounts COUNTS{{5, 9, 11}, {6, 10, 12}};

// Bars 0.020 in wide with gaps of 0.026 in; full bars 0.125 in and half bars 0.050 in high (USPS Publication 25).
constexpr PostalBars BARS{0.508, 0.6604};
constexpr double HALF_BAR_SHARE = 1.27 / 3.175;

} // namespace

USPSPostnetGenerator::USPSPostnetGenerator() : BarHeight(0.508, 3.175)
{
    setText("123456789014");
}

Size USPSPostnetGenerator::size(ITextMeasurement*)
{
    return postalSize(make(), BARS, effectiveBarHeight());
}

void USPSPostnetGenerator::draw(ICanvas* canvas, ITextMeasurement*, const Point& origin)
{
    // zint's upper row holds the full bars only, its lower row every bar, so all bars stand on one baseline.
    const double height = effectiveBarHeight();
    const double half = height * HALF_BAR_SHARE;
    drawPostal(canvas, make(), BARS, origin, {height - half, half}, widthAdjustment());
}

int USPSPostnetGenerator::validate()
{
    const int status = checkUspsText(text(), COUNTS);
    return status != NoError ? status : zintStatusToStatus(make().status);
}

std::string USPSPostnetGenerator::fixedText()
{
    return uspsFixedText(text(), COUNTS);
}

BarcodeData USPSPostnetGenerator::make()
{
    // zint appends the check digit itself.
    const std::string digits = fixedText();
    return encodePostal(ZINT_POSTNET, digits.substr(0, digits.size() - 1));
}

} // namespace BarcodesLib
