#include "rendering/NumberFormat.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace
{

// Below 2^47 a double can lie exactly halfway between two multiples of 0.00001 (only odd multiples of 1/64 do:
// 10^5 * j / 64 ends in .5 exactly when j is odd). Qt rounds such a tie away from zero where std::to_chars and printf
// round it to even, so this range is rounded here, on the exact binary value; its rounded value times 10^5 stays under
// 1.41e19 < 2^64. From 2^47 up a double is a multiple of 1/32 and so has at most five decimals: nothing is rounded
// there, and std::to_chars writes its exact digits.
constexpr double ROUNDING_LIMIT = 140737488355328.0; // 2^47

/// round(magnitude * 10^5) with ties away from zero, computed exactly from the binary value; magnitude in
/// [0, 2^47).
std::uint64_t hundredThousandths(double magnitude)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &magnitude, sizeof bits);
    const int biasedExponent = static_cast<int>(bits >> 52);
    std::uint64_t mantissa = bits & ((std::uint64_t(1) << 52) - 1);
    if (biasedExponent != 0)
        mantissa |= std::uint64_t(1) << 52;
    // magnitude == mantissa / 2^shift; below 2^47 the shift is at least 6 (subnormals use the exponent of 1).
    const int shift = 1075 - (biasedExponent == 0 ? 1 : biasedExponent);
    // mantissa * 10^5 < 2^70 (held in GCC's and Clang's 128-bit integer): past a shift of 71 it is below one half.
    if (shift > 71)
        return 0;
    const unsigned __int128 scaled = static_cast<unsigned __int128>(mantissa) * 100000u;
    const unsigned __int128 half = static_cast<unsigned __int128>(1) << (shift - 1);
    const std::uint64_t quotient = static_cast<std::uint64_t>(scaled >> shift);
    const unsigned __int128 remainder = scaled & ((half << 1) - 1);
    return quotient + (remainder >= half ? 1 : 0);
}

// Below 10^4 only a product within the tie margin of a half can round differently from the exact value: such
// products are rounded exactly.
constexpr double FAST_LIMIT = 10000.0;

/// hundredThousandths for magnitudes below FAST_LIMIT, in double arithmetic where that is exact enough; below 10^9.
std::uint32_t roundedHundredThousandths(double magnitude)
{
    const double scaled = magnitude * 100000.0;
    // Non-negative and below 2^31: the conversion truncates, which is the floor.
    const auto whole = static_cast<std::int32_t>(scaled);
    const double fraction = scaled - static_cast<double>(whole);
    if (std::fabs(fraction - 0.5) <= Rendering::FIXED5_TIE_MARGIN)
        return static_cast<std::uint32_t>(hundredThousandths(magnitude));
    return static_cast<std::uint32_t>(whole) + (fraction > 0.5 ? 1 : 0);
}

using Rendering::writeDigitPair;
using Rendering::writeFiveDecimals;

char* writeUnsigned(char* out, std::uint64_t value)
{
    // Positions and sizes mostly have one to three digits before the point.
    if (value < 10)
    {
        *out++ = static_cast<char>('0' + value);
        return out;
    }
    if (value < 100)
        return writeDigitPair(out, static_cast<unsigned>(value));
    if (value < 1000)
    {
        *out++ = static_cast<char>('0' + value / 100);
        return writeDigitPair(out, static_cast<unsigned>(value % 100));
    }
    char digits[20];
    int count = 0;
    do
    {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (count > 0)
        *out++ = digits[--count];
    return out;
}

char* writeText(char* out, const char* text)
{
    const std::size_t length = std::strlen(text);
    std::memcpy(out, text, length);
    return out + length;
}

} // namespace

namespace Rendering
{

char* writeFixed5(char* out, double value)
{
    // Qt prints the sign of every negative value, also of one that rounds to zero, but not of -0.0 or NaN. The sign
    // goes first either way: without one it is scratch, written over next.
    *out = '-';
    out += value < 0 ? 1 : 0;
    const double magnitude = std::fabs(value);
    if (magnitude < FAST_LIMIT)
    {
        // Below 10^9: the quotient by 10^5 and the remainder in 32 bits. Positions and sizes mostly have one or two
        // digits before the point.
        const std::uint32_t scaled = roundedHundredThousandths(magnitude);
        const std::uint32_t whole = scaled / 100000;
        if (whole < 10)
            *out++ = static_cast<char>('0' + whole);
        else if (whole < 100)
            out = writeDigitPair(out, whole);
        else
            out = writeUnsigned(out, whole);
        *out++ = '.';
        return writeFiveDecimals(out, scaled - whole * 100000);
    }
    if (std::isnan(value))
        return writeText(out, "nan");
    if (std::isinf(magnitude))
        return writeText(out, "inf");
    if (magnitude >= ROUNDING_LIMIT)
        return std::to_chars(out, out + FIXED5_MAX_LENGTH - 1, magnitude, std::chars_format::fixed, 5).ptr;
    const std::uint64_t scaled = hundredThousandths(magnitude);
    out = writeUnsigned(out, scaled / 100000);
    *out++ = '.';
    return writeFiveDecimals(out, static_cast<std::uint32_t>(scaled % 100000));
}

void appendFixed5(QByteArray& out, double value)
{
    char text[FIXED5_MAX_LENGTH];
    out.append(text, static_cast<int>(writeFixed5(text, value) - text));
}

char* writeNumber(char* out, double value)
{
    char* end = writeFixed5(out, value);
    if (end - out >= 6 && std::memcmp(end - 6, ".00000", 6) == 0)
        end -= 6;
    // A tiny negative value rounds to "-0"; PostScript and PDF read it fine, but it is noise in the files.
    if (end - out == 2 && out[0] == '-' && out[1] == '0')
    {
        out[0] = '0';
        end = out + 1;
    }
    return end;
}

QString formatNumber(double value)
{
    char text[FIXED5_MAX_LENGTH];
    return QString::fromLatin1(text, static_cast<int>(writeNumber(text, value) - text));
}

} // namespace Rendering
