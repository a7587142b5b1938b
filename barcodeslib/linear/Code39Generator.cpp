#include "barcodeslib/linear/Code39Generator.h"

#include "barcodeslib/ModulePainter.h"
#include "barcodeslib/ZintBridge.h"
#include "barcodeslib/linear/Code39Characters.h"
#include "barcodeslib/linear/LinearSupport.h"

#include <zint.h>

namespace BarcodesLib
{

namespace
{

constexpr double X_DIMENSION = 0.254;
constexpr double DEFAULT_BAR_HEIGHT = 8.799;
// Data budget in weight units: a text of this weight, even in Full ASCII with every character expanded to a pair
// and a check character added, stays below zint's 85-character limit.
constexpr int WEIGHT_BUDGET = 74;

// Start/stop character "*" of ISO/IEC 16388 with wide elements two modules wide (bar, wide space, bar, space,
// wide bar, space, wide bar, space, bar), twice, with a one-module intercharacter gap.
constexpr const char* START_STOP_ONLY = "1001011011010100101101101";

} // namespace

Code39Generator::Code39Generator() : BarHeight(X_DIMENSION, DEFAULT_BAR_HEIGHT)
{
    setText("barcode");
    setDefaultTextSize(8.0);
}

std::string Code39Generator::repairedText()
{
    return code39Repair(text(), m_fullAscii, WEIGHT_BUDGET);
}

std::string Code39Generator::fixedText()
{
    std::string repaired = repairedText();
    if (!m_checkCharacter || repaired.empty())
        return repaired;
    // The check covers the symbol characters actually encoded: in Full ASCII each character's expansion.
    return repaired + code39CheckCharacter(m_fullAscii ? code39FullAsciiExpansion(repaired) : repaired);
}

void Code39Generator::fix()
{
    setText(repairedText());
}

std::string Code39Generator::humanReadableText()
{
    const std::string fixed = fixedText();
    if (fixed.empty() || !m_startStopShown)
        return fixed;
    return "*" + fixed + "*";
}

BarcodeData Code39Generator::make()
{
    LinearZintOptions options;
    std::string data;
    if (m_fullAscii)
    {
        // zint expands the text and, with option_2 1, adds the modulo-43 check over that expansion: the same
        // character fixedText shows. Appending it to the data instead would have zint expand it once more.
        options.symbology = BARCODE_EXCODE39;
        options.option2 = m_checkCharacter ? 1 : 0;
        data = repairedText();
    }
    else
    {
        options.symbology = BARCODE_CODE39;
        data = fixedText();
    }
    BarcodeData result = encodeLinear(options, data);
    if (result.rows == 0)
        return rowFromPattern(START_STOP_ONLY, result.status, result.zintCode);
    return result;
}

int Code39Generator::validate()
{
    if (const int status = checkCode39Text(text(), m_fullAscii, WEIGHT_BUDGET))
        return status;
    return zintStatusToStatus(make().status);
}

Size Code39Generator::size(ITextMeasurement* measurement)
{
    const BarcodeData data = make();
    return simpleTextSize({data.width * X_DIMENSION, effectiveBarHeight()}, measurement);
}

void Code39Generator::draw(ICanvas* canvas, ITextMeasurement* measurement, const Point& origin)
{
    const BarcodeData data = make();
    const double height = effectiveBarHeight();
    const Point bars = drawSimpleText(canvas, {data.width * X_DIMENSION, height}, measurement, origin);
    ModulePainter(canvas, X_DIMENSION).paintBitRows(data.bits, bars.x, bars.y, {height}, widthAdjustment());
}

} // namespace BarcodesLib
