// Strict UTF-8 decoding and encoding.
#pragma once

#include <string>

namespace BarcodesLib
{

/// Decodes UTF-8 into code points; throws std::range_error("bad conversion") on malformed input
/// (bad lead or continuation bytes, overlong forms, surrogates, values above U+10FFFF, truncated sequences).
std::u32string decodeUtf8(const std::string& text);

/// Encodes code points as UTF-8; throws std::range_error("bad conversion") for a surrogate or a value above U+10FFFF.
std::string encodeUtf8(const std::u32string& text);

} // namespace BarcodesLib
