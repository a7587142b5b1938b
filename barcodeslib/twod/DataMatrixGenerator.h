// Data Matrix ECC 200 (ISO/IEC 16022) from free text, and the encoding and drawing it shares with GS1 DataMatrix.
#pragma once

#include "barcodeslib/Capabilities.h"
#include "barcodeslib/IGenerator.h"

#include <string>

namespace BarcodesLib
{

/// The options of one Data Matrix encoding.
struct DataMatrixOptions
{
    /// The data is a bracketed GS1 element string ([AI]data...).
    bool gs1 = false;
    /// zint chooses the smallest fitting size; otherwise `sizeIndex` picks one of dataMatrixSizeList().
    bool automaticSetup = true;
    int sizeIndex = 0;
    /// Restricts zint's automatic choice to square sizes.
    bool squareSymbol = true;
};

/// The 24 square and 6 rectangular sizes (rows x columns) in zint's numbering, joined by ",".
std::string dataMatrixSizeList();
/// One zint encoding under the zint lock. Empty data: status 6 without calling zint.
BarcodeData encodeDataMatrix(const std::string& data, const DataMatrixOptions& options);
/// `symbolWidth` wide with square modules; 10 x 10 mm when the encoding failed.
Size dataMatrixSize(const BarcodeData& data, double symbolWidth);
/// Draws the modules `symbolWidth` wide from `origin`; a failed encoding draws nothing.
void drawDataMatrix(ICanvas* canvas, const BarcodeData& data, double symbolWidth, const Point& origin);

class DataMatrixGenerator : public IGenerator,
                            public IGenerator2D,
                            public IMainTextMultiline,
                            public IAdjustSize,
                            public ISquareSymbol
{
public:
    static const char* id() { return "datamatrix"; }
    static const char* name() { return "Data Matrix"; }

    /// The symbol's extent in mm; needs no measurement.
    Size size(ITextMeasurement* measurement) override;
    void draw(ICanvas* canvas, ITextMeasurement* measurement, const Point& origin) override;
    /// 1 for an empty text, else the mapped zint status.
    int validate() override;

    void setSymbolWidth(double width) override { m_symbolWidth = width; }
    double symbolWidth() override { return m_symbolWidth; }
    bool automaticSetup() override { return m_automaticSetup; }
    void setAutomaticSetup(bool value) override { m_automaticSetup = value; }

    std::string text() override { return m_text; }
    void setText(const std::string& text) override { m_text = text; }
    std::string fixedText() override { return m_text; }

    std::string sizeList() override { return dataMatrixSizeList(); }
    int sizeIndex() override { return m_sizeIndex; }
    /// Stored unchecked; zint judges an index outside 0..29.
    void setSizeIndex(int index) override { m_sizeIndex = index; }

    bool squareSymbol() override { return m_squareSymbol; }
    void setSquareSymbol(bool value) override { m_squareSymbol = value; }

private:
    BarcodeData make();

    bool m_automaticSetup = true;
    bool m_squareSymbol = true;
    int m_sizeIndex = 0;
    std::string m_text = "Sample Text";
    double m_symbolWidth = 10.0;
};

} // namespace BarcodesLib
