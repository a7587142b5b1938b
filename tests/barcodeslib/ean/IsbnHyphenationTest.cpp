/*
 * Checks how the thirteen digits of an ISBN are split by hyphens, either with a mask found in the
 * range table or with one of ten fixed masks. applyIsbnFormat takes the digits and a mask index,
 * where 0 asks for the automatic mask that autoHyphenationMask returns. The last test looks at the
 * table itself, its order and the shape of its ranges, without going through the lookup.
 */
#include "barcodeslib/ean/IsbnHyphenation.h"

#include "barcodeslib/ean/IsbnRangeTable.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>

using namespace BarcodesLib;

TEST(IsbnHyphenation, AutomaticMaskFromTheRangeTable)
{
    // Hyphenations as the International ISBN Agency's ranges give them (RangeMessage.xml, 2022).
    struct Case
    {
        const char* name;
        std::string digits;
        std::string expected;
    };
    // Group, registrant and title share nine digits, so the registrant's length fixes the title's:
    // 306 lies in 229-368 and leaves five digits, 2280 leaves four. Digits that match no range are
    // split after the prefix and nowhere else.
    const Case cases[] = {
        {"978-0, registrant 229-368", "9780306406157", "978-0-306-40615-7"},
        {"978-0, registrant 00-19", "9780123456786", "978-0-12-345678-6"},
        {"978-0, registrant 2280-2289", "9780228012345", "978-0-2280-1234-5"},
        {"978-1, registrant 100-397", "9781234567897", "978-1-234-56789-7"},
        {"978-4, registrant 9500000-9999999", "9784999999999", "978-4-9999999-9-9"},
        {"978-4, registrant 85000-89999", "9784870000000", "978-4-87000-000-0"},
        {"978-99901, ranges not in numeric order", "9789990185123", "978-99901-85-12-3"},
        {"978-99901, three-digit registrant", "9789990150012", "978-99901-500-1-2"},
        {"979-8, registrant 200-229", "9798200123456", "979-8-200-12345-6"},
        {"979-8, registrant outside every range", "9798012345678", "979-8012345678"},
        {"979-10, registrant 00-19", "9791012345678", "979-10-12-34567-8"},
        {"unknown prefix", "9771234567890", "977-1234567890"},
        {"12 characters", "978030640615", "978-030640615"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(applyIsbnFormat(c.digits, 0), c.expected);
    }
    // Text that is not thirteen characters long gets the fallback mask. Twelve digits do not fill
    // its thirteen places, and the formatted text ends with the last digit.
    EXPECT_EQ(autoHyphenationMask("978030640615"), "###-##########");
    EXPECT_EQ(autoHyphenationMask("9780306406157"), "###-#-###-#####-#");
}

TEST(IsbnHyphenation, FixedMasks)
{
    struct Case
    {
        int index;
        std::string expected;
    };
    // Indices outside the list go to its ends: -3 acts as 0, the automatic mask, and 11 as 10.
    const Case cases[] = {
        {1, "978-0306406157"},    {2, "978-0-3064-0615-7"},  {3, "978-0-30-640615-7"},  {4, "978-0-306-40615-7"},
        {5, "978-0-3064061-5-7"}, {6, "978-0-306406-15-7"},  {7, "978-0-30640-615-7"},  {8, "978-03-06406-15-7"},
        {9, "978-030-640-615-7"}, {10, "978-030-64061-5-7"}, {-3, "978-0-306-40615-7"}, {11, "978-030-64061-5-7"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(applyIsbnFormat("9780306406157", c.index), c.expected);
    }
}

TEST(IsbnHyphenation, MaskList)
{
    const auto& masks = isbnFormatMasks();
    ASSERT_EQ(masks.size(), 11u);
    EXPECT_EQ(masks.front(), "Auto");
    EXPECT_EQ(masks[1], "###-##########");
    EXPECT_EQ(masks.back(), "###-###-#####-#-#");
    // Entry 0 is the word Auto and no mask, so counting starts at 1. Each mask needs one place for
    // each of the thirteen digits.
    for (std::size_t i = 1; i < masks.size(); ++i)
        EXPECT_EQ(std::count(masks[i].begin(), masks[i].end(), '#'), 13) << masks[i];
}

TEST(IsbnHyphenation, RangeTableIsWellFormed)
{
    // Sorted by prefix, then group as text; every range has equal-length ends in order and fits the ISBN.
    for (std::size_t i = 0; i < std::size(ISBN_GROUPS); ++i)
    {
        const IsbnGroup& group = ISBN_GROUPS[i];
        SCOPED_TRACE(std::string(group.prefix) + "-" + group.group);
        if (i > 0)
        {
            const IsbnGroup& before = ISBN_GROUPS[i - 1];
            // The strict comparison also rules out a prefix and group listed twice. As text, group
            // "10" sorts before "8".
            EXPECT_LT(std::string(before.prefix) + " " + before.group, std::string(group.prefix) + " " + group.group);
        }
        // Stops before the loop below could read past the end of ISBN_RANGES.
        ASSERT_LE(group.firstRange + group.rangeCount, std::size(ISBN_RANGES));
        for (std::size_t r = group.firstRange; r < group.firstRange + group.rangeCount; ++r)
        {
            const std::string start = ISBN_RANGES[r].start;
            const std::string end = ISBN_RANGES[r].end;
            EXPECT_EQ(start.size(), end.size());
            // Comparing as text agrees with comparing as numbers because both ends have the same
            // length.
            EXPECT_LE(start, end);
            // Thirteen digits less three of prefix and one check digit leave nine.
            EXPECT_LE(start.size() + std::string(group.group).size(), 9u);
        }
    }
}
