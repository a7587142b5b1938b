#include "barcodeslib/twod/PDF417Generator.h"

#include "barcodeslib/ModulePainter.h"
#include "barcodeslib/ZintBridge.h"

#include <mutex>
#include <zint.h>

namespace BarcodesLib
{

namespace
{

// zint option_2 = index + 1 data columns.
constexpr const char* COLS_LIST =
    "1 column,2 columns,3 columns,4 columns,5 columns,6 columns,7 columns,8 columns,9 columns,10 columns,"
    "11 columns,12 columns,13 columns,14 columns,15 columns,16 columns,17 columns,18 columns,19 columns,20 columns";

// zint option_1 = index: security level 0..8 of ISO/IEC 15438 5.8.3, 2^(level + 1) error-correction codewords.
constexpr const char* ERROR_CORRECTION_LIST =
    "2 words,4 words,8 words,16 words,32 words,64 words,128 words,256 words,512 words";

// Every row is three modules high, the row height ISO/IEC 15438 5.8.2 recommends as the minimum.
constexpr int ROW_HEIGHT_MODULES = 3;

constexpr double FALLBACK_SIZE_MM = 10.0;

bool drawable(const BarcodeData& data)
{
    return data.status == 0 && data.width > 0 && data.rows > 0;
}

} // namespace

bool retryWithAutomaticColumns(zint_symbol* symbol, int zintCode)
{
    // zint 2.11 warns (rather than fails) when the chosen columns cannot hold the data within 90 rows or lie
    // outside 1..30; the bridge counts that warning as a failure, so encode once more with the columns left to zint.
    if (!symbol || zintCode != ZINT_WARN_INVALID_OPTION)
        return false;
    symbol->option_2 = 0;
    return true;
}

std::string PDF417Generator::colsList()
{
    return COLS_LIST;
}

std::string PDF417Generator::errorCorrectionList()
{
    return ERROR_CORRECTION_LIST;
}

BarcodeData PDF417Generator::make()
{
    if (text().empty())
    {
        BarcodeData empty;
        empty.status = ZINT_ERROR_INVALID_DATA;
        empty.zintCode = ZINT_ERROR_INVALID_DATA;
        return empty;
    }
    const bool automatic = automaticSetup();
    ZintOptions zint;
    zint.symbology = BARCODE_PDF417;
    zint.option1 = automatic ? -1 : errorCorrection();
    zint.option2 = automatic ? 0 : cols() + 1;
    return encodeSymbol(zint, text(), retryWithAutomaticColumns);
}

int PDF417Generator::validate()
{
    if (m_text.empty())
        return NotEnoughData;
    const BarcodeData data = make();
    const int status = zintStatusToStatus(data.status);
    // A success without modules would be reported valid yet draw nothing.
    if (status == NoError && !drawable(data))
        return InvalidEncoding;
    return status;
}

Size PDF417Generator::size(ITextMeasurement*)
{
    const BarcodeData data = make();
    if (!drawable(data))
        return {FALLBACK_SIZE_MM, FALLBACK_SIZE_MM};
    return {m_symbolWidth, m_symbolWidth / data.width * data.rows * ROW_HEIGHT_MODULES};
}

void PDF417Generator::draw(ICanvas* canvas, ITextMeasurement* measurement, const Point& origin)
{
    const BarcodeData data = make();
    if (data.bits.empty() || data.width <= 0 || data.rows <= 0)
        return;
    const Size extent = size(measurement);
    const double moduleWidth = extent.width / data.width;
    const double rowHeight = extent.height / data.rows;
    ModulePainter painter(canvas, moduleWidth);
    painter.paintBitRows(data.bits, origin.x, origin.y, {rowHeight}, 0);
}

} // namespace BarcodesLib
