// Helpers the linear generators share: one-row zint encoding, wide-to-narrow ratio lists and two-width row widths.
#pragma once

#include "barcodeslib/Types.h"

#include <string>
#include <vector>

namespace BarcodesLib
{

/// The zint symbol fields a linear generator sets; everything else keeps zint's defaults.
struct LinearZintOptions
{
    int symbology = 0;
    int inputMode = 1; // zint's UNICODE_MODE
    int option2 = 0;
    int outputOptions = 0;
    /// When false, option_1 to option_3 keep the values zint gives a new symbol.
    bool setOptions = true;
};

/// Encodes `data` under zintLock() with the declining retry; whitespace, border and human-readable text off.
BarcodeData encodeLinear(const LinearZintOptions& options, const std::string& data);

/// One module row from a text of '1' (dark) and '0' (light), carrying the given statuses.
BarcodeData rowFromPattern(const char* modules, int status, int zintCode);

/// Wide-to-narrow ratios in hundredths, value k being start + k x step (by index, so no rounding accumulates).
struct RatioRange
{
    int startHundredths;
    int stepHundredths;
    int count;
};

/// The ratio values of the ranges, in order.
std::vector<double> ratioValues(const std::vector<RatioRange>& ranges);
/// The ratios as "2.25,2.30,...", two decimals, '.' whatever the process locale.
std::string ratioListText(const std::vector<double>& values);
/// values[index], or values[fallback] for an index outside the list (1, plain narrow, if that is outside too).
double ratioAt(const std::vector<double>& values, int index, int fallback);

/// Width in mm of a row whose narrow elements are one module and wide elements skip + 1 modules, drawn with the
/// given narrow and wide widths: the measure ModulePainter::paintTwoWidthRow draws. Light modules after the last
/// bar do not count; an empty row measures 0.
double twoWidthRowWidth(const std::vector<bool>& row, int skip, double narrowWidth, double wideWidth);

} // namespace BarcodesLib
