// ISBN hyphenation: fixed masks and the automatic mask from the International ISBN Agency's ranges.
#pragma once

#include <string>
#include <vector>

namespace BarcodesLib
{

/// "Auto" followed by the ten fixed masks; in a mask each "#" takes the next digit, anything else is copied.
const std::vector<std::string>& isbnFormatMasks();

/// The mask of prefix, registration group, registrant, publication and check digit for 13 ISBN digits, from
/// the published range table; "###-##########" when the text is not 13 long or no range covers it.
std::string autoHyphenationMask(const std::string& digits);

/// The digits written through the mask of `formatIndex` (0 or below: the automatic mask; above the list: the
/// last mask).
std::string applyIsbnFormat(const std::string& digits, int formatIndex);

} // namespace BarcodesLib
