// What the postal generators share: the zint call, the bar geometry of bars and gaps, and the USPS digit rules.
#pragma once

#include "barcodeslib/IGenerator.h"
#include "barcodeslib/Types.h"

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace BarcodesLib
{

/// zint 2.11 symbology numbers of the postal codes (zint.h).
constexpr int ZINT_POSTNET = 40;
constexpr int ZINT_AUSPOST = 63;
constexpr int ZINT_RM4SCC = 70;
constexpr int ZINT_PLANET = 82;
constexpr int ZINT_USPS_IMAIL = 85;
constexpr int ZINT_KIX = 90;

/// A postal symbol as zint returns it: bars in the even module columns, gaps in the odd ones. Lengths in mm.
struct PostalBars
{
    double barWidth;
    double gap;
    /// Bar widths that a symbol zint rejects still measures.
    int failedBars = 30;
};

/// Encodes `data` with input mode 0 and every option 0; takes the zint lock itself.
BarcodeData encodePostal(int symbology, const std::string& data);

/// {bars and gaps, height}; a failed encoding measures `failedBars` bar widths.
Size postalSize(const BarcodeData& data, const PostalBars& bars, double height);

/// Draws the module rows from the symbol's top-left corner; row i is rowHeights[i] high.
void drawPostal(ICanvas* canvas, const BarcodeData& data, const PostalBars& bars, const Point& origin,
                const std::vector<double>& rowHeights, double widthAdjustment);

/// Ascender, tracker and descender rows of a four-state code `height` high whose tracker is `trackerShare` of it.
std::vector<double> fourStateRowHeights(double height, double trackerShare);

/// The digit counts of a USPS two-height code (Postnet, Planet); unused entries are 0.
struct UspsDigitCounts
{
    std::array<std::size_t, 3> withoutCheckDigit;
    std::array<std::size_t, 3> withCheckDigit;
};

/// The digits of `text`, padded or cut to a count with check digit, ending in their digit-sum check digit.
std::string uspsFixedText(const std::string& text, const UspsDigitCounts& counts);

/// The checks on the stored text that need no encoding; NoError when they all pass.
int checkUspsText(const std::string& text, const UspsDigitCounts& counts);

} // namespace BarcodesLib
