// Aztec Code (ISO/IEC 24778): compact and full-range symbols from free UTF-8 text, encoded by zint.
#pragma once

#include "barcodeslib/Capabilities.h"
#include "barcodeslib/IGenerator.h"

#include <string>

namespace BarcodesLib
{

class AztecCodeGenerator : public IGenerator,
                           public IGenerator2D,
                           public IMainTextMultiline,
                           public IErrorCorrection,
                           public IAdjustSize
{
public:
    static const char* id() { return "aztec-code"; }
    static const char* name() { return "Aztec code"; }

    /// {symbolWidth, symbolWidth} in mm; encodes nothing, `measurement` may be null.
    Size size(ITextMeasurement* measurement) override;
    /// Dark modules as filled rectangles in slot 1; a failed encoding draws nothing.
    void draw(ICanvas* canvas, ITextMeasurement* measurement, const Point& origin) override;
    /// 1 for an empty text, else the mapped zint status (0 only when the symbol has modules to draw).
    int validate() override;

    void setSymbolWidth(double width) override { m_symbolWidth = width; }
    double symbolWidth() override { return m_symbolWidth; }
    bool automaticSetup() override { return m_automaticSetup; }
    void setAutomaticSetup(bool value) override { m_automaticSetup = value; }

    std::string text() override { return m_text; }
    void setText(const std::string& text) override { m_text = text; }
    std::string fixedText() override { return m_text; }

    std::string errorCorrectionList() override;
    int errorCorrection() override { return m_errorCorrection; }
    /// Stored unchecked; zint judges an index outside the list.
    void setErrorCorrection(int index) override { m_errorCorrection = index; }

    std::string sizeList() override;
    int sizeIndex() override { return m_sizeIndex; }
    /// Stored unchecked; zint judges an index outside the list.
    void setSizeIndex(int index) override { m_sizeIndex = index; }

private:
    BarcodeData make();

    int m_sizeIndex = 0;
    int m_errorCorrection = 0;
    bool m_automaticSetup = true;
    double m_symbolWidth = 42.0;
    std::string m_text = "Sample Text";
};

} // namespace BarcodesLib
