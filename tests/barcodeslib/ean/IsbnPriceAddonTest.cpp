/*
 * Checks the conversion between a book price and its EAN-5 or EAN-2 add-on in both directions.
 * parsePrice reads the number, composePriceAddon turns price and type into digits, readPriceAddon
 * goes back from digits to price and type, and checkPrice gives the status for a price. The tables
 * pin rounding, upper limits and fallback add-ons for each currency, and a round trip over the
 * currencies shows that composed digits name the right one. One test changes the locale of the
 * whole process and restores it before judging its results.
 */
#include "barcodeslib/ean/IsbnPriceAddon.h"

#include "barcodeslib/Types.h"
#include "tests/support/Readers.h"

#include <QDir>
#include <QProcess>
#include <clocale>
#include <gtest/gtest.h>
#include <string>

using namespace BarcodesLib;

namespace
{

// Indices into the list of isbnPriceTypes(), in the same order. The enum is unscoped so that its
// values pass as the plain int the functions take.
enum PriceType : int
{
    None = 0,
    Usa = 1,
    Uk0 = 2,
    Uk1 = 3,
    Australia = 4,
    NewZealand = 5,
    Canada = 6,
    Custom = 7,
};

} // namespace

TEST(IsbnPriceAddon, PriceTypeList)
{
    const auto& types = isbnPriceTypes();
    // The order matters as much as the names, because a type is handed around as its index in this
    // list.
    const std::vector<std::string> expected = {"None",      "USA",         "UK (0)", "UK (1)",
                                               "Australia", "New Zealand", "Canada", "Custom"};
    EXPECT_EQ(types, expected);
}

TEST(IsbnPriceAddon, ParsePrice)
{
    struct Case
    {
        std::string text;
        bool ok;
        double value;
    };
    // The longest number at the start counts and the rest is ignored: "12.5 EUR" gives 12.5, "1e"
    // gives 1, and "12,50" stops at the comma and gives 12. Leading blanks and a sign are allowed.
    // Text that does not start with a number, nan, inf and the overflowing 1e999 give no value.
    const Case cases[] = {
        {"24.95", true, 24.95}, {"  7", true, 7},  {"+3.5", true, 3.5},      {"-1", true, -1},
        {"1e2", true, 100},     {".5", true, 0.5}, {"12.5 EUR", true, 12.5}, {"1e", true, 1},
        {"", false, 0},         {"abc", false, 0}, {"EUR 12", false, 0},     {".", false, 0},
        {"nan", false, 0},      {"inf", false, 0}, {"1e999", false, 0},      {"12,50", true, 12},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        const auto value = parsePrice(c.text);
        // Must be an ASSERT: the value is dereferenced below.
        ASSERT_EQ(value.has_value(), c.ok);
        if (c.ok)
        {
            EXPECT_DOUBLE_EQ(*value, c.value);
        }
    }
}

TEST(IsbnPriceAddon, ParsePriceIgnoresTheProcessLocale)
{
    // A German numeric locale writes decimals with a comma; build one in the scratch folder so the test does not
    // depend on the locales a machine happens to have.
    const QString dir = Testing::scratchDir() + "/locales";
    QDir().mkpath(dir);
    // The exit code is not looked at; if localedef is absent or fails, the comma test further down
    // leads to the skip.
    QProcess::execute("localedef", {"-i", "de_DE", "-f", "UTF-8", dir + "/de_DE.UTF-8"});
    const QByteArray previousPath = qgetenv("LOCPATH");
    qputenv("LOCPATH", dir.toUtf8());
    // A null locale only asks for the current name. It is copied because a later setlocale call
    // may overwrite the returned string.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    const bool german = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    const bool commaLocale = german && std::string(std::localeconv()->decimal_point) == ",";
    // All three results are taken under the comma locale and judged after it is restored, because
    // a failing ASSERT or the skip leaves the test at once and would otherwise pass the locale on
    // to later tests. A parser that followed the locale would stop at the point and read 24.
    const auto value = parsePrice("24.95");
    const std::string addon = composePriceAddon("24.95", Usa);
    const int check = checkPrice("99.5", Canada);
    std::setlocale(LC_NUMERIC, previous.c_str());
    qputenv("LOCPATH", previousPath);
    if (!commaLocale)
        GTEST_SKIP() << "could not build a German locale";
    ASSERT_TRUE(value.has_value());
    EXPECT_DOUBLE_EQ(*value, 24.95);
    EXPECT_EQ(addon, "52495");
    EXPECT_EQ(check, NoError);
}

