/*
 * Sizes, draws and checks a low single-row DataBar symbol with adjustable height. Each of these
 * steps encodes fixedText() again through make() and leaves the rest to the shared DataBar
 * helpers.
 */
#include "barcodeslib/databar/DataBarTruncatedGenerator.h"

#include "barcodeslib/ZintBridge.h"
#include "barcodeslib/databar/DataBarCommon.h"

namespace BarcodesLib
{

// The default bar height, 13 X = 3.302 mm, is the least height of DataBar Truncated (ISO/IEC 24724).
DataBarTruncatedGenerator::DataBarTruncatedGenerator() : BarHeight(DATABAR_X_DIMENSION, 3.302)
{
    setText("12345678901231");
    setDefaultTextSize(8);
}

Size DataBarTruncatedGenerator::size(ITextMeasurement* measurement)
{
    return dataBarSize(*this, measurement, make(), xDimension(), effectiveBarHeight());
}

void DataBarTruncatedGenerator::draw(ICanvas* canvas, ITextMeasurement* measurement, const Point& origin)
{
    // The one-entry list makes a single row that takes the whole bar height.
    drawDataBar(*this, canvas, measurement, origin, make(), xDimension(), effectiveBarHeight(), {effectiveBarHeight()},
                widthAdjustment());
}

int DataBarTruncatedGenerator::validate()
{
    const int status = checkDataBarText(text(), false);
    return status != NoError ? status : zintStatusToStatus(make().status);
}

std::string DataBarTruncatedGenerator::fixedText()
{
    return dataBarFixedText(text(), false);
}

BarcodeData DataBarTruncatedGenerator::make()
{
    // Truncated shares its bar pattern with Omnidirectional and differs in height alone, so the
    // Omnidirectional symbology serves here.
    return encodeDataBar(ZINT_DATABAR_OMNI, fixedText());
}

} // namespace BarcodesLib
