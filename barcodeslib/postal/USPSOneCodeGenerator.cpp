#include "barcodeslib/postal/USPSOneCodeGenerator.h"

#include "barcodeslib/Ascii.h"
#include "barcodeslib/ZintBridge.h"
#include "barcodeslib/postal/PostalCommon.h"

#include <algorithm>

namespace BarcodesLib
{

namespace
{

constexpr const char* DIGITS = "0123456789";

// A 20-digit tracking code followed by a routing code of 0, 5, 9 or 11 digits (USPS-B-3200).
constexpr std::size_t TRACKING_LENGTH = 20;
constexpr std::size_t VALID_LENGTHS[] = {20, 25, 29, 31};
constexpr std::size_t MAX_LENGTH = 31;

// The second digit of the barcode identifier is 0 to 4 (USPS-B-3200).
constexpr char MAX_SECOND_DIGIT = '4';

// Bars about 0.017 in wide with gaps of 0.026 in, full bars 0.135 in and trackers 0.041 in high: inside the
// ranges of USPS-B-3200.
constexpr PostalBars BARS{0.43, 0.66};
constexpr double TRACKER_SHARE = 1.04 / 3.42;

bool isValidLength(std::size_t length)
{
    return std::find(std::begin(VALID_LENGTHS), std::end(VALID_LENGTHS), length) != std::end(VALID_LENGTHS);
}

} // namespace

USPSOneCodeGenerator::USPSOneCodeGenerator() : BarHeight(0.43, 3.42)
{
    setText("1234567890123456789012345678901");
}

Size USPSOneCodeGenerator::size(ITextMeasurement*)
{
    return postalSize(make(), BARS, effectiveBarHeight());
}

void USPSOneCodeGenerator::draw(ICanvas* canvas, ITextMeasurement*, const Point& origin)
{
    drawPostal(canvas, make(), BARS, origin, fourStateRowHeights(effectiveBarHeight(), TRACKER_SHARE),
               widthAdjustment());
}

int USPSOneCodeGenerator::validate()
{
    const std::string digits = text();
    if (!allAsciiDigits(digits))
        return IncorrectSymbols;
    if (digits.size() < TRACKING_LENGTH)
        return NotEnoughData;
    if (digits.size() > MAX_LENGTH)
        return TooMuchData;
    if (!isValidLength(digits.size()))
        return NotEnoughData;
    if (digits[1] > MAX_SECOND_DIGIT)
        return IncorrectSymbols;
    return zintStatusToStatus(make().status);
}

std::string USPSOneCodeGenerator::fixedText()
{
    std::string digits = keepOnly(text(), DIGITS);
    if (digits.size() < TRACKING_LENGTH)
        digits.resize(TRACKING_LENGTH, '0');
    digits[1] = std::min(digits[1], MAX_SECOND_DIGIT);
    for (std::size_t length : VALID_LENGTHS)
        if (length >= digits.size())
        {
            digits.resize(length, '0');
            break;
        }
    digits.resize(std::min(digits.size(), MAX_LENGTH));
    return digits;
}

BarcodeData USPSOneCodeGenerator::make()
{
    // zint takes the routing code apart from the tracking code, after a dash.
    std::string data = fixedText();
    if (data.size() > TRACKING_LENGTH)
        data.insert(TRACKING_LENGTH, "-");
    return encodePostal(ZINT_USPS_IMAIL, data);
}

} // namespace BarcodesLib
