// The character rules Code 39 and Code 93 share: accepted bytes, data-budget weights, repair and the Code 39
// modulo-43 check character.
#pragma once

#include <string>

namespace BarcodesLib
{

/// The 43 symbol characters of Code 39 in the order of their check values (ISO/IEC 16388 Table 1).
constexpr const char* CODE39_CHARACTERS = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%";

/// Whether `c` is accepted as stored: in the standard mode a lower-case letter counts by its upper-case form.
bool code39Accepts(char c, bool fullAscii);
/// Budget weight of one stored byte: 1 for digits and letters (lower case only in the standard mode), else 2.
int code39Weight(char c, bool fullAscii);
/// Total weight of a text.
int code39TextWeight(const std::string& text, bool fullAscii);

/// The checks Code 39 and Code 93 make on the stored text before encoding: empty (1), a character outside the set
/// (4), a weight above `weightBudget` (3), else 0.
int checkCode39Text(const std::string& text, bool fullAscii, int weightBudget);
/// Drops rejected bytes, upper-cases in the standard mode, then keeps the longest leading part whose weight stays
/// within `budget`, the same bound validation accepts, so a text that validates is kept whole.
std::string code39Repair(const std::string& text, bool fullAscii, int budget);
/// The symbol characters a Full ASCII text is encoded with (ISO/IEC 16388 Annex, Full ASCII table); characters
/// of the base set stand for themselves. Bytes outside ASCII are left out.
std::string code39FullAsciiExpansion(const std::string& text);
/// The modulo-43 check character over `symbolCharacters` (ISO/IEC 16388), each counted by its position in
/// CODE39_CHARACTERS; a character outside the set counts 0.
char code39CheckCharacter(const std::string& symbolCharacters);

} // namespace BarcodesLib
