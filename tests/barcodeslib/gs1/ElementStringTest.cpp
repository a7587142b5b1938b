/*
 * Runs tables of cases through the functions that look up an application identifier, check and
 * normalise one item, join items into bracketed text and parse unbracketed text into items. The
 * parts found by the lookup drive normalisation. The last test ties parser and item check
 * together: it parses random texts, passes items with data to gs1ItemError and joins them back to
 * the text.
 */
#include "barcodeslib/gs1/ElementString.h"

#include "barcodeslib/Types.h"

#include <gtest/gtest.h>
#include <random>
#include <stdexcept>

using namespace BarcodesLib;

// Lookup is exact: no trimming, no prefixes, no case folding.
TEST(ElementString, FindApplicationIdentifier)
{
    struct Case
    {
        const char* name;
        std::string ai;
        // Expected number of data parts. 0 marks an identifier that must not be found, since a
        // failed lookup returns a default definition and does not throw.
        std::size_t parts;
    };
    const Case cases[] = {
        {"GTIN", "01", 1},
        {"GDTI", "253", 2},
        {"piece", "8006", 3},
        {"14 is not an AI", "14", 0},
        {"23 is not an AI, 235 is", "23", 0},
        {"235", "235", 1},
        {"31 alone is not an AI", "31", 0},
        {"3100", "3100", 1},
        {"prefix of 01", "0", 0},
        {"padded", " 01", 0},
        {"five digits", "99999", 0},
        {"empty", "", 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const ApplicationIdentifierDefinition d = findApplicationIdentifier(c.ai);
        EXPECT_EQ(d.parts.size(), c.parts);
        if (c.parts == 0)
        {
            EXPECT_EQ(d, ApplicationIdentifierDefinition());
        }
        else
        {
            EXPECT_EQ(d.ai, c.ai);
        }
    }
}

// Item checks and normalisation. Check digits by the GS1 mod-10 rule (GS1 General Specifications 7.9.1).
TEST(ElementString, ItemCheckAndNormalisation)
{
    struct Case
    {
        const char* name;
        std::string ai;
        std::string data;
        int error;
        std::string normalised;
    };
    // Short digit parts are padded on the left and long ones cut: date 2412 becomes 002412 and
    // 2412311 becomes 241231. The check digit is computed anew from the digits before it:
    // 9889876543210, weighted 3 and 1 from the right, sums to 144, so 6 completes 150. GDTI 123ABC
    // loses its letters, is padded to 000000000123 and gets 6, because 3 x 3 + 2 x 1 + 1 x 3 = 14.
    const Case cases[] = {
        {"GTIN", "01", "98898765432106", NoError, "98898765432106"},
        {"GTIN wrong check digit", "01", "98898765432107", InvalidCheckDigit, "98898765432106"},
        {"GTIN 13 digits", "01", "9889876543210", NotEnoughData, "98898765432106"},
        {"GTIN 15 digits", "01", "988987654321061", TooMuchData, "98898765432106"},
        {"characters before check digit", "01", "9889876543210A", IncorrectSymbols, "98898765432106"},
        {"empty GTIN", "01", "", NotEnoughData, "00000000000000"},
        {"empty row", "", "", NoError, ""},
        {"empty AI", "", "123", UnsupportedAppId, "123"},
        {"unknown AI", "99999", "1", UnsupportedAppId, "1"},
        {"empty batch", "10", "", NotEnoughData, ""},
        {"space in batch", "10", "AB 12", IncorrectSymbols, "AB12"},
        {"lower case is set 82", "10", "ab-12", NoError, "ab-12"},
        {"parentheses are set 82", "10", "A(B)C", NoError, "A(B)C"},
        {"set 39 has no lower case", "8010", "ab-1", IncorrectSymbols, "AB-1"},
        {"short date", "11", "2412", NotEnoughData, "002412"},
        {"long date", "11", "2412311", TooMuchData, "241231"},
        {"date not tested as a date", "17", "141301", NoError, "141301"},
        {"postal code with space", "421", "528 1234AB", IncorrectSymbols, "5281234AB"},
        {"GDTI short first part eats the letters", "253", "123ABC", NotEnoughData, "0000000001236"},
        {"GDTI with serial", "253", "1234567890128ABC", NoError, "1234567890128ABC"},
        {"piece, GTIN check digit not tested", "8006", "123456789012320102", NoError, "123456789012320102"},
        {"piece too short", "8006", "12345678901231010", NotEnoughData, "123456789012310100"},
        {"UTF-8 byte", "10", "A\xC3\xA9", IncorrectSymbols, "A"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(gs1ItemError(c.ai, c.data), c.error);
        // An identifier that is not found has no parts, and without parts the data comes back
        // unchanged: 1 under 99999 stays 1 while the check reports UnsupportedAppId.
        EXPECT_EQ(normaliseItemData(c.data, findApplicationIdentifier(c.ai).parts), c.normalised);
    }
}

TEST(ElementString, PrintedAndZintForms)
{
    struct Case
    {
        const char* name;
        std::vector<GS1Item> items;
        std::string printed;
        std::string zint;
    };
    // An item is written only if its identifier is known and its normalised data is not empty, so
    // two spaces under 10 drop the whole item. Square brackets in data are removed in both forms,
    // which keeps them free to mark identifiers for zint.
    const Case cases[] = {
        {"three items",
         {{0, "01", "90614141000015"}, {0, "17", "140704"}, {0, "10", "AB-123"}},
         "(01)90614141000015(17)140704(10)AB-123",
         "[01]90614141000015[17]140704[10]AB-123"},
        {"normalised data", {{0, "01", "9889876543210"}}, "(01)98898765432106", "[01]98898765432106"},
        {"parentheses inside data stay data",
         {{0, "10", "A(B)C"}, {0, "21", "(X)"}},
         "(10)A(B)C(21)(X)",
         "[10]A(B)C[21](X)"},
        {"brackets are no data", {{0, "10", "A[1]"}}, "(10)A1", "[10]A1"},
        {"unusable items left out",
         {{0, "99999", "1"}, {0, "", "123"}, {0, "10", ""}, {0, "", ""}, {0, "21", "12"}},
         "(21)12",
         "[21]12"},
        {"data that normalises to nothing", {{0, "10", "  "}, {0, "21", "7"}}, "(21)7", "[21]7"},
        {"none", {}, "", ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(buildElementString(c.items, "(", ")"), c.printed);
        EXPECT_EQ(buildElementString(c.items, "[", "]"), c.zint);
    }
}

TEST(ElementString, ParsesUnbracketedText)
{
    struct Case
    {
        const char* name;
        std::string text;
        std::vector<GS1Item> items;
    };
    // The text has no separators, so a fixed element ends by count and a variable one runs to the
    // end: in 10AB-12317140704 the tail 17140704 stays batch data although it would read as a
    // date. A variable identifier with nothing after it is accepted with empty data.
    const Case cases[] = {
        {"one GTIN", "0198898765432106", {{0, "01", "98898765432106"}}},
        {"fixed then variable", "019889876543210610AB-123", {{0, "01", "98898765432106"}, {0, "10", "AB-123"}}},
        {"variable swallows the rest", "10AB-12317140704", {{0, "10", "AB-12317140704"}}},
        {"AI alone", "10", {{0, "10", ""}}},
        {"parentheses inside the last item",
         "019889876543210610A(B)C",
         {{0, "01", "98898765432106"}, {0, "10", "A(B)C"}}},
        // Several fixed parts add up: 8006 is 14 + 2 + 2 digits, and the next element follows.
        {"piece then GTIN",
         "8006123456789012310102"
         "0198898765432106",
         {{0, "8006", "123456789012310102"}, {0, "01", "98898765432106"}}},
        {"N1+X3",
         "7040"
         "1A2B"
         "17140704",
         {{0, "7040", "1A2B"}, {0, "17", "140704"}}},
        // A variable last part takes the rest.
        {"GDTI with serial", "2531234567890128ABC", {{0, "253", "1234567890128ABC"}}},
        {"GDTI without serial", "2531234567890128", {{0, "253", "1234567890128"}}},
        {"amount with currency", "3912978123456", {{0, "3912", "978123456"}}},
        {"processor", "7031040ABC", {{0, "7031", "040ABC"}}},
        {"production date and time", "800820240131", {{0, "8008", "20240131"}}},
        {"production date, hours and minutes", "8008202401311230", {{0, "8008", "202401311230"}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(parseElementString(c.text), c.items);
    }
}

TEST(ElementString, BracketedTextIsLeftToTheCaller)
{
    // An opening bracket of any of these three kinds gives an empty list and no exception, unlike
    // empty text, which throws.
    for (const std::string text : {"(01)98898765432106", "[01]98898765432106", "{01}"})
    {
        SCOPED_TRACE(text);
        EXPECT_TRUE(parseElementString(text).empty());
    }
}

TEST(ElementString, ParserMessages)
{
    struct Case
    {
        const char* name;
        std::string text;
        std::string message;
    };
    // Length faults share one message: 17 digits after 8006 are one short of 14 + 2 + 2. Symbol
    // and check digit faults name the failing part's character set as alphabet and the kind of
    // fault as valres, 2 for a check digit and 4 for a symbol. For 253 a wrong 13th digit gives
    // alphabet 0, and a space in the serial gives alphabet 2.
    const Case cases[] = {
        {"empty", "", "Empty data"},
        {"no AI starts with 5", "5512", "Unknown AppID"},
        {"unknown after a good element",
         "0198898765432106"
         "14123",
         "Unknown AppID"},
        {"fixed AI cut short", "0112345", "Variable length appid, can't parse it"},
        {"AI alone needs data", "01", "Variable length appid, can't parse it"},
        {"variable AI too long", "10" + std::string(21, 'A'), "Variable length appid, can't parse it"},
        {"piece cut short", "800612345678901231010", "Variable length appid, can't parse it"},
        {"GDTI without its 13 digits", "253123", "Variable length appid, can't parse it"},
        {"check digit", "0112345678901232", "Appid: 01, item.data = 12345678901232, alphabet: 0, valres 2"},
        {"letters in digits", "11ABCDEF", "Appid: 11, item.data = ABCDEF, alphabet: 0, valres 4"},
        {"space in set 82", "10AB 1", "Appid: 10, item.data = AB 1, alphabet: 2, valres 4"},
        {"set 39", "8010ab", "Appid: 8010, item.data = ab, alphabet: 1, valres 4"},
        {"second part of GDTI", "2531234567890128A B",
         "Appid: 253, item.data = 1234567890128A B, alphabet: 2, valres 4"},
        {"first part of GDTI", "2531234567890127AB", "Appid: 253, item.data = 1234567890127AB, alphabet: 0, valres 2"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        try
        {
            parseElementString(c.text);
            // Reached only when the parser returns normally; the loop then goes on with the next
            // row.
            ADD_FAILURE() << "no exception";
        }
        catch (const std::runtime_error& e)
        {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

// Random texts from a small alphabet of digits, letters and punctuation: the parser either throws one of its
// runtime errors or returns items whose AIs and data put together give back the text, each item passing its check.
TEST(ElementString, ParserRoundTripsOrThrows)
{
    // Digits fill 40 of the 46 places, so many texts start with a real identifier and some parse
    // to the end.
    const std::string alphabet = "0123456789012345678901234567890123456789AZaz(-";
    // A fixed seed gives the same texts on every run, so a failure can be repeated.
    std::mt19937 random(20240131);
    int parsed = 0;
    for (int n = 0; n < 20000; ++n)
    {
        std::string text;
        const int length = 2 + static_cast<int>(random() % 40);
        for (int i = 0; i < length; ++i)
            text += alphabet[random() % alphabet.size()];
        // The parser returns an empty list for such a text, so the joined items could not equal
        // it.
        if (text.front() == '(')
            continue;
        try
        {
            const auto items = parseElementString(text);
            std::string joined;
            for (const auto& item : items)
            {
                joined += item.appid + item.data;
                EXPECT_EQ(item.error, 0);
                // The parser accepts a variable identifier with no data at the end of the text,
                // but gs1ItemError reports NotEnoughData for it, so such an item is left out of
                // this check.
                if (!item.data.empty())
                {
                    EXPECT_EQ(gs1ItemError(item.appid, item.data), NoError) << text;
                }
            }
            EXPECT_EQ(joined, text);
            ++parsed;
        }
        catch (const std::runtime_error&)
        {
        }
    }
    // Without this the test would also pass if the parser threw on every text.
    EXPECT_GT(parsed, 100);
}
