/*
 * Encodes text as Code 93 and measures or draws it as one row of 0.254 mm modules plus the text.
 * The stored text is repaired by the Code 39 helpers at each encoding and changes only when it is
 * set or fixed. size and draw each encode afresh through make, so both follow the current text and
 * character mode.
 */
#include "barcodeslib/linear/Code93Generator.h"

#include "barcodeslib/ModulePainter.h"
#include "barcodeslib/ZintBridge.h"
#include "barcodeslib/linear/Code39Characters.h"
#include "barcodeslib/linear/LinearSupport.h"

#include <zint.h>

namespace BarcodesLib
{

namespace
{

constexpr double X_DIMENSION = 0.254;
constexpr double DEFAULT_BAR_HEIGHT = 8.799;
// Weight units; 105 keeps even a text of shift pairs within zint's 107 symbol characters.
constexpr int WEIGHT_BUDGET = 105;

// ANSI/AIM BC5: start character 1 1 1 1 4 1, then the stop character (the same pattern) and its one-module
// termination bar.
constexpr const char* START_STOP_ONLY = "1010111101010111101";

} // namespace

Code93Generator::Code93Generator() : BarHeight(X_DIMENSION, DEFAULT_BAR_HEIGHT)
{
    setText("barcode");
    setDefaultTextSize(8.0);
}

std::string Code93Generator::fixedText()
{
    return code39Repair(text(), m_fullAscii, WEIGHT_BUDGET);
}

BarcodeData Code93Generator::make()
{
    LinearZintOptions options;
    options.symbology = BARCODE_CODE93;
    options.setOptions = false;
    BarcodeData result = encodeLinear(options, fixedText());
    // A failed encoding still yields a row: the 19 modules of the bare start/stop pattern, 4.826
    // mm wide, under the failure's own status, which validate then maps.
    if (result.rows == 0)
        return rowFromPattern(START_STOP_ONLY, result.status, result.zintCode);
    return result;
}

int Code93Generator::validate()
{
    // make encodes the repaired text, so faults of the stored text have to be found here first.
    if (const int status = checkCode39Text(text(), m_fullAscii, WEIGHT_BUDGET))
        return status;
    return zintStatusToStatus(make().status);
}

Size Code93Generator::size(ITextMeasurement* measurement)
{
    const BarcodeData data = make();
    return simpleTextSize({data.width * X_DIMENSION, effectiveBarHeight()}, measurement);
}

void Code93Generator::draw(ICanvas* canvas, ITextMeasurement* measurement, const Point& origin)
{
    const BarcodeData data = make();
    const double height = effectiveBarHeight();
    const Point bars = drawSimpleText(canvas, {data.width * X_DIMENSION, height}, measurement, origin);
    ModulePainter(canvas, X_DIMENSION).paintBitRows(data.bits, bars.x, bars.y, {height}, widthAdjustment());
}

} // namespace BarcodesLib
