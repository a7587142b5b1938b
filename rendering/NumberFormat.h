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

/// Writes the text of QString::number(value, 'f', 5) and returns the end; `out` must have room for
/// FIXED5_MAX_LENGTH characters. Exact binary ties round half away from zero (0.015625 -> "0.01563"), negative
/// zero gives "0.00000" but a tiny negative value "-0.00000", and large values keep all their integer digits. As Qt
/// does, NaN gives "nan" and the infinities "inf" and "-inf". Thread-safe, no allocation.
char* writeFixed5(char* out, double value);

/// Below 10^4 the product magnitude * 10^5 is off the exact one by less than 2^-22, so only a product within this
/// margin of a half can round differently from the exact value.
constexpr double FIXED5_TIE_MARGIN = 1e-5;

/// "00" to "99": two digits at a time.
inline constexpr char DIGIT_PAIRS[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                                      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                                      "8081828384858687888990919293949596979899";

/// Writes the two digits of `value` (below 100) and returns the end.
inline char* writeDigitPair(char* out, unsigned value)
{
    std::memcpy(out, DIGIT_PAIRS + 2 * value, 2);
    return out + 2;
}

/// Writes the five digits of `decimals` (below 10^5) and returns the end: the digits come out of the top of a 2^32
/// fixed-point fraction, decimals / 10^4 rounded up to 2^-32 steps, one and then two at a time; the error stays below
/// 10^5 * 2^-32 and never reaches the next digit.
inline char* writeFiveDecimals(char* out, std::uint32_t decimals)
{
    constexpr std::uint64_t TEN_THOUSANDTH = 429497; // ceil(2^32 / 10^4)
    std::uint64_t fraction = decimals * TEN_THOUSANDTH;
    *out++ = static_cast<char>('0' + (fraction >> 32));
    fraction = (fraction & 0xffffffffu) * 100;
    out = writeDigitPair(out, static_cast<unsigned>(fraction >> 32));
    fraction = (fraction & 0xffffffffu) * 100;
    return writeDigitPair(out, static_cast<unsigned>(fraction >> 32));
}

/// The text of writeFixed5, by a shorter way for what drawings in centimetres mostly hold: magnitudes below 100 that
/// lie clear of a rounding tie. Other values go to writeFixed5. Same room and thread rules as writeFixed5.
inline char* writeShortFixed5(char* out, double value)
{
    // The product of writeFixed5, so that the same value rounds the same way.
    const double scaled = std::fabs(value) * 100000.0;
    // NaN fails the comparison too.
    if (!(scaled < 10000000.0))
        return writeFixed5(out, value);
    // In steps of 2^-20 (exact: a power of two, and below 2^44), truncated, plus one half: the whole steps are the
    // rounded value, and a remainder within 16 steps of zero marks a product within 1.6e-5 of a half, more than the
    // tie margin, which goes to the exact rounding of the call.
    const auto steps = static_cast<std::uint64_t>(static_cast<std::int64_t>(scaled * 1048576.0)) + 524288;
    if (((steps + 16) & 0xfffff) < 32)
        return writeFixed5(out, value);
    const auto rounded = static_cast<std::uint32_t>(steps >> 20);
    // 99.999995 rounds up to three integer digits.
    if (rounded >= 10000000)
        return writeFixed5(out, value);
    *out = '-';
    out += value < 0 ? 1 : 0;
    if (rounded >= 1000000)
    {
        const std::uint32_t whole = rounded / 100000;
        out = writeDigitPair(out, whole);
        *out++ = '.';
        return writeFiveDecimals(out, rounded - whole * 100000);
    }
    // One integer digit: all six digits from one 2^47 fixed-point fraction, rounded / 10^5 rounded up to 2^-47 steps.
    // Its error stays below 10^6 * 2^-47 < 10^-8, and below 10^-3 even at the last digit, 10^5 times finer.
    constexpr std::uint64_t HUNDRED_THOUSANDTH = 1407374884; // ceil(2^47 / 10^5)
    constexpr std::uint64_t FRACTION = (std::uint64_t(1) << 47) - 1;
    std::uint64_t fraction = rounded * HUNDRED_THOUSANDTH;
    out[0] = static_cast<char>('0' + (fraction >> 47));
    out[1] = '.';
    fraction = (fraction & FRACTION) * 100;
    writeDigitPair(out + 2, static_cast<unsigned>(fraction >> 47));
    fraction = (fraction & FRACTION) * 100;
    writeDigitPair(out + 4, static_cast<unsigned>(fraction >> 47));
    fraction = (fraction & FRACTION) * 10;
    out[6] = static_cast<char>('0' + (fraction >> 47));
    return out + 7;
}

/// Appends the text of writeFixed5.
void appendFixed5(QByteArray& out, double value);

/// Writes the text of formatNumber (at most FIXED5_MAX_LENGTH characters) and returns the end.
char* writeNumber(char* out, double value);

/// Fixed-point with five decimals; a whole number loses its ".00000" (12 -> "12", 0.8 -> "0.80000"), and a value
/// that rounds to zero is "0" whatever its sign. NaN and the infinities give "nan", "inf" and "-inf".
QString formatNumber(double value);

} // namespace Rendering
