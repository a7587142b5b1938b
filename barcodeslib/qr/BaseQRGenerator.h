// Everything the QR Code generators share: options, encoding through zint, the cleared centre and drawing.
#pragma once

#include "barcodeslib/Capabilities.h"
#include "barcodeslib/IGenerator.h"

#include <string>

namespace BarcodesLib
{

/// Clears a light square in the middle of a QR module matrix. `level` is zint's option_1 (1 L .. 4 H).
/// A non-square or empty matrix, a negative reduction or no room leaves the matrix unchanged.
BarcodeData clearQrCentre(BarcodeData data, int level, bool centre, int reduction);

class BaseQRGenerator : public IGenerator,
                        public IGenerator2D,
                        public IMainTextMultiline,
                        public IErrorCorrection,
                        public IAdjustSize,
                        public IQRCodeSpecific
{
public:
    /// {symbolWidth, symbolWidth}; needs no measurement.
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

    std::string errorCorrectionList() override;
    int errorCorrection() override { return m_errorCorrection; }
    void setErrorCorrection(int index) override { m_errorCorrection = index; }

    std::string sizeList() override;
    int sizeIndex() override { return m_sizeIndex; }
    void setSizeIndex(int index) override { m_sizeIndex = index; }

    std::string bitMaskList() override;
    int bitMask() override { return m_bitMask; }
    void setBitMask(int index) override;
    bool reserveEmptySpace() override { return m_reserveEmptySpace; }
    void setReserveEmptySpace(bool value) override { m_reserveEmptySpace = value; }
    bool centerEmptySpace() override { return m_centerEmptySpace; }
    void setCenterEmptySpace(bool value) override { m_centerEmptySpace = value; }
    int reduceEmptySpace() override { return m_reduceEmptySpace; }
    void setReduceEmptySpace(int modules) override;

    /// The module matrix of the current data and options, centre cleared when asked.
    BarcodeData make();

private:
    int m_sizeIndex = 0;
    int m_errorCorrection = 0;
    int m_bitMask = 0;
    int m_reduceEmptySpace = 4;
    bool m_automaticSetup = true;
    bool m_reserveEmptySpace = false;
    bool m_centerEmptySpace = true;
    double m_symbolWidth = 42.0;
    std::string m_text;
};

/// The plain QR Code of the registry.
class QRGenerator : public BaseQRGenerator
{
public:
    QRGenerator();
    static const char* id() { return "qr-code"; }
    static const char* name() { return "QR Code"; }
};

} // namespace BarcodesLib
