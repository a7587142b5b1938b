// Locale-independent character and number helpers: the process locale must never change how data is read.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace BarcodesLib
{

constexpr bool isAsciiDigit(char c)
{
    return c >= '0' && c <= '9';
}

constexpr char asciiToLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

constexpr char asciiToUpper(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string asciiLower(std::string_view text);
std::string asciiUpper(std::string_view text);
bool allAsciiDigits(std::string_view text);

/// Position of the first character of `text` not in `alphabet`, or npos when every character belongs to it.
std::size_t firstInvalidPosition(std::string_view text, std::string_view alphabet);

/// Keeps the characters of `text` that belong to `alphabet`, in order.
std::string keepOnly(std::string_view text, std::string_view alphabet);

/// Parses a whole decimal number with '.' as separator, whatever the process locale; surrounding spaces allowed.
std::optional<double> parseDouble(std::string_view text);

/// Parses a whole decimal integer, whatever the process locale; surrounding spaces allowed.
std::optional<long long> parseInteger(std::string_view text);

} // namespace BarcodesLib
