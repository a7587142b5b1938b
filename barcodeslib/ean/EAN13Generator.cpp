/*
 * Supplies the digits, validation and repair for the EAN-13 symbol drawn by its base class.
 * Validation judges the stored text as it is, while drawing takes the repaired digits.
 */
#include "barcodeslib/ean/EAN13Generator.h"

#include "barcodeslib/Ascii.h"
#include "barcodeslib/ZintBridge.h"
#include "barcodeslib/ean/EanCommon.h"

namespace BarcodesLib
{

namespace
{

constexpr std::size_t DATA_DIGITS = 12;

} // namespace

EAN13Generator::EAN13Generator()
{
    setText("1234567890128");
    setAddonText("12345");
}

std::string EAN13Generator::fixedMainText()
{
    // Gives 13 digits for whatever is stored: "123" is padded to 123000000000 and gains check
    // digit 0, since 1 + 2 * 3 + 3 = 10.
    return normalizeDigits(text(), DATA_DIGITS, true, gs1CheckDigit);
}

int EAN13Generator::validate()
{
    const std::string data = text();
    if (!allAsciiDigits(data))
        return IncorrectSymbols;
    if (data.size() < DATA_DIGITS)
        return NotEnoughData;
    if (data.size() > DATA_DIGITS + 1)
        return TooMuchData;
    if (data.size() == DATA_DIGITS + 1 && !hasValidCheckDigit(data, gs1CheckDigit))
        return InvalidCheckDigit;
    return checkAddonText();
}

void EAN13Generator::fix()
{
    setText(normalizeDigits(text(), DATA_DIGITS, false, gs1CheckDigit));
    setAddonText(EanAddonText::fixedAddonText());
}

} // namespace BarcodesLib
