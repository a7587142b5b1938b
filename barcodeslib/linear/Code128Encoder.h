// The library's own Code 128 encoder: one start character and the whole text in one code set.
#pragma once

#include "barcodeslib/Types.h"

#include <string>

namespace BarcodesLib
{

/// Start character values of ISO/IEC 15417.
constexpr int CODE128_START_A = 103;
constexpr int CODE128_START_B = 104;
constexpr int CODE128_START_C = 105;

/// Encodes `text` entirely in the code set of `startValue` (103 A, 104 B, 105 C): start, one data character per
/// byte (A, B) or per digit pair (C), modulo-103 check, stop. The caller passes only bytes of that set (and an even
/// digit count for C); a byte outside it is skipped. One row of 11 x characters + 2 modules, status 0.
BarcodeData encodeCode128Forced(int startValue, const std::string& text);

} // namespace BarcodesLib
