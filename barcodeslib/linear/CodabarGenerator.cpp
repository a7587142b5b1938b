/*
 * Encodes the filtered text between two end characters and paints the row with a selectable
 * wide-bar width. The encoder's row tells only narrow from wide elements; the ratio chosen by
 * index turns these into real widths when measuring and painting. Size and draw encode afresh and
 * must derive the width the same way, or the bars would not fit the space reserved for them.
 */
#include "barcodeslib/linear/CodabarGenerator.h"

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
constexpr const char* DATA_CHARACTERS = "0123456789-$:/.+";
constexpr const char* START_STOP_CHARACTERS = "ABCD";
constexpr int DEFAULT_ENDS = 3;
constexpr int DEFAULT_RATIO = 5;
// zint 2.11 counts the start and stop characters in its limit of 60, leaving 58 for the data.
constexpr std::size_t MAX_DATA = 58;

char startStopCharacter(int index)
{
    // The index is checked here because the setters store it unchecked: 1 gives B, while -1 or 7
    // gives D.
    return START_STOP_CHARACTERS[(index >= 0 && index < 4) ? index : DEFAULT_ENDS];
}

} // namespace

CodabarGenerator::CodabarGenerator() : BarHeight(X_DIMENSION, DEFAULT_BAR_HEIGHT), m_ratios(ratioValues({{225, 5, 16}}))
{
    setText("1234567890");
    setDefaultTextSize(8.0);
}

std::string CodabarGenerator::ratioList()
{
    return ratioListText(m_ratios);
}

std::string CodabarGenerator::filteredText(bool framed)
{
    // Filtering comes before the cut, so foreign characters use up none of the 58 places.
    std::string filtered = keepOnly(text(), DATA_CHARACTERS);
    if (filtered.size() > MAX_DATA)
        filtered.resize(MAX_DATA);
    // An empty or wholly foreign text becomes "0", so the symbol has a data character between its
    // ends.
    if (filtered.empty())
        filtered = "0";
    if (!framed)
        return filtered;
    return startStopCharacter(m_start) + filtered + startStopCharacter(m_stop);
}

BarcodeData CodabarGenerator::make()
{
    LinearZintOptions options;
    options.symbology = BARCODE_CODABAR;
    // Framed even when the start and stop characters are hidden, because that flag affects only
    // the readable text. With both indexes at 3, "12x3" is encoded as "D123D".
    return encodeLinear(options, filteredText(true));
}

int CodabarGenerator::validate()
{
    const std::string stored = text();
    if (firstInvalidPosition(stored, DATA_CHARACTERS) != std::string::npos)
        return IncorrectSymbols;
    if (stored.size() > MAX_DATA)
        return TooMuchData;
    if (stored.empty())
        return NotEnoughData;
    // The stored text has 1 to 58 valid characters by now, so filtering leaves it unchanged and
    // the status applies to it.
    return zintStatusToStatus(make().status);
}

Size CodabarGenerator::size(ITextMeasurement* measurement)
{
    const BarcodeData data = make();
    const double wide = X_DIMENSION * ratioAt(m_ratios, m_ratio, DEFAULT_RATIO);
    // A failed encoding may have no row, so bits[0] is read only when one exists; otherwise the
    // bar width is 0.
    const double width = data.rows > 0 ? twoWidthRowWidth(data.bits[0], 1, X_DIMENSION, wide) : 0.0;
    return simpleTextWithMarksSize({width, effectiveBarHeight()}, measurement, lightMarginIndicator());
}

void CodabarGenerator::draw(ICanvas* canvas, ITextMeasurement* measurement, const Point& origin)
{
    const BarcodeData data = make();
    if (data.rows == 0)
        return;
    const double wide = X_DIMENSION * ratioAt(m_ratios, m_ratio, DEFAULT_RATIO);
    const double height = effectiveBarHeight();
    const Size bars{twoWidthRowWidth(data.bits[0], 1, X_DIMENSION, wide), height};
    const Point at = drawSimpleTextWithMarks(canvas, bars, measurement, origin, lightMarginIndicator());
    // zint writes a narrow element as one module and a wide one as two.
    ModulePainter(canvas, X_DIMENSION, wide)
        .paintTwoWidthRow(data.bits[0], 0, data.width, 1, at.x, at.y, height, widthAdjustment());
}

} // namespace BarcodesLib
