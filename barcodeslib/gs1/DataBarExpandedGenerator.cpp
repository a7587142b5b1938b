/*
 * Supplies zint's settings for the single-row symbol and turns an encoding into a size or a
 * drawing. size() and draw() each encode the current items anew through make() and derive the
 * bars' box by the same formula, so both must change together to keep the measured area equal to
 * the drawn one.
 */
#include "barcodeslib/gs1/DataBarExpandedGenerator.h"

#include "barcodeslib/ModulePainter.h"

#include <zint.h>

namespace BarcodesLib
{

DataBarExpandedGenerator::DataBarExpandedGenerator()
{
    setItems({{0, "01", "12345678901231"}});
}

BaseDataBarExpanded::ZintSetup DataBarExpandedGenerator::zintSetup()
{
    return {BARCODE_DBAR_EXP, 20, 8, 0};
}

Size DataBarExpandedGenerator::size(ITextMeasurement* measurement)
{
    const BarcodeData data = make();
    return simpleTextSize({data.width * xDimension(), effectiveBarHeight()}, measurement);
}

void DataBarExpandedGenerator::draw(ICanvas* canvas, ITextMeasurement* measurement, const Point& origin)
{
    const BarcodeData data = make();
    const Size bars{data.width * xDimension(), effectiveBarHeight()};
    const Point corner = drawSimpleText(canvas, bars, measurement, origin);
    ModulePainter painter(canvas, xDimension());
    painter.paintBitRows(data.bits, corner.x, corner.y, {effectiveBarHeight()}, widthAdjustment());
}

} // namespace BarcodesLib
