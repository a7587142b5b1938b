/*
 * Produces DataBar Limited symbols by passing the stored text and bar settings to the shared
 * DataBar functions, with the limited rule for the first digit switched on throughout.
 */
#include "barcodeslib/databar/DataBarLimitedGenerator.h"

#include "barcodeslib/ZintBridge.h"
#include "barcodeslib/databar/DataBarCommon.h"

namespace BarcodesLib
{

// The default bar height, 10 X = 2.54 mm, is the least height of DataBar Limited (ISO/IEC 24724).
DataBarLimitedGenerator::DataBarLimitedGenerator() : BarHeight(DATABAR_X_DIMENSION, 2.54)
{
    setText("01234567890128");
    setDefaultTextSize(8);
}

Size DataBarLimitedGenerator::size(ITextMeasurement* measurement)
{
    // Encodes anew instead of keeping a matrix in the object; encodeSymbol returns a recent result
    // when the same thread repeats the same data.
    return dataBarSize(*this, measurement, make(), xDimension(), effectiveBarHeight());
}

void DataBarLimitedGenerator::draw(ICanvas* canvas, ITextMeasurement* measurement, const Point& origin)
{
    drawDataBar(*this, canvas, measurement, origin, make(), xDimension(), effectiveBarHeight(), {effectiveBarHeight()},
                widthAdjustment());
}

int DataBarLimitedGenerator::validate()
{
    // Checks the stored text, whereas make() encodes the repaired one: "9" draws as a symbol but
    // validates as NotEnoughData.
    const int status = checkDataBarText(text(), true);
    return status != NoError ? status : zintStatusToStatus(make().status);
}

std::string DataBarLimitedGenerator::fixedText()
{
    return dataBarFixedText(text(), true);
}

BarcodeData DataBarLimitedGenerator::make()
{
    return encodeDataBar(ZINT_DATABAR_LIMITED, fixedText());
}

} // namespace BarcodesLib
