/*
 * Produces omnidirectional DataBar symbols by passing the stored text and bar settings to the
 * shared DataBar functions, with any first digit allowed.
 */
#include "barcodeslib/databar/DataBarOmniGenerator.h"

#include "barcodeslib/ZintBridge.h"
#include "barcodeslib/databar/DataBarCommon.h"

namespace BarcodesLib
{

// The default bar height, 33 X = 8.382 mm, is the least height for omnidirectional scanning (ISO/IEC 24724).
DataBarOmniGenerator::DataBarOmniGenerator() : BarHeight(DATABAR_X_DIMENSION, 8.382)
{
    setText("12345678901231");
    setDefaultTextSize(8);
}

Size DataBarOmniGenerator::size(ITextMeasurement* measurement)
{
    return dataBarSize(*this, measurement, make(), xDimension(), effectiveBarHeight());
}

void DataBarOmniGenerator::draw(ICanvas* canvas, ITextMeasurement* measurement, const Point& origin)
{
    // Row heights repeat by index, so this one-entry list gives every row the full bar height.
    drawDataBar(*this, canvas, measurement, origin, make(), xDimension(), effectiveBarHeight(), {effectiveBarHeight()},
                widthAdjustment());
}

int DataBarOmniGenerator::validate()
{
    // The stored text is judged before anything is encoded, so its own error wins over a zint
    // status: a wrong last digit gives InvalidCheckDigit, although make() would replace that digit
    // and encode.
    const int status = checkDataBarText(text(), false);
    return status != NoError ? status : zintStatusToStatus(make().status);
}

std::string DataBarOmniGenerator::fixedText()
{
    return dataBarFixedText(text(), false);
}

BarcodeData DataBarOmniGenerator::make()
{
    return encodeDataBar(ZINT_DATABAR_OMNI, fixedText());
}

} // namespace BarcodesLib
