/*
 * Checks and converts text byte by byte, without consulting the locale. Both number parsers take
 * the same path: trim blanks, drop a leading plus, run std::from_chars, then require that nothing
 * is left over.
 */
#include "barcodeslib/Ascii.h"

#include <charconv>

namespace BarcodesLib
{

namespace
{

// Removes spaces and tabs only; a line break stays and makes the number parsers fail. The result
// still points into the caller's buffer.
std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

} // namespace

std::string asciiLower(std::string_view text)
{
    std::string result(text);
    for (char& c : result)
        c = asciiToLower(c);
    return result;
}

std::string asciiUpper(std::string_view text)
{
    std::string result(text);
    for (char& c : result)
        c = asciiToUpper(c);
    return result;
}

// Empty text gives true, so a caller that needs at least one digit must test for that itself.
bool allAsciiDigits(std::string_view text)
{
    for (char c : text)
        if (!isAsciiDigit(c))
            return false;
    return true;
}

std::size_t firstInvalidPosition(std::string_view text, std::string_view alphabet)
{
    for (std::size_t i = 0; i < text.size(); ++i)
        if (alphabet.find(text[i]) == std::string_view::npos)
            return i;
    return std::string_view::npos;
}

std::string keepOnly(std::string_view text, std::string_view alphabet)
{
    std::string result;
    for (char c : text)
        if (alphabet.find(c) != std::string_view::npos)
            result += c;
    return result;
}

std::optional<double> parseDouble(std::string_view text)
{
    text = trimmed(text);
    // std::from_chars does not accept a leading plus sign.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    double value = 0;
    const auto* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value, std::chars_format::general);
    // "1.5x" stops at the x and is rejected, as is a value out of range.
    if (text.empty() || ec != std::errc() || ptr != end)
        return std::nullopt;
    return value;
}

std::optional<long long> parseInteger(std::string_view text)
{
    text = trimmed(text);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    long long value = 0;
    const auto* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // "12.0" stops at the point, so it is no integer here.
    if (text.empty() || ec != std::errc() || ptr != end)
        return std::nullopt;
    return value;
}

} // namespace BarcodesLib
