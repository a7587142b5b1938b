/*
 * Sizes, draws and checks a two-row DataBar symbol by passing its own settings to shared DataBar
 * helpers. Sizing, drawing and validation each encode afresh through make(), which takes
 * fixedText(), so they work on the repaired digits while the stored text stays as set.
 */
#include "barcodeslib/databar/DataBarOmniStackedGenerator.h"

#include "barcodeslib/ZintBridge.h"
#include "barcodeslib/databar/DataBarCommon.h"

namespace BarcodesLib
{

// Default bar height 33 + 3 + 33 = 69 X (mm): two rows of 33 X and three separator rows (ISO/IEC 24724).
DataBarOmniStackedGenerator::DataBarOmniStackedGenerator() : BarHeight(DATABAR_X_DIMENSION, 17.526)
{
    setText("12345678901231");
    setDefaultTextSize(8);
}

std::vector<double> DataBarOmniStackedGenerator::rowHeights() const
{
    const double separator = DATABAR_X_DIMENSION;
    // The two data rows split what the separators leave: at 17.526 mm and X = 0.254 mm, (17.526 -
    // 0.762) / 2 = 8.382 mm. Needs a bar height above 3 X to be positive.
    const double row = (effectiveBarHeight() - 3 * separator) * 0.5;
    return {row, separator, separator, separator, row};
}

Size DataBarOmniStackedGenerator::size(ITextMeasurement* measurement)
{
    return dataBarSize(*this, measurement, make(), xDimension(), effectiveBarHeight());
}

void DataBarOmniStackedGenerator::draw(ICanvas* canvas, ITextMeasurement* measurement, const Point& origin)
{
    drawDataBar(*this, canvas, measurement, origin, make(), xDimension(), effectiveBarHeight(), rowHeights(),
                widthAdjustment());
}

int DataBarOmniStackedGenerator::validate()
{
    const int status = checkDataBarText(text(), false);
    return status != NoError ? status : zintStatusToStatus(make().status);
}

std::string DataBarOmniStackedGenerator::fixedText()
{
    return dataBarFixedText(text(), false);
}

BarcodeData DataBarOmniStackedGenerator::make()
{
    return encodeDataBar(ZINT_DATABAR_STACKED_OMNI, fixedText());
}

} // namespace BarcodesLib
