/*
 * Checks UTF-8 decoding and encoding on well-formed text and on the main kinds of malformed bytes.
 */
#include "barcodeslib/Utf8.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace BarcodesLib;

TEST(Utf8, RoundTripsValidText)
{
    const std::string text = "a\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80"; // a, a-umlaut, euro sign, emoji
    // One character for each encoded length, from one to four bytes.
    EXPECT_EQ(decodeUtf8(text), (std::u32string{U'a', 0xE4, 0x20AC, 0x1F600}));
    EXPECT_EQ(encodeUtf8(decodeUtf8(text)), text);
}

TEST(Utf8, RejectsMalformedInput)
{
    struct Case
    {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"lone continuation", "\x80"},
        {"truncated", "\xE2\x82"},
        {"overlong slash", "\xC0\xAF"},
        {"surrogate", "\xED\xA0\x80"},
        {"above U+10FFFF", "\xF4\x90\x80\x80"},
        {"bad continuation", "\xC3\x28"},
        {"invalid lead", "\xFF"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        try
        {
            decodeUtf8(c.bytes);
            // Reached only if decoding returned normally; the failure is non-fatal, so the
            // remaining cases still run.
            ADD_FAILURE() << "no exception";
        }
        catch (const std::range_error& e)
        {
            // The message is part of the contract, not just the exception type.
            EXPECT_STREQ(e.what(), "bad conversion");
        }
    }
}
