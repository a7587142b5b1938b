/*
 * Converts between UTF-8 bytes and code points, one character at a time, and throws at the first
 * malformed one instead of substituting a replacement. Both directions share one code point check,
 * so whatever the decoder accepts, the encoder writes back as the same bytes. A throw discards the
 * partial result.
 */
#include "barcodeslib/Utf8.h"

#include <stdexcept>

namespace BarcodesLib
{

namespace
{

// Being noreturn, it ends the decoder's last branch, so no path reads cp, more or minimum unset.
[[noreturn]] void badConversion()
{
    throw std::range_error("bad conversion");
}

bool validCodePoint(char32_t cp)
{
    return cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
}

} // namespace

std::u32string decodeUtf8(const std::string& text)
{
    std::u32string result;
    result.reserve(text.size());
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end)
    {
        const unsigned char lead = *p++;
        char32_t cp;
        int more;
        // Smallest value that needs this many bytes: C1 81 decodes to 0x41, below 0x80, and is
        // rejected as overlong.
        char32_t minimum;
        if (lead < 0x80)
        {
            result += lead;
            continue;
        }
        if ((lead & 0xE0) == 0xC0)
        {
            cp = lead & 0x1F;
            more = 1;
            minimum = 0x80;
        }
        else if ((lead & 0xF0) == 0xE0)
        {
            cp = lead & 0x0F;
            more = 2;
            minimum = 0x800;
        }
        else if ((lead & 0xF8) == 0xF0)
        {
            cp = lead & 0x07;
            more = 3;
            minimum = 0x10000;
        }
        else
        {
            // Reached by a stray continuation byte (80 to BF) or a lead of F8 and above.
            badConversion();
        }
        // Tested before the loop, which reads `more` bytes without looking at the end again.
        if (end - p < more)
            badConversion();
        for (int i = 0; i < more; ++i, ++p)
        {
            if ((*p & 0xC0) != 0x80)
                badConversion();
            // Each byte adds six bits: E2 82 AC gives 0x2, then 0x82, then 0x20AC.
            cp = (cp << 6) | (*p & 0x3F);
        }
        if (cp < minimum || !validCodePoint(cp))
            badConversion();
        result += cp;
    }
    return result;
}

std::string encodeUtf8(const std::u32string& text)
{
    std::string result;
    result.reserve(text.size());
    for (char32_t cp : text)
    {
        if (!validCodePoint(cp))
            badConversion();
        if (cp < 0x80)
        {
            result += static_cast<char>(cp);
        }
        else if (cp < 0x800)
        {
            // U+00E9 becomes C3 A9: the upper bits are 0x03, the low six 0x29.
            result += static_cast<char>(0xC0 | (cp >> 6));
            result += static_cast<char>(0x80 | (cp & 0x3F));
        }
        else if (cp < 0x10000)
        {
            result += static_cast<char>(0xE0 | (cp >> 12));
            result += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            result += static_cast<char>(0x80 | (cp & 0x3F));
        }
        else
        {
            result += static_cast<char>(0xF0 | (cp >> 18));
            result += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            result += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            result += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return result;
}

} // namespace BarcodesLib
