#include "barcodeslib/twod/AztecCodeGenerator.h"

#include "barcodeslib/ModulePainter.h"
#include "barcodeslib/ZintBridge.h"

#include <mutex>
#include <zint.h>

namespace BarcodesLib
{

namespace
{

// zint option_1 1..4: error-correction share of the data plus three codewords (ISO/IEC 24778 7.2.2 recommends
// 23 % + 3 codewords).
constexpr const char* ERROR_CORRECTION_LIST = "10% + 3 words,23% + 3 words,36% + 3 words,50% + 3 words";

// zint option_2 1..36: compact symbols of 1 to 4 layers, then full-range symbols of 1 to 32 layers
// (ISO/IEC 24778 Table 1; full-range sizes skip a reference-grid line every 16 modules).
constexpr const char* SIZE_LIST =
    "15x15 Compact,19x19 Compact,23x23 Compact,27x27 Compact,19x19,23x23,27x27,31x31,37x37,41x41,45x45,49x49,"
    "53x53,57x57,61x61,67x67,71x71,75x75,79x79,83x83,87x87,91x91,95x95,101x101,105x105,109x109,113x113,117x117,"
    "121x121,125x125,131x131,135x135,139x139,143x143,147x147,151x151";

} // namespace

std::string AztecCodeGenerator::errorCorrectionList()
{
    return ERROR_CORRECTION_LIST;
}

std::string AztecCodeGenerator::sizeList()
{
    return SIZE_LIST;
}

Size AztecCodeGenerator::size(ITextMeasurement*)
{
    return {m_symbolWidth, m_symbolWidth};
}

BarcodeData AztecCodeGenerator::make()
{
    ZintOptions zint;
    zint.symbology = BARCODE_AZTEC;
    zint.option1 = m_automaticSetup ? 1 : m_errorCorrection + 1;
    zint.option2 = m_automaticSetup ? 0 : m_sizeIndex + 1;
    return encodeSymbol(zint, m_text);
}

int AztecCodeGenerator::validate()
{
    if (m_text.empty())
        return NotEnoughData;
    const BarcodeData data = make();
    const int status = zintStatusToStatus(data.status);
    // A success without modules would be reported valid yet draw nothing.
    if (status == NoError && (data.width <= 0 || data.rows <= 0))
        return InvalidEncoding;
    return status;
}

void AztecCodeGenerator::draw(ICanvas* canvas, ITextMeasurement*, const Point& origin)
{
    const BarcodeData data = make();
    if (data.width <= 0 || data.rows <= 0)
        return;
    const double module = m_symbolWidth / data.width;
    ModulePainter painter(canvas, module);
    painter.paintBitRows(data.bits, origin.x, origin.y, {module}, 0);
}

} // namespace BarcodesLib
