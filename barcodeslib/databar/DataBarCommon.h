// What the five GTIN-carrying DataBar generators share: the GTIN repair and checks, the zint call and the drawing.
#pragma once

#include "barcodeslib/BaseSimpleText.h"
#include "barcodeslib/Types.h"

#include <string>
#include <vector>

namespace BarcodesLib
{

/// zint 2.11 symbology numbers of the GTIN DataBar symbols (zint.h).
constexpr int ZINT_DATABAR_OMNI = 29;
constexpr int ZINT_DATABAR_LIMITED = 30;
constexpr int ZINT_DATABAR_STACKED = 79;
constexpr int ZINT_DATABAR_STACKED_OMNI = 80;

/// The X-dimension of every symbol of the family (mm).
constexpr double DATABAR_X_DIMENSION = 0.254;

/// The stored text repaired to a GTIN-14 with a correct check digit. `limited` keeps the first digit at 0 or 1
/// and turns a text without digits into 13 zeros.
std::string dataBarFixedText(const std::string& text, bool limited);

/// The checks on the stored text that need no encoding; NoError when they all pass.
int checkDataBarText(const std::string& text, bool limited);

/// Encodes the first 13 digits of `fixedText` (zint adds the check digit); takes the zint lock itself.
BarcodeData encodeDataBar(int symbology, const std::string& fixedText);

/// The bars ({columns x moduleWidth, barHeight}) grown by the human-readable text of `text`.
Size dataBarSize(BaseSimpleText& text, ITextMeasurement* measurement, const BarcodeData& data, double moduleWidth,
                 double barHeight);

/// Draws the text for bars of `barHeight`, then the module rows under or over it; row i is rowHeights[i mod n]
/// high.
void drawDataBar(BaseSimpleText& text, ICanvas* canvas, ITextMeasurement* measurement, const Point& origin,
                 const BarcodeData& data, double moduleWidth, double barHeight, const std::vector<double>& rowHeights,
                 double widthAdjustment);

} // namespace BarcodesLib
