/*
 * Encodes a bar row from a repaired copy of the stored text and draws it with its caption. Sizing,
 * drawing and the caption all go through the repaired text, while validation judges the stored
 * text as it stands and reaches the encoder only when no repair is needed. The encoded row is not
 * kept, so size and draw each encode again.
 */
#include "barcodeslib/linear/BC412Generator.h"

#include "barcodeslib/Ascii.h"
#include "barcodeslib/ModulePainter.h"
#include "barcodeslib/ZintBridge.h"
#include "barcodeslib/linear/LinearSupport.h"

#include <zint.h>

namespace BarcodesLib
{

// SEMI T1-95: 35 characters, the letter O left out so it cannot be mistaken for the digit 0.
const std::string bc412Alphabet = "0123456789ABCDEFGHIJKLMNPQRSTUVWXYZ";

namespace
{

constexpr double X_DIMENSION = 0.111;
constexpr double DEFAULT_BAR_HEIGHT = 2.0;
constexpr std::size_t MIN_LENGTH = 7;
constexpr std::size_t MAX_LENGTH = 18;

} // namespace

BC412Generator::BC412Generator() : BarHeight(X_DIMENSION, DEFAULT_BAR_HEIGHT)
{
    setText("12345678");
    setDefaultTextSize(4.0);
}

std::string BC412Generator::fixedText()
{
    std::string upper = asciiUpper(text());
    // Must run before the filter, which would drop the O and shorten the text: "LOT12345" becomes
    // "L0T12345", not "LT12345".
    for (char& c : upper)
        if (c == 'O')
            c = '0';
    std::string fixed = keepOnly(upper, bc412Alphabet);
    // Measured after filtering, since dropped characters can leave too few: "ab-12" becomes
    // "000AB12", and an empty text seven zeros.
    if (fixed.size() < MIN_LENGTH)
        fixed.insert(0, MIN_LENGTH - fixed.size(), '0');
    if (fixed.size() > MAX_LENGTH)
        fixed.resize(MAX_LENGTH);
    return fixed;
}

BarcodeData BC412Generator::make()
{
    LinearZintOptions options;
    options.symbology = BARCODE_BC412;
    options.inputMode = DATA_MODE;
    return encodeLinear(options, fixedText());
}

int BC412Generator::validate()
{
    const std::string stored = text();
    if (firstInvalidPosition(stored, bc412Alphabet) != std::string::npos)
        return IncorrectSymbols;
    if (stored.size() < MIN_LENGTH)
        return NotEnoughData;
    if (stored.size() > MAX_LENGTH)
        return TooMuchData;
    // Here the stored text equals its fixed form, so the status belongs to exactly what was
    // stored.
    return zintStatusToStatus(make().status);
}

Size BC412Generator::size(ITextMeasurement* measurement)
{
    const BarcodeData data = make();
    return simpleTextSize({data.width * X_DIMENSION, effectiveBarHeight()}, measurement);
}

void BC412Generator::draw(ICanvas* canvas, ITextMeasurement* measurement, const Point& origin)
{
    const BarcodeData data = make();
    const double height = effectiveBarHeight();
    const Point bars = drawSimpleText(canvas, {data.width * X_DIMENSION, height}, measurement, origin);
    ModulePainter(canvas, X_DIMENSION).paintBitRows(data.bits, bars.x, bars.y, {height}, widthAdjustment());
}

} // namespace BarcodesLib
