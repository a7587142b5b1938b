/*
 * Turns digit or letter strings into postal bar symbols and measures and draws them. The encoded
 * result feeds both the size and the drawing, so a caller must pass the same bar geometry to each.
 * The USPS helpers work on text alone: one repairs it to an accepted length, the other reports the
 * first rule it breaks.
 */
#include "barcodeslib/postal/PostalCommon.h"

#include "barcodeslib/Ascii.h"
#include "barcodeslib/ModulePainter.h"
#include "barcodeslib/ZintBridge.h"

#include <algorithm>
#include <zint.h>

namespace BarcodesLib
{

namespace
{

constexpr const char* DIGITS = "0123456789";

bool isOneOf(std::size_t count, const std::array<std::size_t, 3>& counts)
{
    // Unused table entries are 0, so a count of 0 must not match them.
    return count > 0 && std::find(counts.begin(), counts.end(), count) != counts.end();
}

std::size_t smallest(const std::array<std::size_t, 3>& counts)
{
    std::size_t result = 0;
    for (std::size_t c : counts)
        if (c > 0 && (result == 0 || c < result))
            result = c;
    return result;
}

std::size_t largest(const std::array<std::size_t, 3>& counts)
{
    return *std::max_element(counts.begin(), counts.end());
}

// The first count without check digit that is not below `count`, or `count` itself when there is none.
std::size_t nextCountWithoutCheckDigit(std::size_t count, const UspsDigitCounts& counts)
{
    std::size_t result = 0;
    // With 5, 9 and 11, a count of 7 gives 9.
    for (std::size_t c : counts.withoutCheckDigit)
        if (c >= count && (result == 0 || c < result))
            result = c;
    return result == 0 ? count : result;
}

} // namespace

BarcodeData encodePostal(int symbology, const std::string& data)
{
    ZintOptions zint;
    zint.symbology = symbology;
    return encodeSymbol(zint, data);
}

Size postalSize(const BarcodeData& data, const PostalBars& bars, double height)
{
    // Bars sit in the even columns with no gap after the last, so a width of 2n - 1 holds n bars:
    // 9 columns are 5 bars and 4 gaps.
    const int count = (data.width + 1) / 2;
    if (data.status > 0 || count <= 0)
        return {bars.failedBars * bars.barWidth, height};
    return {count * bars.barWidth + (count - 1) * bars.gap, height};
}

void drawPostal(ICanvas* canvas, const BarcodeData& data, const PostalBars& bars, const Point& origin,
                const std::vector<double>& rowHeights, double widthAdjustment)
{
    ModulePainter painter(canvas, std::vector<double>{bars.barWidth, bars.gap});
    painter.paintBitRows(data.bits, origin.x, origin.y, rowHeights, widthAdjustment);
}

std::vector<double> fourStateRowHeights(double height, double trackerShare)
{
    const double tracker = height * trackerShare;
    // Ascender and descender share what the tracker leaves: 5.1 high with a 1.3 tracker gives 1.9,
    // 1.3, 1.9.
    const double ascender = (height - tracker) / 2;
    return {ascender, tracker, ascender};
}

std::string uspsFixedText(const std::string& text, const UspsDigitCounts& counts)
{
    std::string digits = keepOnly(text, DIGITS);
    const std::size_t fewest = smallest(counts.withoutCheckDigit);
    if (digits.size() < fewest)
        digits.resize(fewest, '0');
    digits.resize(std::min(digits.size(), largest(counts.withCheckDigit)));
    // Counts with a check digit skip the padding; otherwise 6 Postnet digits would grow to 9
    // instead of dropping their last one.
    if (!isOneOf(digits.size(), counts.withCheckDigit))
        digits.resize(nextCountWithoutCheckDigit(digits.size(), counts), '0');
    // A count that already includes a check digit loses it: the check digit is always recomputed.
    if (isOneOf(digits.size(), counts.withCheckDigit))
        digits.pop_back();
    return digits + digitSumCheckDigit(digits);
}

int checkUspsText(const std::string& text, const UspsDigitCounts& counts)
{
    if (text.empty())
        return NotEnoughData;
    if (!allAsciiDigits(text))
        return IncorrectSymbols;
    if (isOneOf(text.size(), counts.withoutCheckDigit))
        return NoError;
    // Lengths between two valid counts are reported as too short: for Postnet 7 is NotEnoughData,
    // 13 is TooMuchData.
    if (!isOneOf(text.size(), counts.withCheckDigit))
        return text.size() < largest(counts.withCheckDigit) ? NotEnoughData : TooMuchData;
    const std::string payload = text.substr(0, text.size() - 1);
    return text.back() == digitSumCheckDigit(payload) ? NoError : InvalidCheckDigit;
}

} // namespace BarcodesLib
