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
    std::lock_guard<std::mutex> guard(zintLock());
    if (data.empty())
    {
        BarcodeData empty;
        empty.status = ZINT_ERROR_INVALID_DATA;
        empty.zintCode = ZINT_ERROR_INVALID_DATA;
        return empty;
    }
    zint_symbol* symbol = ZBarcode_Create();
    if (symbol)
    {
        symbol->symbology = setup.symbology;
        symbol->input_mode = UNICODE_MODE;
        // BARCODE_BOX with whitespace and border change only zint's own output, never the module matrix.
        symbol->output_options = BARCODE_BOX;
        symbol->whitespace_width = setup.whitespaceWidth;
        symbol->border_width = setup.borderWidth;
        symbol->option_1 = 0;
        symbol->option_2 = setup.option2;
        symbol->option_3 = 0;
        symbol->show_hrt = 0;
    }
    return encodeWithZint(symbol, data);
}

int BaseDataBarExpanded::encodeStatus()
{
    return make().zintCode;
}

} // namespace BarcodesLib
