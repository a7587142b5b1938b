/*
 * Repairs stored text into an encodable GTIN, checks the text as stored, and encodes, measures and
 * draws the symbol for the DataBar generators. Repair and check are separate paths: the check must
 * see the unrepaired text, because the repair would hide a wrong length or check digit. Drawing
 * sets the text first, since that step yields the corner where the bars start.
 */
#include "barcodeslib/databar/DataBarCommon.h"

#include "barcodeslib/Ascii.h"
#include "barcodeslib/ModulePainter.h"
#include "barcodeslib/ZintBridge.h"

#include <zint.h>

namespace BarcodesLib
{

namespace
{

constexpr std::size_t GTIN_LENGTH = 14;
constexpr const char* DIGITS = "0123456789";

} // namespace

std::string dataBarFixedText(const std::string& text, bool limited)
{
    std::string digits = keepOnly(text, DIGITS);
    if (digits.empty())
        return std::string(limited ? GTIN_LENGTH - 1 : GTIN_LENGTH, '0');
    // Pads with zeros on the right or cuts to 14 digits: "123" ends as 12300000000006 once the
    // check digit is set.
    digits.resize(GTIN_LENGTH, '0');
    // DataBar Limited carries only GTINs whose indicator digit is 0 or 1 (ISO/IEC 24724).
    if (limited && digits[0] != '0' && digits[0] != '1')
        digits[0] = '0';
    // Computed last, because the first digit, possibly replaced just above, counts in the sum.
    digits[GTIN_LENGTH - 1] = gs1CheckDigit(digits.substr(0, GTIN_LENGTH - 1));
    return digits;
}

int checkDataBarText(const std::string& text, bool limited)
{
    if (!allAsciiDigits(text))
        return IncorrectSymbols;
    if (text.size() > GTIN_LENGTH)
        return TooMuchData;
    if (text.size() < GTIN_LENGTH - 1)
        return NotEnoughData;
    // The length tests above guarantee that a first character exists.
    if (limited && text[0] != '0' && text[0] != '1')
        return IncorrectSymbols;
    // A 13-digit text skips this test, as it carries no check digit to compare.
    if (text.size() == GTIN_LENGTH && text.back() != gs1CheckDigit(text.substr(0, GTIN_LENGTH - 1)))
        return InvalidCheckDigit;
    return NoError;
}

BarcodeData encodeDataBar(int symbology, const std::string& fixedText)
{
    // Drops the check digit of a 14-digit text; the 13 zeros made for a limited text without
    // digits pass whole.
    const std::string data = fixedText.substr(0, GTIN_LENGTH - 1);
    if (data.empty())
    {
        BarcodeData failed;
        failed.status = ZINT_ERROR_INVALID_DATA;
        failed.zintCode = ZINT_ERROR_INVALID_DATA;
        return failed;
    }
    ZintOptions zint;
    zint.symbology = symbology;
    zint.inputMode = UNICODE_MODE;
    // A box without a border width changes nothing in the module matrix.
    zint.outputOptions = BARCODE_BOX;
    return encodeSymbol(zint, data);
}

Size dataBarSize(BaseSimpleText& text, ITextMeasurement* measurement, const BarcodeData& data, double moduleWidth,
                 double barHeight)
{
    return text.simpleTextSize({data.width * moduleWidth, barHeight}, measurement);
}

void drawDataBar(BaseSimpleText& text, ICanvas* canvas, ITextMeasurement* measurement, const Point& origin,
                 const BarcodeData& data, double moduleWidth, double barHeight, const std::vector<double>& rowHeights,
                 double widthAdjustment)
{
    // Text and bars must use the same width and height here as in dataBarSize, or the drawing no
    // longer fits the reported size.
    const Point corner = text.drawSimpleText(canvas, {data.width * moduleWidth, barHeight}, measurement, origin);
    ModulePainter painter(canvas, moduleWidth);
    painter.paintBitRows(data.bits, corner.x, corner.y, rowHeights, widthAdjustment);
}

} // namespace BarcodesLib
