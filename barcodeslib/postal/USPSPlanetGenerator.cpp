#include "barcodeslib/postal/USPSPlanetGenerator.h"

#include "barcodeslib/ZintBridge.h"
#include "barcodeslib/postal/PostalCommon.h"

namespace BarcodesLib
{

namespace
{

// 11 or 13 digits, each with or without its check digit (USPS Planet Code).
constexpr UspsDigitCounts COUNTS{{11, 13, 0}, {12, 14, 0}};

// Bars 0.020 in wide with gaps of 0.026 in; full bars 0.125 in and half bars 0.050 in high (USPS Publication 25).
constexpr PostalBars BARS{0.508, 0.6604};
constexpr double HALF_BAR_SHARE = 1.27 / 3.175;

} // namespace

USPSPlanetGenerator::USPSPlanetGenerator() : BarHeight(0.508, 3.175)
{
    setText("123456789014");
}

Size USPSPlanetGenerator::size(ITextMeasurement*)
{
    return postalSize(make(), BARS, effectiveBarHeight());
}

void USPSPlanetGenerator::draw(ICanvas* canvas, ITextMeasurement*, const Point& origin)
{
    // zint's upper row holds the full bars only, its lower row every bar, so all bars stand on one baseline.
    const double height = effectiveBarHeight();
    const double half = height * HALF_BAR_SHARE;
    drawPostal(canvas, make(), BARS, origin, {height - half, half}, widthAdjustment());
}

int USPSPlanetGenerator::validate()
{
    const int status = checkUspsText(text(), COUNTS);
    return status != NoError ? status : zintStatusToStatus(make().status);
}

std::string USPSPlanetGenerator::fixedText()
{
    return uspsFixedText(text(), COUNTS);
}

BarcodeData USPSPlanetGenerator::make()
{
    // zint appends the check digit itself.
    const std::string digits = fixedText();
    return encodePostal(ZINT_PLANET, digits.substr(0, digits.size() - 1));
}

} // namespace BarcodesLib
