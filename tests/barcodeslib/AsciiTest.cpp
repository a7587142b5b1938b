/*
 * Checks number parsing, ASCII-only case changes and character filters against literal results.
 */
#include "barcodeslib/Ascii.h"

#include <gtest/gtest.h>

#include <clocale>

using namespace BarcodesLib;

TEST(Ascii, NumbersIgnoreTheProcessLocale)
{
    struct Case
    {
        const char* name;
        const char* text;
        std::optional<double> expected;
    };
    const Case cases[] = {
        {"plain", "12.5", 12.5},
        {"spaces", "  3.25 ", 3.25},
        {"plus", "+1", 1.0},
        {"negative", "-0.01", -0.01},
        {"comma is not a separator", "12,5", std::nullopt},
        {"trailing garbage", "12x", std::nullopt},
        {"empty", "", std::nullopt},
    };
    // A locale with a decimal comma, where one is installed, must not change the result.
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    // Where the locale is missing, setlocale returns null and changes nothing, so the table still
    // runs.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(parseDouble(c.text), c.expected);
    }
    // The locale is process-wide, so later tests in the same run would inherit it without this
    // reset.
    std::setlocale(LC_NUMERIC, "C");
    EXPECT_EQ(parseInteger(" 42 "), 42);
    EXPECT_EQ(parseInteger("4.2"), std::nullopt);
}

TEST(Ascii, CaseFoldingAndLookups)
{
    EXPECT_EQ(asciiUpper("abcÄz"), "ABCÄZ");
    EXPECT_EQ(asciiLower("İX"), "İx");
    // Positions are zero-based bytes: the 'a' in "12a4" is at 2.
    EXPECT_EQ(firstInvalidPosition("12a4", "0123456789"), 2u);
    EXPECT_EQ(firstInvalidPosition("1234", "0123456789"), std::string_view::npos);
    EXPECT_EQ(keepOnly("1-2 3", "0123456789"), "123");
}
