#include "barcodeslib/gs1/BaseDataBarExpanded.h"

#include "barcodeslib/ZintBridge.h"

#include <zint.h>

namespace BarcodesLib
{

namespace
{

// X-dimension 0.254 mm and a default bar height of 34 X (8.636 mm), the minimum of ISO/IEC 24724 for
// DataBar Expanded; the text at 8 pt.
constexpr double X_DIMENSION = 0.254;
constexpr double DEFAULT_BAR_HEIGHT = 34 * X_DIMENSION;
constexpr double TEXT_SIZE = 8.0;

} // namespace

BaseDataBarExpanded::BaseDataBarExpanded() : BarHeight(X_DIMENSION, DEFAULT_BAR_HEIGHT)
{
    setDefaultTextSize(TEXT_SIZE);
}

BarcodeData BaseDataBarExpanded::make()
{
    const std::string data = zintElementString();
    const ZintSetup setup = zintSetup();
    if (data.empty())
    {
        BarcodeData empty;
        empty.status = ZINT_ERROR_INVALID_DATA;
        empty.zintCode = ZINT_ERROR_INVALID_DATA;
        return empty;
    }
    ZintOptions zint;
    zint.symbology = setup.symbology;
    zint.inputMode = UNICODE_MODE;
    // BARCODE_BOX with whitespace and border change only zint's own output, never the module matrix.
    zint.outputOptions = BARCODE_BOX;
    zint.whitespaceWidth = setup.whitespaceWidth;
    zint.borderWidth = setup.borderWidth;
    zint.option2 = setup.option2;
    return encodeSymbol(zint, data);
}

int BaseDataBarExpanded::encodeStatus()
{
    return make().zintCode;
}

} // namespace BarcodesLib
