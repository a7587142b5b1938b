#include "barcodeslib/linear/Code128Encoder.h"

#include "barcodeslib/Ascii.h"

#include <array>
#include <vector>

namespace BarcodesLib
{

namespace
{

constexpr int STOP_VALUE = 106;

// Bar and space widths in modules of the symbol characters 0 to 106, ISO/IEC 15417 Table 1 (bar first). The stop
// character is followed by its two-module termination bar.
constexpr std::array<const char*, 107> PATTERNS = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212", "221213", // 0
    "221312", "231212", "112232", "122132", "122231", "113222", "123122", "123221", "223211", "221132", // 10
    "221231", "213212", "223112", "312131", "311222", "321122", "321221", "312212", "322112", "322211", // 20
    "212123", "212321", "232121", "111323", "131123", "131321", "112313", "132113", "132311", "211313", // 30
    "231113", "231311", "112133", "112331", "132131", "113123", "113321", "133121", "313121", "211331", // 40
    "231131", "213113", "213311", "213131", "311123", "311321", "331121", "312113", "312311", "332111", // 50
    "314111", "221411", "431111", "111224", "111422", "121124", "121421", "141122", "141221", "112214", // 60
    "112412", "122114", "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111", // 70
    "111242", "121142", "121241", "114212", "124112", "124211", "411212", "421112", "421211", "212141", // 80
    "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311", "113141", // 90
    "114131", "311141", "411131", "211412", "211214", "211232", "233111",                               // 100
};

void appendCharacter(std::vector<bool>& row, int value)
{
    if (value < 0 || value >= static_cast<int>(PATTERNS.size()))
        return;
    bool dark = true;
    for (const char* p = PATTERNS[value]; *p; ++p)
    {
        row.insert(row.end(), static_cast<std::size_t>(*p - '0'), dark);
        dark = !dark;
    }
}

// Symbol character values of the data, ISO/IEC 15417 Tables 1 and 2: set A maps 32..95 to 0..63 and the control
// codes 0..31 to 64..95; set B maps 32..127 to 0..95; set C takes pairs of digits as 00..99.
std::vector<int> dataValues(int startValue, const std::string& text)
{
    std::vector<int> values;
    if (startValue == CODE128_START_C)
    {
        std::string digits = keepOnly(text, "0123456789");
        for (std::size_t i = 0; i + 1 < digits.size(); i += 2)
            values.push_back((digits[i] - '0') * 10 + (digits[i + 1] - '0'));
        return values;
    }
    for (char c : text)
    {
        const int byte = static_cast<unsigned char>(c);
        if (startValue == CODE128_START_A && byte < 32)
            values.push_back(byte + 64);
        else if (startValue == CODE128_START_A && byte < 96)
            values.push_back(byte - 32);
        else if (startValue == CODE128_START_B && byte >= 32 && byte < 128)
            values.push_back(byte - 32);
    }
    return values;
}

} // namespace

BarcodeData encodeCode128Forced(int startValue, const std::string& text)
{
    const std::vector<int> values = dataValues(startValue, text);
    std::vector<bool> row;
    appendCharacter(row, startValue);
    // Modulo-103 check of ISO/IEC 15417: the start value plus each data value times its position from 1.
    long long sum = startValue;
    for (std::size_t i = 0; i < values.size(); ++i)
    {
        appendCharacter(row, values[i]);
        sum += static_cast<long long>(i + 1) * values[i];
    }
    appendCharacter(row, static_cast<int>(sum % 103));
    appendCharacter(row, STOP_VALUE);
    row.insert(row.end(), 2, true);

    BarcodeData data;
    data.width = static_cast<int>(row.size());
    data.rows = 1;
    data.bits.push_back(std::move(row));
    return data;
}

} // namespace BarcodesLib
