// Number texts of the vector writers.
#pragma once

#include <QByteArray>
#include <QString>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace Rendering
{

/// Room that writeFixed5 and writeNumber may need: a sign, the 309 integer digits of the largest double, the point
/// and five decimals.
constexpr int FIXED5_MAX_LENGTH = 320;

/// writeFixed5 out of line, for every value: the inline one hands it what it does not round itself.
char* writeFixed5Exact(char* out, double value);

/// "00" to "99": two digits at a time.
inline constexpr char DIGIT_PAIRS[] = "0001020304050607080910111213141516171819202122232425262728293031323334353637383940"
                                      "4142434445464748495051525354555657585960616263646566676869707172737475767778798081"
                                      "828384858687888990919293949596979899";

/// Writes the text of QString::number(value, 'f', 5) and returns the end; `out` must have room for
/// FIXED5_MAX_LENGTH characters. Exact binary ties round half away from zero (0.015625 -> "0.01563"), negative
/// zero gives "0.00000" but a tiny negative value "-0.00000", and large values keep all their integer digits. As Qt
/// does, NaN gives "nan" and the infinities "inf" and "-inf". Thread-safe, no allocation.
inline char* writeFixed5(char* out, double value)
{
    // Positions and sizes mostly have one or two digits before the point. Below 10^4 the product magnitude * 10^5 is
    // off the exact one by less than 2^-22, so it rounds as the exact value does unless it lies within 10^-5 of a
    // half; such products, larger values, NaN and the infinities are written out of line.
    const double magnitude = std::fabs(value);
    if (!(magnitude < 10000.0))
        return writeFixed5Exact(out, value);
    const double product = magnitude * 100000.0;
    // Non-negative and below 2^31: the conversion truncates, which is the floor.
    const auto floor = static_cast<std::uint32_t>(static_cast<std::int32_t>(product));
    const double fraction = product - static_cast<double>(static_cast<std::int32_t>(floor));
    if (std::fabs(fraction - 0.5) <= 1e-5)
        return writeFixed5Exact(out, value);
    const std::uint32_t scaled = floor + (fraction > 0.5 ? 1 : 0);
    const std::uint32_t whole = scaled / 100000;
    if (whole >= 100)
        return writeFixed5Exact(out, value);
    // Qt prints the sign of every negative value, also of one that rounds to zero, but not of -0.0. The sign goes
    // first either way: without one it is scratch, written over next.
    *out = '-';
    out += value < 0 ? 1 : 0;
    if (whole < 10)
        *out++ = static_cast<char>('0' + whole);
    else
    {
        std::memcpy(out, DIGIT_PAIRS + 2 * whole, 2);
        out += 2;
    }
    // The five decimals come out of the top of a 2^32 fixed-point fraction, decimals / 10^4 rounded up to 2^-32 steps,
    // one and then two at a time; the error stays below 10^5 * 2^-32 and never reaches the next digit.
    constexpr std::uint64_t TEN_THOUSANDTH = 429497; // ceil(2^32 / 10^4)
    std::uint64_t decimals = std::uint64_t(scaled - whole * 100000) * TEN_THOUSANDTH;
    out[0] = '.';
    out[1] = static_cast<char>('0' + (decimals >> 32));
    decimals = (decimals & 0xffffffffu) * 100;
    std::memcpy(out + 2, DIGIT_PAIRS + 2 * (decimals >> 32), 2);
    decimals = (decimals & 0xffffffffu) * 100;
    std::memcpy(out + 4, DIGIT_PAIRS + 2 * (decimals >> 32), 2);
    return out + 6;
}

/// Appends the text of writeFixed5.
void appendFixed5(QByteArray& out, double value);

/// Writes the text of formatNumber (at most FIXED5_MAX_LENGTH characters) and returns the end.
char* writeNumber(char* out, double value);

/// Fixed-point with five decimals; a whole number loses its ".00000" (12 -> "12", 0.8 -> "0.80000"), and a value
/// that rounds to zero is "0" whatever its sign. NaN and the infinities give "nan", "inf" and "-inf".
QString formatNumber(double value);

} // namespace Rendering
