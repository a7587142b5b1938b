/*
 * Guards the table of GS1 application identifiers against slips in its data. One test walks all
 * rows and checks counts, order and the rules that hold for each row and its format parts; the
 * other looks up chosen identifiers and compares their parts, and in some cases the title. The
 * table is only read.
 */
#include "barcodeslib/gs1/ApplicationIdentifierTable.h"

#include <gtest/gtest.h>

using namespace BarcodesLib;

namespace
{

// The values are kind, minimum length, maximum length and check-digit flag. Kind 0 stands for N
// (digits), 1 for set 39 and 2 for X.
const AiFormatPart N14C{0, 14, 14, true};
const AiFormatPart N18C{0, 18, 18, true};
const AiFormatPart X90{2, 0, 90, false};

} // namespace

// Row counts, order and invariants as the GS1 element-string parser and the item check rely on them.
TEST(ApplicationIdentifierTable, ShapeAndInvariants)
{
    const auto& table = applicationIdentifierTable;
    ASSERT_EQ(table.size(), 516u);
    EXPECT_EQ(table.front(), ApplicationIdentifierDefinition("00", "Serial Shipping Container Code (SSCC)", N18C));
    EXPECT_EQ(table.back(), ApplicationIdentifierDefinition("99", "Company internal information", X90));
    EXPECT_EQ(table[24].ai, "3100");

    // Indexed directly by identifier length (2 to 4) and part count (1 to 3); the fatal size
    // checks in the loop keep these indexes in bounds.
    int byDigits[5] = {};
    int byParts[4] = {};
    for (std::size_t i = 0; i < table.size(); ++i)
    {
        const auto& row = table[i];
        SCOPED_TRACE(row.ai);
        ASSERT_GE(row.ai.size(), 2u);
        ASSERT_LE(row.ai.size(), 4u);
        ASSERT_GE(row.parts.size(), 1u);
        ASSERT_LE(row.parts.size(), 3u);
        ++byDigits[row.ai.size()];
        ++byParts[row.parts.size()];
        EXPECT_FALSE(row.title.empty());
        EXPECT_EQ(row.ai.find_first_not_of("0123456789"), std::string::npos);
        if (i > 0)
        {
            // Strict string order, which also rules out duplicates. It is not numeric order: 3919
            // comes before 91.
            EXPECT_LT(table[i - 1].ai, row.ai);
        }
        // No identifier may begin another one, so the leading digits of an element string match at
        // most one row without a length being given.
        for (const auto& other : table)
        {
            if (&other != &row)
            {
                EXPECT_NE(other.ai.compare(0, row.ai.size(), row.ai), 0) << row.ai << " prefixes " << other.ai;
            }
        }
        for (const auto& part : row.parts)
        {
            EXPECT_LE(part.minLength, part.maxLength);
            EXPECT_GT(part.maxLength, 0);
            if (part.checkDigit)
            {
                EXPECT_EQ(part.kind, 0);
                EXPECT_GE(part.minLength, 13);
            }
            // Set 39 serves AI 8010 only.
            EXPECT_EQ(part.kind == 1, row.ai == "8010");
        }
    }
    EXPECT_EQ(byDigits[2], 25);
    EXPECT_EQ(byDigits[3], 35);
    EXPECT_EQ(byDigits[4], 456);
    EXPECT_EQ(byParts[1], 466);
    EXPECT_EQ(byParts[2], 48);
    EXPECT_EQ(byParts[3], 2);
}

// Formats from the GS1 General Specifications' AI table, written with this table's own notation.
TEST(ApplicationIdentifierTable, Formats)
{
    struct Case
    {
        const char* name;
        std::string ai;
        std::vector<AiFormatPart> parts;
        std::string title;
    };
    // An empty title means that the title is not compared. 8006 holds a GTIN but has no check
    // flag, so a wrong check digit in it passes the item check and is left to zint.
    const Case cases[] = {
        {"GTIN", "01", {N14C}, "Global Trade Item Number (GTIN)"},
        {"expiry date N6", "17", {{0, 6, 6, false}}, "Expiration date (YYMMDD)"},
        {"GDTI N13c+X..17", "253", {{0, 13, 13, true}, {2, 0, 17, false}}, ""},
        {"net weight family", "3105", {{0, 6, 6, false}}, "Net weight, kilograms (variable measure trade item)"},
        {"amount with currency N3+N..15", "3919", {{0, 3, 3, false}, {0, 0, 15, false}}, ""},
        {"harvest date N6..12", "7007", {{0, 6, 12, false}}, ""},
        {"processor N3+X..27", "7035", {{0, 3, 3, false}, {2, 0, 27, false}}, ""},
        {"UIC N1+X3", "7040", {{0, 1, 1, false}, {2, 3, 3, false}}, ""},
        {"piece N14+N2+N2, no check flag",
         "8006",
         {{0, 14, 14, false}, {0, 2, 2, false}, {0, 2, 2, false}},
         "Identification of an individual trade item piece"},
        {"CPID set 39", "8010", {{1, 0, 30, false}}, ""},
        {"internal", "91", {X90}, "Company internal information"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const ApplicationIdentifierDefinition* found = nullptr;
        for (const auto& row : applicationIdentifierTable)
            if (row.ai == c.ai)
                found = &row;
        // Stops the test before the pointer is used if no row has this identifier.
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->parts, c.parts);
        if (!c.title.empty())
        {
            EXPECT_EQ(found->title, c.title);
        }
    }
}
