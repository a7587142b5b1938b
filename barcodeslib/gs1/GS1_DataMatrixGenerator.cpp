/*
 * Feeds the GS1 items and the size settings into the shared Data Matrix encoder and leaves sizing
 * and drawing to its helpers. Each call of size(), draw() or encodeStatus() encodes afresh, so
 * changed items or settings take effect without any reset.
 */
#include "barcodeslib/gs1/GS1_DataMatrixGenerator.h"

#include "barcodeslib/twod/DataMatrixGenerator.h"

namespace BarcodesLib
{

GS1_DataMatrixGenerator::GS1_DataMatrixGenerator()
{
    setItems({{0, "01", "98898765432106"}});
}

BarcodeData GS1_DataMatrixGenerator::make()
{
    DataMatrixOptions options;
    options.gs1 = true;
    options.automaticSetup = automaticSetup();
    options.sizeIndex = sizeIndex();
    options.squareSymbol = squareSymbol();
    return encodeDataMatrix(zintElementString(), options);
}

int GS1_DataMatrixGenerator::encodeStatus()
{
    return make().zintCode;
}

std::string GS1_DataMatrixGenerator::sizeList()
{
    return dataMatrixSizeList();
}

Size GS1_DataMatrixGenerator::size(ITextMeasurement*)
{
    return dataMatrixSize(make(), m_symbolWidth);
}

void GS1_DataMatrixGenerator::draw(ICanvas* canvas, ITextMeasurement*, const Point& origin)
{
    drawDataMatrix(canvas, make(), m_symbolWidth, origin);
}

} // namespace BarcodesLib
