#include "barcodeslib/qr/BaseQRGenerator.h"

#include "barcodeslib/ModulePainter.h"
#include "barcodeslib/ZintBridge.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <zint.h>

namespace BarcodesLib
{

namespace
{

// Recovery capacity of each error-correction level in per cent of the codewords (ISO/IEC 18004 7.5.1: L 7 %,
// M 15 %, Q 25 %, H 30 %), indexed by zint's option_1 - 1 (1 L .. 4 H). Any other level counts as L.
constexpr int RECOVERY_PERCENT[] = {7, 15, 25, 30};

int recoveryPercent(int level)
{
    const int index = level - 1;
    if (index < 0 || index >= static_cast<int>(std::size(RECOVERY_PERCENT)))
        return RECOVERY_PERCENT[0];
    return RECOVERY_PERCENT[index];
}

} // namespace

BarcodeData clearQrCentre(BarcodeData data, int level, bool centre, int reduction)
{
    const int w = data.width;
    const int r = data.rows;
    if (w != r || reduction < 0 || w == 0)
        return data;
    // Data modules without the finder, timing and format areas (216 below version 7, 252 from it on, which also
    // has version information).
    long long a = static_cast<long long>(w) * (w - 2) - (w < 45 ? 216 : 252);
    // A quarter of the recovery capacity: a square cut through the codeword grid damages every codeword it touches,
    // the smaller versions keep fewer correctable codewords than the nominal share, and the rest is left for print
    // and scan defects. Checked by decoding every version at every level without reduction.
    a = (a * recoveryPercent(level)) / 400;
    if (a < 1)
        return data;
    int s = static_cast<int>(std::sqrt(static_cast<double>(a)));
    s = std::min(s, w - 16);
    if (s % 2 != 0)
        s -= 1;
    int n = centre ? s + 1 : s;
    n -= 2 * reduction;
    if (n < 1)
        return data;
    const int c0 = (w - n) / 2 + (centre ? 0 : 1);
    const int r0 = (r - n) / 2 + (centre ? 0 : 1);
    for (int row = r0; row < r0 + n && row < r; ++row)
        for (int col = c0; col < c0 + n && col < w; ++col)
            data.bits[row][col] = false;
    return data;
}

Size BaseQRGenerator::size(ITextMeasurement*)
{
    return {m_symbolWidth, m_symbolWidth};
}

BarcodeData BaseQRGenerator::make()
{
    const int level = m_automaticSetup ? 1 : m_errorCorrection + 1;
    ZintOptions zint;
    zint.symbology = BARCODE_QRCODE;
    zint.option1 = level;
    zint.option2 = m_automaticSetup ? 0 : m_sizeIndex + 1;
    zint.option3 = m_bitMask << 8;
    BarcodeData result = encodeSymbol(zint, m_text);
    if (m_reserveEmptySpace)
        result = clearQrCentre(std::move(result), level, m_centerEmptySpace, m_reduceEmptySpace);
    return result;
}

int BaseQRGenerator::validate()
{
    if (m_text.empty())
        return NotEnoughData;
    return zintStatusToStatus(make().status);
}

void BaseQRGenerator::draw(ICanvas* canvas, ITextMeasurement*, const Point& origin)
{
    const BarcodeData data = make();
    if (data.width <= 0)
        return;
    const double module = m_symbolWidth / data.width;
    ModulePainter painter(canvas, module);
    painter.paintBitRows(data.bits, origin.x, origin.y, {module}, 0);
}

std::string BaseQRGenerator::errorCorrectionList()
{
    return "~20% (Level L),~37% (Level M),~55% (Level Q),~65% (Level H)";
}

std::string BaseQRGenerator::sizeList()
{
    // Versions 1 to 40: 21 + 4 (v - 1) modules a side.
    std::string list;
    for (int i = 0; i < 40; ++i)
    {
        const std::string n = std::to_string(21 + 4 * i);
        list += (i ? "," : "") + n + "x" + n;
    }
    return list;
}

std::string BaseQRGenerator::bitMaskList()
{
    return "Auto,1,2,3,4,5,6,7,8";
}

void BaseQRGenerator::setBitMask(int index)
{
    m_bitMask = std::clamp(index, 0, 8);
}

void BaseQRGenerator::setReduceEmptySpace(int modules)
{
    m_reduceEmptySpace = std::max(modules, 0);
}

QRGenerator::QRGenerator()
{
    setText("Sample Text");
}

} // namespace BarcodesLib
