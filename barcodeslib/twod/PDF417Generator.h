// PDF417 (ISO/IEC 15438) stacked symbols from free UTF-8 text, encoded by zint, rows three modules high.
#pragma once

#include "barcodeslib/Capabilities.h"
#include "barcodeslib/IGenerator.h"

#include <string>

struct zint_symbol;

namespace BarcodesLib
{

/// Retry callback for encodeWithZint: when zint warned that an option was invalid (code 2), switches the symbol to
/// automatic columns and asks for one more encoding; any other code is final.
bool retryWithAutomaticColumns(zint_symbol* symbol, int zintCode);

class PDF417Generator : public IGenerator,
                        public IGenerator2D,
                        public IMainTextMultiline,
                        public ICols,
                        public IErrorCorrection
{
public:
    static const char* id() { return "pdf-417"; }
    static const char* name() { return "PDF-417"; }

    /// `symbolWidth` wide and three module widths per row high (mm); 10 x 10 mm when the encoding fails.
    Size size(ITextMeasurement* measurement) override;
    /// Dark modules as filled rectangles in slot 1; a failed encoding draws nothing.
    void draw(ICanvas* canvas, ITextMeasurement* measurement, const Point& origin) override;
    /// 1 for an empty text, else the mapped zint status of the final encoding.
    int validate() override;

    void setSymbolWidth(double width) override { m_symbolWidth = width; }
    double symbolWidth() override { return m_symbolWidth; }
    bool automaticSetup() override { return m_automaticSetup; }
    void setAutomaticSetup(bool value) override { m_automaticSetup = value; }

    std::string text() override { return m_text; }
    void setText(const std::string& text) override { m_text = text; }
    std::string fixedText() override { return m_text; }

    std::string colsList() override;
    int cols() override { return m_cols; }
    /// Stored unchecked; zint judges an index outside the list.
    void setCols(int index) override { m_cols = index; }

    std::string errorCorrectionList() override;
    int errorCorrection() override { return m_errorCorrection; }
    /// Stored unchecked; zint judges an index outside the list.
    void setErrorCorrection(int index) override { m_errorCorrection = index; }

private:
    BarcodeData make();

    bool m_automaticSetup = true;
    int m_cols = 0;
    int m_errorCorrection = 0;
    std::string m_text = "Sample Text";
    double m_symbolWidth = 103.0;
};

} // namespace BarcodesLib
