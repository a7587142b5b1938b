// GS1 items and element strings: AI lookup, item checks, normalisation, the printed form and the parser.
#pragma once

#include "barcodeslib/Records.h"
#include "barcodeslib/gs1/ApplicationIdentifierTable.h"

#include <string>
#include <vector>

namespace BarcodesLib
{

/// The row of `ai` (compared byte for byte), or an empty definition (no parts) for an empty or unknown AI.
ApplicationIdentifierDefinition findApplicationIdentifier(const std::string& ai);

/// Checks `data` against the parts in order; each part takes as many characters as it may. Returns an ErrorCode:
/// 1 too short, 4 a character outside the part's set, 2 a wrong check digit, 3 characters left over.
int validateItemData(const std::string& data, const std::vector<AiFormatPart>& parts);

/// The item check: 0 for an empty row, 11 for an unknown AI, 1 for empty data, else validateItemData.
int gs1ItemError(const std::string& ai, const std::string& data);

/// The data repaired to the parts: foreign characters dropped (letters lifted to upper case where that helps),
/// numeric parts filled with leading zeros, surplus cut, check digits computed. No parts: the data unchanged.
std::string normaliseItemData(const std::string& data, const std::vector<AiFormatPart>& parts);

/// The usable items (known AI, data not empty) as `open` AI `close` normalised data, in order. Items whose data
/// normalises to nothing are left out too, since an empty field cannot be encoded.
std::string buildElementString(const std::vector<GS1Item>& items, const std::string& open, const std::string& close);

/// Splits an element string without brackets, such as 0198898765432106, into items with error 0. A text that
/// starts with "(", "[" or "{" gives an empty list. Throws std::runtime_error with "Empty data", "Unknown AppID",
/// "Variable length appid, can't parse it" or "Appid: <ai>, item.data = <data>, alphabet: <kind>, valres <code>".
std::vector<GS1Item> parseElementString(const std::string& text);

} // namespace BarcodesLib
