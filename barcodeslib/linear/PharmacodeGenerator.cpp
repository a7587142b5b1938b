/*
 * Encodes one number as a one-track Pharmacode and measures or draws its bars with the number as
 * text. Encoding uses the number clamped into the range the symbology can hold, while validate
 * reads the stored text, so an out-of-range number is reported although it still draws as the
 * nearest limit.
 */
#include "barcodeslib/linear/PharmacodeGenerator.h"

#include "barcodeslib/Ascii.h"
#include "barcodeslib/ModulePainter.h"
#include "barcodeslib/ZintBridge.h"
#include "barcodeslib/linear/LinearSupport.h"

#include <algorithm>
#include <climits>
#include <zint.h>

namespace BarcodesLib
{

namespace
{

constexpr double X_DIMENSION = 0.5;
constexpr double DEFAULT_BAR_HEIGHT = 8.0;
// Two narrow bars to sixteen wide bars.
constexpr int MIN_VALUE = 3;
// Counted from the right, bar n (from 0) is worth 2^n when narrow and twice that when wide: two
// narrow bars give 1 + 2 = 3, sixteen wide ones 2 x 65535 = 131070.
constexpr int MAX_VALUE = 131070;

// The digits as a decimal int, leading zeros ignored, the empty text 0, and anything beyond int the largest int.
int readNumber(const std::string& digits)
{
    long long value = 0;
    for (char c : digits)
    {
        value = value * 10 + (c - '0');
        // Checked after each digit, so the long long cannot overflow however long the text is.
        if (value > INT_MAX)
            return INT_MAX;
    }
    return static_cast<int>(value);
}

} // namespace

PharmacodeGenerator::PharmacodeGenerator() : BarHeight(X_DIMENSION, DEFAULT_BAR_HEIGHT)
{
    setText("123456");
    setDefaultTextSize(8.0);
}

std::string PharmacodeGenerator::fixedText()
{
    const std::string digits = keepOnly(text(), "0123456789");
    if (digits.empty())
        return std::to_string(MIN_VALUE);
    // "007" gives "7" and "999999" gives "131070". Other characters are dropped before reading, so
    // "12.5" counts as 125.
    return std::to_string(std::clamp(readNumber(digits), MIN_VALUE, MAX_VALUE));
}

BarcodeData PharmacodeGenerator::make()
{
    LinearZintOptions options;
    options.symbology = BARCODE_PHARMA;
    return encodeLinear(options, fixedText());
}

int PharmacodeGenerator::validate()
{
    const std::string stored = text();
    if (!allAsciiDigits(stored))
        return IncorrectSymbols;
    // readNumber subtracts '0' from each character unchecked, so the digit test has to come first.
    // A number beyond int comes back as INT_MAX and is still reported as too much data.
    const int value = readNumber(stored);
    if (value < MIN_VALUE)
        return NotEnoughData;
    if (value > MAX_VALUE)
        return TooMuchData;
    return zintStatusToStatus(make().status);
}

Size PharmacodeGenerator::size(ITextMeasurement* measurement)
{
    const BarcodeData data = make();
    return simpleTextSize({data.width * X_DIMENSION, effectiveBarHeight()}, measurement);
}

void PharmacodeGenerator::draw(ICanvas* canvas, ITextMeasurement* measurement, const Point& origin)
{
    const BarcodeData data = make();
    const double height = effectiveBarHeight();
    const Point bars = drawSimpleText(canvas, {data.width * X_DIMENSION, height}, measurement, origin);
    ModulePainter(canvas, X_DIMENSION).paintBitRows(data.bits, bars.x, bars.y, {height}, widthAdjustment());
}

} // namespace BarcodesLib