TEST(IsbnPriceAddon, Compose)
{
    // Bookland EAN-5: currency digit, then the price in cents; 90000 for no price, 59999 for US prices above 99.99.
    struct Case
    {
        const char* name;
        std::string price;
        int type;
        std::string expected;
    };
    // The price is rounded to cents before the limit is applied: 99.996 becomes 100.00, which
    // needs five digits, so USA gives 59999, while the other currencies fall back to 90000 from
    // 100.00 on. USA does so above 499.99. Custom keeps just the digits, padding one to two places
    // and three to five, and cutting six to five.
    const Case cases[] = {
        {"USA", "24.95", Usa, "52495"},
        {"USA rounds to cents", "24.954", Usa, "52495"},
        {"USA below a dollar", "0.5", Usa, "50050"},
        {"USA 99.99", "99.99", Usa, "59999"},
        {"USA rounds up to 100.00", "99.996", Usa, "59999"},
        {"USA 100", "100", Usa, "59999"},
        {"USA 150", "150", Usa, "59999"},
        {"USA highest price", "499.99", Usa, "59999"},
        {"USA above the highest price", "500", Usa, "90000"},
        {"USA negative", "-1", Usa, "90000"},
        {"USA empty counts as 0", "", Usa, "50000"},
        {"UK (0)", "9.99", Uk0, "00999"},
        {"UK (1)", "12.5", Uk1, "11250"},
        {"UK (1) at 100", "100", Uk1, "90000"},
        {"Australia", "1e1", Australia, "31000"},
        {"New Zealand", "99.99", NewZealand, "49999"},
        {"Canada, no number", "ten", Canada, "90000"},
        {"Canada rounding past 99.99", "99.995", Canada, "90000"},
        {"Custom, one digit", "7", Custom, "70"},
        {"Custom, two digits", "42", Custom, "42"},
        {"Custom, three digits", "123", Custom, "12300"},
        {"Custom, six digits", "123456", Custom, "12345"},
        {"Custom, no digit", "abc", Custom, "00"},
        {"Custom, digits among others", "9-0-0-0-0", Custom, "90000"},
        {"None", "24.95", None, ""},
        {"type outside the list", "24.95", 8, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(composePriceAddon(c.price, c.type), c.expected);
    }
}

TEST(IsbnPriceAddon, EveryComposedPriceReadsBackAsItsOwnCurrency)
{
    // A price that cannot be written becomes 90000, the "no suggested price" add-on; anything else must name the
    // currency it was written for.
    const char* prices[] = {"0",   "0.01", "9.99",  "10",     "24.95", "99.99", "99.994", "99.996",
                            "100", "150",  "250.5", "499.99", "500",   "-3",    "x"};
    // Relies on the currencies having consecutive indices from Usa to Canada.
    for (int type = Usa; type <= Canada; ++type)
    {
        for (const char* price : prices)
        {
            SCOPED_TRACE(std::to_string(type) + " " + price);
            const std::string addon = composePriceAddon(price, type);
            ASSERT_EQ(addon.size(), 5u);
            // This add-on reads back as Custom, so its type says nothing about the currency it was
            // composed for.
            if (addon == "90000")
                continue;
            // None is passed as the current type, so a currency in the result can only come from
            // the digits.
            const auto read = readPriceAddon(addon, None);
            ASSERT_TRUE(read.has_value());
            EXPECT_EQ(read->priceType, type);
        }
    }
}

TEST(IsbnPriceAddon, Read)
{
    struct Case
    {
        const char* name;
        std::string addon;
        int currentType;
        bool ok;
        std::string price;
        int type;
    };
    // The first digit picks the currency and the other four are cents, without leading zeros:
    // 40050 is 0.50 in New Zealand dollars. First digits 2 and 9 name no currency and keep all
    // five digits as a Custom price. The current type survives only for a price with a decimal
    // point; the other accepted rows pass a type that differs from the expected one to show this.
    // 59999 reads as 99.99, so a composed price of 150 does not come back.
    const Case cases[] = {
        {"USA", "52495", Canada, true, "24.95", Usa},
        {"USA above 99.99", "59999", None, true, "99.99", Usa},
        {"UK (0) drops the leading zero", "02495", Usa, true, "24.95", Uk0},
        {"UK (0) below ten", "00999", Usa, true, "9.99", Uk0},
        {"UK (1)", "11250", Usa, true, "12.50", Uk1},
        {"Australia", "31000", Usa, true, "10.00", Australia},
        {"New Zealand", "40050", Usa, true, "0.50", NewZealand},
        {"Canada", "61999", Usa, true, "19.99", Canada},
        {"no price", "90000", Usa, true, "90000", Custom},
        {"first digit 2", "21234", Usa, true, "21234", Custom},
        {"empty", "", Usa, true, "", None},
        {"decimal price keeps the type", "12.5", Canada, true, "12.5", Canada},
        {"zero decimal price", "0.00", Usa, false, "", 0},
        {"decimal text that is no number", "a.b", Usa, false, "", 0},
        {"four digits", "1234", Usa, false, "", 0},
        {"six digits", "123456", Usa, false, "", 0},
        {"letter", "5249x", Usa, false, "", 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto read = readPriceAddon(c.addon, c.currentType);
        // Stops the row on a mismatch, before read is dereferenced without a value.
        ASSERT_EQ(read.has_value(), c.ok);
        if (!c.ok)
            continue;
        EXPECT_EQ(read->price, c.price);
        EXPECT_EQ(read->priceType, c.type);
    }
}

TEST(IsbnPriceAddon, Check)
{
    struct Case
    {
        const char* name;
        std::string price;
        int type;
        int expected;
    };
    // USA may go up to 499.99, beyond what four digits of cents can hold, because composing caps
    // it at 59999; UK and Canada stop at 99.99. An empty price is refused here although
    // composePriceAddon counts it as 0. Custom wants two or five digits and nothing else, so "4.2"
    // fails despite its two digits.
    const Case cases[] = {
        {"None accepts anything", "abc", None, NoError},
        {"USA", "24.95", Usa, NoError},
        {"USA 150", "150", Usa, NoError},
        {"USA highest", "499.99", Usa, NoError},
        {"USA too high", "500", Usa, PriceIsTooHigh},
        {"UK (0) too high", "100", Uk0, PriceIsTooHigh},
        {"Canada at the limit", "99.99", Canada, NoError},
        {"negative", "-0.01", Australia, PriceIsInvalid},
        {"no number", "ten", Usa, PriceIsInvalid},
        {"empty", "", Usa, PriceIsInvalid},
        {"Custom two digits", "42", Custom, NoError},
        {"Custom five digits", "90000", Custom, NoError},
        {"Custom three digits", "123", Custom, PriceIsInvalid},
        {"Custom with a point", "4.2", Custom, PriceIsInvalid},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(checkPrice(c.price, c.type), c.expected);
    }
}
