#include "barcodeslib/ean/IsbnHyphenation.h"

#include "barcodeslib/ean/IsbnRangeTable.h"

#include <algorithm>
#include <array>

namespace BarcodesLib
{

namespace
{

constexpr const char* FALLBACK_MASK = "###-##########";

// The hyphenations a user may force; index 0 asks for the automatic mask from the range table.
constexpr std::array<const char*, 11> FORMAT_MASKS = {
    "Auto",
    FALLBACK_MASK,
    "###-#-####-####-#",
    "###-#-##-######-#",
    "###-#-###-#####-#",
    "###-#-#######-#-#", // 5
    "###-#-######-##-#",
    "###-#-#####-###-#",
    "###-##-#####-##-#",
    "###-###-###-###-#",
    "###-###-#####-#-#", // 10
};

// Prefix, group, registrant, publication and check digit: "###-" g "-" k "-" (9 - k - g) "-#".
std::string maskFor(std::size_t groupLength, std::size_t registrantLength)
{
    const std::size_t publicationLength = 9 - groupLength - registrantLength;
    return "###-" + std::string(groupLength, '#') + "-" + std::string(registrantLength, '#') + "-" +
           std::string(publicationLength, '#') + "-#";
}

std::string matchRanges(const IsbnGroup& group, const std::string& rest)
{
    const std::size_t groupLength = std::string(group.group).size();
    for (std::size_t i = 0; i < group.rangeCount; ++i)
    {
        const std::size_t index = group.firstRange + i;
        if (index >= std::size(ISBN_RANGES))
            break;
        const std::string start = ISBN_RANGES[index].start;
        const std::string end = ISBN_RANGES[index].end;
        // Group and registrant must leave room for the publication element in front of the check digit.
        if (start.size() + groupLength > 9 || start.size() > rest.size())
            continue;
        const std::string registrant = rest.substr(0, start.size());
        if (start <= registrant && registrant <= end)
            return maskFor(groupLength, start.size());
    }
    return FALLBACK_MASK;
}

} // namespace

const std::vector<std::string>& isbnFormatMasks()
{
    static const std::vector<std::string> masks(FORMAT_MASKS.begin(), FORMAT_MASKS.end());
    return masks;
}

std::string autoHyphenationMask(const std::string& digits)
{
    if (digits.size() != 13)
        return FALLBACK_MASK;
    const std::string prefix = digits.substr(0, 3);
    const std::string afterPrefix = digits.substr(3);
    for (const IsbnGroup& group : ISBN_GROUPS)
    {
        const std::string name = group.group;
        if (prefix != group.prefix || afterPrefix.compare(0, name.size(), name) != 0)
            continue;
        // Groups of one prefix never begin with one another, so the first that applies is the only one.
        return matchRanges(group, afterPrefix.substr(name.size()));
    }
    return FALLBACK_MASK;
}

std::string applyIsbnFormat(const std::string& digits, int formatIndex)
{
    const auto& masks = isbnFormatMasks();
    std::string mask;
    if (formatIndex <= 0)
        mask = autoHyphenationMask(digits);
    else
        mask = masks[std::min<std::size_t>(formatIndex, masks.size() - 1)];
    std::string result;
    std::size_t next = 0;
    for (char c : mask)
    {
        if (c != '#')
            result += c;
        else if (next < digits.size())
            result += digits[next++];
    }
    return result;
}

} // namespace BarcodesLib
