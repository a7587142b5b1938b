/*
 * Encodes text as Data Matrix through zint and derives both the extent and the drawing from the
 * resulting module grid. The free functions take their options and data as arguments, so another
 * generator can use them; the class only supplies its own settings. Nothing is cached: measuring,
 * drawing and validating each encode afresh, so a changed setting takes effect at the next call,
 * at the price of one encoding per call.
 */
#include "barcodeslib/twod/DataMatrixGenerator.h"

#include "barcodeslib/ModulePainter.h"
#include "barcodeslib/ZintBridge.h"

#include <zint.h>

namespace BarcodesLib
{

namespace
{

// ISO/IEC 16022 table 7 sizes in zint 2.11's option_2 order (1 to 30): the 24 square sizes, then the six
// rectangular ones; the rectangular extensions (DMRE) are not offered.
constexpr const char* SIZE_LIST = "10x10,12x12,14x14,16x16,18x18,20x20,22x22,24x24,26x26,32x32,36x36,40x40,44x44,"
                                  "48x48,52x52,64x64,72x72,80x80,88x88,96x96,104x104,120x120,132x132,144x144,"
                                  "8x18,8x32,12x26,12x36,16x36,16x48";

// Fallback extent of a symbol that could not be encoded, in mm.
constexpr double PLACEHOLDER_SIZE = 10.0;

} // namespace

std::string dataMatrixSizeList()
{
    return SIZE_LIST;
}

BarcodeData encodeDataMatrix(const std::string& data, const DataMatrixOptions& options)
{
    if (data.empty())
    {
        BarcodeData empty;
        empty.status = ZINT_ERROR_INVALID_DATA;
        empty.zintCode = ZINT_ERROR_INVALID_DATA;
        return empty;
    }
    ZintOptions zint;
    zint.symbology = BARCODE_DATAMATRIX;
    zint.inputMode = options.gs1 ? GS1_MODE : DATA_MODE;
    zint.option1 = 1;
    // zint numbers the sizes from 1 and takes 0 as automatic, hence the shift: index 0 asks for
    // 10x10 and index 24 for 8x18, the first rectangular size.
    zint.option2 = options.automaticSetup ? 0 : options.sizeIndex + 1;
    zint.option3 = options.squareSymbol ? DM_SQUARE : 0;
    return encodeSymbol(zint, data);
}

Size dataMatrixSize(const BarcodeData& data, double symbolWidth)
{
    if (data.width <= 0 || data.status != 0)
        return {PLACEHOLDER_SIZE, PLACEHOLDER_SIZE};
    // Width alone sets the scale and the height follows from the rows: an 8x18 symbol drawn 36 mm
    // wide has 2 mm modules and is 16 mm high.
    const double module = symbolWidth / data.width;
    return {data.width * module, data.rows * module};
}

void drawDataMatrix(ICanvas* canvas, const BarcodeData& data, double symbolWidth, const Point& origin)
{
    if (data.width <= 0)
        return;
    const double module = symbolWidth / data.width;
    ModulePainter painter(canvas, module);
    painter.paintBitRows(data.bits, origin.x, origin.y, {module}, 0);
}

BarcodeData DataMatrixGenerator::make()
{
    // The gs1 flag keeps its default of false, so brackets in the text are encoded as plain data.
    DataMatrixOptions options;
    options.automaticSetup = automaticSetup();
    options.sizeIndex = sizeIndex();
    options.squareSymbol = squareSymbol();
    return encodeDataMatrix(text(), options);
}

Size DataMatrixGenerator::size(ITextMeasurement*)
{
    return dataMatrixSize(make(), m_symbolWidth);
}

void DataMatrixGenerator::draw(ICanvas* canvas, ITextMeasurement*, const Point& origin)
{
    drawDataMatrix(canvas, make(), m_symbolWidth, origin);
}

int DataMatrixGenerator::validate()
{
    // Checked before encoding so that an empty text reports missing data rather than the
    // invalid-data status encodeDataMatrix gives it.
    if (m_text.empty())
        return NotEnoughData;
    return zintStatusToStatus(make().status);
}

} // namespace BarcodesLib
