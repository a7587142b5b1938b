/*
 * Checks the encoder that keeps a whole text in one Code 128 set. The start value selects the set,
 * and the result is a single row of modules holding start, data, check character and stop. Short
 * texts are compared with check values worked out by hand, longer ones with zint's rows.
 */
#include "barcodeslib/linear/Code128Encoder.h"

#include "tests/barcodeslib/linear/LinearTestSupport.h"

#include <gtest/gtest.h>
#include <zint.h>

using namespace BarcodesLib;

namespace
{

// Gives an empty string when there is no row, so that bits[0] is not touched.
std::string modules(const BarcodeData& data)
{
    std::string text;
    if (data.rows > 0)
        for (bool dark : data.bits[0])
            text += dark ? '1' : '0';
    return text;
}

std::string printableRange(int first, int last)
{
    std::string text;
    for (int c = first; c <= last; ++c)
        text += static_cast<char>(c);
    return text;
}

// Two digits for each value, also below 10: 7 gives "07". Set C reads digits in pairs, so a
// missing zero would shift all later pairs.
std::string digitPairs(int first, int last)
{
    std::string text;
    for (int v = first; v <= last; ++v)
        text += std::to_string(v / 10) + std::to_string(v % 10);
    return text;
}

} // namespace

TEST(Code128Encoder, WorkedExamples)
{
    struct Case
    {
        const char* name;
        int start;
        std::string text;
        // 11 modules for each of start, data and check characters, plus 13 for the stop. "AB"
        // takes 4 x 11 + 13 = 57, and so does "1234" in set C, where two digits share a character;
        // without data 2 x 11 + 13 = 35 remain.
        int width;
        std::string checkPattern; // ISO/IEC 15417 Table 1 pattern of the expected check value
    };
    const Case cases[] = {
        // (104 + 33 + 2 x 34) mod 103 = 102.
        {"B: AB", CODE128_START_B, "AB", 57, "11110101110"},
        // (105 + 12 + 2 x 34) mod 103 = 82.
        {"C: 1234", CODE128_START_C, "1234", 57, "10010011110"},
        {"A: empty, check 0", CODE128_START_A, "", 35, "11011001100"},
        // Start B alone: check 104 mod 103 = 1.
        {"B: empty, check 1", CODE128_START_B, "", 35, "11001101100"},
        // Start C alone: check 105 mod 103 = 2.
        {"C: one digit emits no data", CODE128_START_C, "1", 35, "11001100110"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const BarcodeData data = encodeCode128Forced(c.start, c.text);
        EXPECT_EQ(data.rows, 1);
        EXPECT_EQ(data.status, 0);
        EXPECT_EQ(data.width, c.width);
        const std::string row = modules(data);
        // The check character sits before the 13-module stop pattern 2331112.
        EXPECT_EQ(row.substr(row.size() - 24, 11), c.checkPattern);
        EXPECT_EQ(row.substr(row.size() - 13), "1100011101011");
    }
}

TEST(Code128Encoder, RowsMatchZint)
{
    struct Case
    {
        const char* name;
        int start;
        std::string text;
        int zintSymbology; // CODE128B forces set B; all-digit data of even length is set C throughout
    };
    // The ranges together cover the 95 printable ASCII characters in set B and the pairs 00 to 99
    // in set C. They are split so that no row carries more than 48 data characters.
    const Case cases[] = {
        {"B: space to O", CODE128_START_B, printableRange(32, 79), BARCODE_CODE128B},
        {"B: P to ~", CODE128_START_B, printableRange(80, 126), BARCODE_CODE128B},
        {"B: AB", CODE128_START_B, "AB", BARCODE_CODE128B},
        {"B: digits stay in B", CODE128_START_B, "1234", BARCODE_CODE128B},
        {"C: 00 to 39", CODE128_START_C, digitPairs(0, 39), BARCODE_CODE128},
        {"C: 40 to 79", CODE128_START_C, digitPairs(40, 79), BARCODE_CODE128},
        {"C: 80 to 99", CODE128_START_C, digitPairs(80, 99), BARCODE_CODE128},
        {"C: 1234", CODE128_START_C, "1234", BARCODE_CODE128},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Testing::dumpForm(modules(encodeCode128Forced(c.start, c.text))),
                  Testing::zintRow(c.zintSymbology, c.text));
    }
}
