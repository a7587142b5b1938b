/*
 * Sizes, draws and checks a two-row DataBar symbol whose module width and height are constants, so
 * no height setting enters the calls. Sizing, drawing and validation each encode the repaired text
 * anew through make().
 */
#include "barcodeslib/databar/DataBarStackedGenerator.h"

#include "barcodeslib/ZintBridge.h"
#include "barcodeslib/databar/DataBarCommon.h"

namespace BarcodesLib
{

namespace
{

// Upper row 5 X, separator 1 X, lower row 7 X (ISO/IEC 24724), in millimetres at X = 0.254 mm.
const std::vector<double> ROW_HEIGHTS = {1.27, 0.254, 1.778};
// Must stay the sum of ROW_HEIGHTS, 1.27 + 0.254 + 1.778 = 3.302, because the size is taken from
// this value while drawing also uses the single rows.
constexpr double BAR_HEIGHT = 3.302;

} // namespace

DataBarStackedGenerator::DataBarStackedGenerator()
{
    setText("12345678901231");
    setDefaultTextSize(4);
}

Size DataBarStackedGenerator::size(ITextMeasurement* measurement)
{
    return dataBarSize(*this, measurement, make(), DATABAR_X_DIMENSION, BAR_HEIGHT);
}

void DataBarStackedGenerator::draw(ICanvas* canvas, ITextMeasurement* measurement, const Point& origin)
{
    drawDataBar(*this, canvas, measurement, origin, make(), DATABAR_X_DIMENSION, BAR_HEIGHT, ROW_HEIGHTS,
                widthAdjustment());
}

int DataBarStackedGenerator::validate()
{
    const int status = checkDataBarText(text(), false);
    return status != NoError ? status : zintStatusToStatus(make().status);
}

std::string DataBarStackedGenerator::fixedText()
{
    return dataBarFixedText(text(), false);
}

BarcodeData DataBarStackedGenerator::make()
{
    return encodeDataBar(ZINT_DATABAR_STACKED, fixedText());
}

} // namespace BarcodesLib
