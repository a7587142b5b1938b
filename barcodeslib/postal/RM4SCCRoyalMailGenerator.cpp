#include "barcodeslib/postal/RM4SCCRoyalMailGenerator.h"

#include "barcodeslib/Ascii.h"
#include "barcodeslib/ZintBridge.h"
#include "barcodeslib/postal/PostalCommon.h"

#include <algorithm>

namespace BarcodesLib
{

namespace
{

// RM4SCC and KIX share this alphabet; lower-case letters are not part of it.
constexpr const char* ALPHABET = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

struct LengthLimit
{
    int symbology;
    std::size_t maxLength;
};

// The longest texts zint 2.11 accepts ("Input too long (50 character maximum)" and "(18 character maximum)").
constexpr LengthLimit LENGTH_LIMITS[] = {
    {ZINT_RM4SCC, 50},
    {ZINT_KIX, 18},
};

std::size_t maxLength(int symbology)
{
    for (const auto& row : LENGTH_LIMITS)
        if (row.symbology == symbology)
            return row.maxLength;
    return LENGTH_LIMITS[0].maxLength;
}

// Bars 0.54 mm wide with gaps of 1744/2525 mm, full bars 5.1 mm and trackers 1.3 mm high: the sizes saved
// barcodes of both codes have always been printed at.
constexpr PostalBars BARS{0.54, 1744.0 / 2525.0};
constexpr double TRACKER_SHARE = 1.3 / 5.1;

} // namespace

RM4SCCRoyalMailGenerator::RM4SCCRoyalMailGenerator() : BarHeight(0.54, 5.1)
{
    setText("BX11LT1A");
}

int RM4SCCRoyalMailGenerator::zintSymbology()
{
    return ZINT_RM4SCC;
}

Size RM4SCCRoyalMailGenerator::size(ITextMeasurement*)
{
    return postalSize(make(), BARS, effectiveBarHeight());
}

void RM4SCCRoyalMailGenerator::draw(ICanvas* canvas, ITextMeasurement*, const Point& origin)
{
    drawPostal(canvas, make(), BARS, origin, fourStateRowHeights(effectiveBarHeight(), TRACKER_SHARE),
               widthAdjustment());
}

int RM4SCCRoyalMailGenerator::validate()
{
    const std::string data = text();
    if (data.empty())
        return NotEnoughData;
    if (firstInvalidPosition(data, ALPHABET) != std::string::npos)
        return IncorrectSymbols;
    // A text zint rejects would draw nothing, so it must not pass as valid.
    if (data.size() > maxLength(zintSymbology()))
        return TooMuchData;
    return zintStatusToStatus(make().status);
}

std::string RM4SCCRoyalMailGenerator::fixedText()
{
    std::string data = keepOnly(text(), ALPHABET);
    data.resize(std::min(data.size(), maxLength(zintSymbology())));
    return data.empty() ? "0" : data;
}

BarcodeData RM4SCCRoyalMailGenerator::make()
{
    return encodePostal(zintSymbology(), fixedText());
}

} // namespace BarcodesLib
