// Helpers shared by the EAN/UPC generators: digit repair with check digits, zint encoding and the digit fonts.
#pragma once

#include "barcodeslib/Capabilities.h"
#include "barcodeslib/IGenerator.h"

#include <functional>
#include <string>

namespace BarcodesLib
{

/// Guard bars reach this far (mm) below the data bars.
constexpr double GUARD_EXTENSION = 1.65;
/// Gap (mm) between the bottom of the data bars and the top of the digits, and between add-on digits and bars.
constexpr double DIGIT_GAP = 0.33;
/// Modules of the boxes outside the bars: a first or last digit, the gap before a UPC add-on, a margin mark.
constexpr int OUTSIDE_MODULES = 9;
/// Modules of an EAN-13 or UPC-A symbol (ISO/IEC 15420).
constexpr int EAN13_MODULES = 95;

/// Modules start..end-1 of a row; guard ranges are drawn to the guard-bar height.
struct ModuleRange
{
    int start;
    int end;
    bool guard;
};

// Guard patterns and digit groups of the symbols of ISO/IEC 15420. UPC-A draws its first and last digit's bars
// with the guards, as the GS1 General Specifications show them.
constexpr ModuleRange EAN13_RANGES[] = {{0, 3, true}, {3, 45, false}, {45, 50, true}, {50, 92, false}, {92, 95, true}};
constexpr ModuleRange UPCA_RANGES[] = {{0, 10, true}, {10, 45, false}, {45, 50, true}, {50, 85, false}, {85, 95, true}};
constexpr ModuleRange EAN8_RANGES[] = {{0, 3, true}, {3, 31, false}, {31, 36, true}, {36, 64, false}, {64, 67, true}};
constexpr ModuleRange UPCE_RANGES[] = {{0, 3, true}, {3, 45, false}, {45, 51, true}};

/// Paints the ranges of row 0 of `data` from (left, top) with module width `x` (mm): guards `guardHeight`
/// high, digit groups `dataHeight`. No row draws nothing.
void paintModuleRanges(ICanvas* canvas, const BarcodeData& data, const ModuleRange* ranges, std::size_t count,
                       double left, double top, double x, double dataHeight, double guardHeight, double adjustment);

template <std::size_t N>
void paintModuleRanges(ICanvas* canvas, const BarcodeData& data, const ModuleRange (&ranges)[N], double left,
                       double top, double x, double dataHeight, double guardHeight, double adjustment)
{
    paintModuleRanges(canvas, data, ranges, N, left, top, x, dataHeight, guardHeight, adjustment);
}

/// Draws the add-on digits centred over an add-on `width` mm wide whose left top is `at`: as one text, or with
/// `justify` each digit centred in its share of the width.
void drawAddonDigits(ICanvas* canvas, const std::string& digits, const TextMetrics& metrics, const std::string& family,
                     const std::string& style, bool justify, const Point& at, double width);

/// Paints an add-on whose left edge is at `at.x`, on a symbol whose top is `at.y`: its bars reach down to
/// `guardHeight` from the top, or from below its digits when `digitsVisible`, in which case the digits (measured as
/// `metrics`, in the add-on's font and justification) are drawn over them.
void paintAddon(ICanvas* canvas, IAddon& font, const BarcodeData& bars, const std::string& digits,
                const TextMetrics& metrics, const Point& at, double guardHeight, double x, double adjustment,
                bool digitsVisible);

/// Computes the check digit of `dataDigits` data digits.
using CheckDigitFunction = std::function<char(const std::string&)>;

/// The repair rule of the EAN/UPC family: keeps the ASCII digits of `text`, pads with "0" on the right to
/// `dataDigits`, cuts to `dataDigits` + 1; exactly `dataDigits` digits get their check digit appended when
/// `appendCheckDigit` is set, one more digit always has it replaced by the right one.
std::string normalizeDigits(const std::string& text, std::size_t dataDigits, bool appendCheckDigit,
                            const CheckDigitFunction& checkDigit);

/// Whether `digits` (`dataDigits` + 1 of them) end with the check digit of the others.
bool hasValidCheckDigit(const std::string& digits, const CheckDigitFunction& checkDigit);

/// One module row of a zint EAN/UPC symbology (13 EAN, 34 UPC-A, 37 UPC-E) for digits without check digit;
/// zint computes the check digit. Takes the zint lock itself.
BarcodeData encodeUpcEan(int symbology, const std::string& digits);

/// The metrics of the digit font: `sample` fitted to `fitWidth` mm while the text size is automatic, else
/// measured at the manual size. A null measurement measures nothing ({0, 0, 0, 1, 0}).
TextMetrics digitMetrics(ITextMeasurement* measurement, IHumanReadableText& text, const std::string& sample,
                         double fitWidth);

/// The metrics of the add-on digits: the digit font scaled by 0.8 while the add-on size is automatic, else the
/// add-on font at its own size.
TextMetrics addonDigitMetrics(ITextMeasurement* measurement, IAddon& addon, const TextMetrics& digits);

/// Measures `text` in the human-readable text's family and style at its current size (the light-margin marks).
TextMetrics plainTextMetrics(ITextMeasurement* measurement, IHumanReadableText& font, const std::string& text);

/// Measures or fits with a null-safe measurement.
TextMetrics measureText(ITextMeasurement* measurement, const std::string& text, const FontSpec& font);
TextMetrics fitText(ITextMeasurement* measurement, const std::string& text, double width, const std::string& family,
                    const std::string& style);

} // namespace BarcodesLib
