/*
 * Lays out one encoding of the GS1 items as a single row of bars with text and light margin marks.
 * Both size() and draw() encode again and pass the same bars and the same indicator to the text
 * layout, which keeps the measured size and the drawn symbol in step.
 */
#include "barcodeslib/gs1/GS1_128Generator.h"

#include "barcodeslib/ModulePainter.h"
#include "barcodeslib/ZintBridge.h"

#include <zint.h>

namespace BarcodesLib
{

namespace
{

// X-dimension 0.254 mm (10 mil) and a default bar height of 8 mm; the text at 7 pt.
constexpr double X_DIMENSION = 0.254;
constexpr double DEFAULT_BAR_HEIGHT = 8.0;
constexpr double TEXT_SIZE = 7.0;

} // namespace

GS1_128Generator::GS1_128Generator() : BarHeight(X_DIMENSION, DEFAULT_BAR_HEIGHT)
{
    setDefaultTextSize(TEXT_SIZE);
    setItems({{0, "01", "98898765432106"}});
}

BarcodeData GS1_128Generator::make()
{
    // The AIs stand in square brackets here, the form in which zint expects GS1 data, while the
    // printed text uses parentheses.
    const std::string data = zintElementString();
    ZintOptions zint;
    zint.symbology = BARCODE_GS1_128;
    zint.inputMode = UNICODE_MODE;
    return encodeSymbol(zint, data);
}

int GS1_128Generator::encodeStatus()
{
    return make().zintCode;
}

Size GS1_128Generator::size(ITextMeasurement* measurement)
{
    const BarcodeData data = make();
    const Size bars{data.width * xDimension(), effectiveBarHeight()};
    return simpleTextWithMarksSize(bars, measurement, lightMarginIndicator());
}

void GS1_128Generator::draw(ICanvas* canvas, ITextMeasurement* measurement, const Point& origin)
{
    const BarcodeData data = make();
    const Size bars{data.width * xDimension(), effectiveBarHeight()};
    // The text layout decides where the bars start, so its returned corner must be used rather
    // than origin.
    const Point corner = drawSimpleTextWithMarks(canvas, bars, measurement, origin, lightMarginIndicator());
    ModulePainter painter(canvas, xDimension());
    painter.paintBitRows(data.bits, corner.x, corner.y, {effectiveBarHeight()}, widthAdjustment());
}

} // namespace BarcodesLib
