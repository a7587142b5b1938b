// GS1 DataMatrix: Data Matrix ECC 200 in GS1 mode carrying the element string of the GS1 items.
#pragma once

#include "barcodeslib/gs1/BaseGS1Data.h"

namespace BarcodesLib
{

class GS1_DataMatrixGenerator : public BaseGS1Data, public IGenerator2D, public IAdjustSize, public ISquareSymbol
{
public:
    GS1_DataMatrixGenerator();
    static const char* id() { return "gs1-datamatrix"; }
    static const char* name() { return "GS1 DataMatrix"; }

    /// `symbolWidth` wide with square modules; 10 x 10 mm when zint refuses the data. Needs no measurement.
    Size size(ITextMeasurement* measurement) override;
    void draw(ICanvas* canvas, ITextMeasurement* measurement, const Point& origin) override;
    int encodeStatus() override;

    void setSymbolWidth(double width) override { m_symbolWidth = width; }
    double symbolWidth() override { return m_symbolWidth; }
    bool automaticSetup() override { return m_automaticSetup; }
    void setAutomaticSetup(bool value) override { m_automaticSetup = value; }

    std::string sizeList() override;
    int sizeIndex() override { return m_sizeIndex; }
    /// Stored unchecked; callers keep it within 0..29.
    void setSizeIndex(int index) override { m_sizeIndex = index; }

    bool squareSymbol() override { return m_squareSymbol; }
    void setSquareSymbol(bool value) override { m_squareSymbol = value; }

private:
    BarcodeData make();

    bool m_automaticSetup = true;
    bool m_squareSymbol = true;
    int m_sizeIndex = 0;
    double m_symbolWidth = 10.0;
};

} // namespace BarcodesLib
