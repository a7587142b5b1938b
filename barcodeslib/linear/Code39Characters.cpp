/*
 * Decides which characters are accepted, what each costs against a data budget, and how text
 * becomes symbol characters. Checking and repair rest on the same acceptance and weight functions,
 * so a change to either rule reaches both. The functions keep no state; the mode flag and the
 * budget come from the caller.
 */
#include "barcodeslib/linear/Code39Characters.h"

#include "barcodeslib/Ascii.h"
#include "barcodeslib/ZintBridge.h"

#include <array>

namespace BarcodesLib
{

namespace
{

bool isAlphanumeric(char c)
{
    return isAsciiDigit(c) || (c >= 'A' && c <= 'Z');
}

bool inBaseSet(char c)
{
    // The zero byte is refused first, so the answer does not depend on whether the search matches
    // the string's terminator.
    return c != '\0' && containsChar(CODE39_CHARACTERS, c);
}

// Bytes above 127 fail whether char is signed or not: they are either negative or greater than
// 126.
bool fullAsciiAccepts(char c)
{
    // Space to "Z" without "=" and "@", and "`" to "~".
    return (c >= 32 && c <= 90 && c != '=' && c != '@') || (c >= 96 && c <= 126);
}

// Code 39 Full ASCII, ISO/IEC 16388 Annex: the symbol-character pair for each ASCII byte from 0 to 127. The base
// set's digits, capitals, space, "-" and "." stand for themselves and have an empty entry here.
constexpr std::array<const char*, 128> FULL_ASCII_PAIRS = {
    "%U", "$A", "$B", "$C", "$D", "$E", "$F", "$G", "$H", "$I", // 0
    "$J", "$K", "$L", "$M", "$N", "$O", "$P", "$Q", "$R", "$S", // 10
    "$T", "$U", "$V", "$W", "$X", "$Y", "$Z", "%A", "%B", "%C", // 20
    "%D", "%E", "",   "/A", "/B", "/C", "/D", "/E", "/F", "/G", // 30
    "/H", "/I", "/J", "/K", "/L", "",   "",   "/O", "",   "",   // 40
    "",   "",   "",   "",   "",   "",   "",   "",   "/Z", "%F", // 50
    "%G", "%H", "%I", "%J", "%V", "",   "",   "",   "",   "",   // 60
    "",   "",   "",   "",   "",   "",   "",   "",   "",   "",   // 70
    "",   "",   "",   "",   "",   "",   "",   "",   "",   "",   // 80
    "",   "%K", "%L", "%M", "%N", "%O", "%W", "+A", "+B", "+C", // 90
    "+D", "+E", "+F", "+G", "+H", "+I", "+J", "+K", "+L", "+M", // 100
    "+N", "+O", "+P", "+Q", "+R", "+S", "+T", "+U", "+V", "+W", // 110
    "+X", "+Y", "+Z", "%P", "%Q", "%R", "%S", "%T",             // 120
};

} // namespace

bool code39Accepts(char c, bool fullAscii)
{
    return fullAscii ? fullAsciiAccepts(c) : inBaseSet(asciiToUpper(c));
}

int code39Weight(char c, bool fullAscii)
{
    // The mode changes the cost of lower case: "a1-" weighs 1 + 1 + 2 = 4 in standard mode but 2 +
    // 1 + 2 = 5 in Full ASCII.
    return isAlphanumeric(fullAscii ? c : asciiToUpper(c)) ? 1 : 2;
}

int code39TextWeight(const std::string& text, bool fullAscii)
{
    int weight = 0;
    for (char c : text)
        weight += code39Weight(c, fullAscii);
    return weight;
}

std::string code39Repair(const std::string& text, bool fullAscii, int budget)
{
    std::string repaired;
    int weight = 0;
    for (char c : text)
    {
        if (!code39Accepts(c, fullAscii))
            continue;
        const char kept = fullAscii ? c : asciiToUpper(c);
        weight += code39Weight(kept, fullAscii);
        // Stops rather than skips, so that the result has no gap: with budget 2, "A-B" gives "A",
        // although B alone would still fit.
        if (weight > budget)
            break;
        repaired += kept;
    }
    return repaired;
}

std::string code39FullAsciiExpansion(const std::string& text)
{
    std::string expansion;
    for (char c : text)
    {
        const auto byte = static_cast<unsigned char>(c);
        // The unsigned cast above keeps a high byte from becoming a negative index; such bytes are
        // then left out here. For the rest, "a1" expands to "+A1".
        if (byte >= FULL_ASCII_PAIRS.size())
            continue;
        const char* pair = FULL_ASCII_PAIRS[byte];
        if (*pair)
            expansion += pair;
        else
            expansion += c;
    }
    return expansion;
}

// Expects symbol characters, so a Full ASCII text has to be expanded first. "Z9" sums to 35 + 9 =
// 44, and 44 % 43 = 1 gives "1"; an empty string gives "0".
char code39CheckCharacter(const std::string& symbolCharacters)
{
    int sum = 0;
    for (char c : symbolCharacters)
        sum += indexOfChar(CODE39_CHARACTERS, c);
    return CODE39_CHARACTERS[sum % 43];
}

int checkCode39Text(const std::string& text, bool fullAscii, int weightBudget)
{
    if (text.empty())
        return NotEnoughData;
    // A foreign character is reported before excess weight, so a text with both faults returns
    // IncorrectSymbols. A weight equal to the budget still passes.
    for (char c : text)
        if (!code39Accepts(c, fullAscii))
            return IncorrectSymbols;
    if (code39TextWeight(text, fullAscii) > weightBudget)
        return TooMuchData;
    return NoError;
}

} // namespace BarcodesLib
