/*
 * Checks, repairs, joins and splits GS1 data, with the format parts of each AI deciding lengths
 * and permitted characters. Checking and repairing walk the parts in order with one position that
 * runs on from part to part. Building a string repairs each item's data on the way out and ignores
 * the stored error, while parsing cuts the text at lengths derived from the parts and throws on
 * data that fails the check instead of repairing it.
 */
#include "barcodeslib/gs1/ElementString.h"

#include "barcodeslib/Ascii.h"
#include "barcodeslib/Types.h"
#include "barcodeslib/ZintBridge.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>

namespace BarcodesLib
{

namespace
{

// The character sets of AI data, indexed by AiFormatPart::kind: digits, GS1 character set 39 and GS1 character
// set 82 (GS1 General Specifications, figures 7.11-1 and 7.11-2). Each starts with '0', the fill character of
// normalisation.
constexpr const char* ALPHABETS[] = {
    "0123456789",
    "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ#-/",
    "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz!\"%&'()*+,-./:;<=>?_",
};

// Returns null for a kind without a set, which checkParts reports as InvalidPattern and
// normaliseItemData answers by returning the data unchanged.
const char* alphabetOf(int kind)
{
    if (kind < 0 || kind >= static_cast<int>(std::size(ALPHABETS)))
        return nullptr;
    return ALPHABETS[kind];
}

struct PartCheck
{
    int error = NoError;
    // The part in which the check failed (the last part for surplus characters).
    std::size_t part = 0;
};

// Stops at the first failing part and tests it in a fixed order: set, length, characters, check
// digit. A part is greedy, so one of 1 to 20 characters takes 20 of 25 and leaves 5 to the next
// part, or to TooMuchData if it is the last.
PartCheck checkParts(const std::string& data, const std::vector<AiFormatPart>& parts)
{
    std::size_t pos = 0;
    for (std::size_t i = 0; i < parts.size(); ++i)
    {
        const AiFormatPart& part = parts[i];
        const char* alphabet = alphabetOf(part.kind);
        if (!alphabet)
            return {InvalidPattern, i};
        if (part.minLength < 0 || part.maxLength < part.minLength || pos + part.minLength > data.size())
            return {NotEnoughData, i};
        const std::size_t end = std::min(data.size(), pos + static_cast<std::size_t>(part.maxLength));
        for (std::size_t j = pos; j < end; ++j)
            if (!containsChar(alphabet, data[j]))
                return {IncorrectSymbols, i};
        // The last character taken is the check digit over those before it: in a full 14-digit
        // part, digit 14 is compared with the one computed from digits 1 to 13. A part that took
        // nothing is not tested.
        if (part.checkDigit && end > pos && gs1CheckDigit(data.substr(pos, end - 1 - pos)) != data[end - 1])
            return {InvalidCheckDigit, i};
        pos = end;
    }
    if (pos < data.size())
        return {TooMuchData, parts.empty() ? 0 : parts.size() - 1};
    return {};
}

// Dropped characters move pos but not the piece's length, and reading stops once maxLength is
// reached, so the next part begins right there.
std::string normalisePart(const std::string& data, std::size_t& pos, const AiFormatPart& part, const char* alphabet)
{
    std::string piece;
    for (; pos < data.size() && static_cast<int>(piece.size()) < part.maxLength; ++pos)
    {
        const char c = data[pos];
        if (containsChar(alphabet, c))
            piece += c;
        else if (containsChar(alphabet, asciiToUpper(c)))
            piece += asciiToUpper(c);
    }
    // One place is held back for the check digit: with both lengths 14, the piece 12345 gets eight
    // zeros to reach 13 characters, and the computed digit makes it 14.
    const int filled = part.checkDigit ? part.minLength - 1 : part.minLength;
    if (static_cast<int>(piece.size()) < filled)
        piece.insert(0, filled - piece.size(), alphabet[0]);
    if (part.checkDigit)
    {
        // A full piece already carries a check digit in its last place, so that is dropped and
        // recomputed; a shorter piece is taken to lack one and only gets it appended. The empty
        // test keeps pop_back() off an empty string when maxLength is 0.
        if (!piece.empty() && static_cast<int>(piece.size()) == part.maxLength)
            piece.pop_back();
        piece += gs1CheckDigit(piece);
    }
    return piece;
}

[[noreturn]] void fail(const std::string& message)
{
    throw std::runtime_error(message);
}

// The AI at the front of `text` (from `pos`); no AI of the table is a prefix of another, so at most one matches.
const ApplicationIdentifierDefinition* aiAt(const std::string& text, std::size_t pos)
{
    const std::size_t rest = text.size() - pos;
    for (const auto& row : applicationIdentifierTable)
        if (row.ai.size() <= rest && text.compare(pos, row.ai.size(), row.ai) == 0)
            return &row;
    return nullptr;
}

// How many characters of the `after` remaining ones belong to an AI. Fixed parts add up (8006 is 14 + 2 + 2
// digits); a variable part, which the GS1 formats allow only last, takes the rest of the text, as nothing marks
// where it ends. Returns false when the text cannot hold the AI's data.
bool dataLength(const std::vector<AiFormatPart>& parts, std::size_t after, std::size_t& length)
{
    std::size_t minTotal = 0;
    std::size_t maxTotal = 0;
    bool fixed = true;
    for (const auto& part : parts)
    {
        minTotal += static_cast<std::size_t>(std::max(part.minLength, 0));
        maxTotal += static_cast<std::size_t>(std::max(part.maxLength, 0));
        fixed = fixed && part.minLength == part.maxLength;
    }
    // Text beyond maxTotal is fine after fixed parts, as it is left for the next AI, but a
    // variable part would have to swallow it: with at most 20 characters allowed and 21 left, the
    // split is refused.
    if (parts.empty() || after < minTotal || (!fixed && after > maxTotal))
        return false;
    length = fixed ? maxTotal : after;
    return true;
}

} // namespace

ApplicationIdentifierDefinition findApplicationIdentifier(const std::string& ai)
{
    if (ai.empty())
        return {};
    for (const auto& row : applicationIdentifierTable)
        if (row.ai == ai)
            return row;
    return {};
}

int validateItemData(const std::string& data, const std::vector<AiFormatPart>& parts)
{
    return checkParts(data, parts).error;
}

int gs1ItemError(const std::string& ai, const std::string& data)
{
    if (ai.empty() && data.empty())
        return NoError;
    // The AI is tested before the data, so an unknown AI with empty data gives UnsupportedAppId.
    const ApplicationIdentifierDefinition definition = findApplicationIdentifier(ai);
    if (definition.parts.empty())
        return UnsupportedAppId;
    if (data.empty())
        return NotEnoughData;
    return validateItemData(data, definition.parts);
}

std::string normaliseItemData(const std::string& data, const std::vector<AiFormatPart>& parts)
{
    std::string result;
    std::size_t pos = 0;
    for (const auto& part : parts)
    {
        const char* alphabet = alphabetOf(part.kind);
        if (!alphabet)
            return data;
        result += normalisePart(data, pos, part, alphabet);
    }
    return parts.empty() ? data : result;
}

std::string buildElementString(const std::vector<GS1Item>& items, const std::string& open, const std::string& close)
{
    std::string text;
    for (const auto& item : items)
    {
        if (item.appid.empty() || item.data.empty())
            continue;
        const ApplicationIdentifierDefinition definition = findApplicationIdentifier(item.appid);
        if (definition.parts.empty())
            continue;
        const std::string data = normaliseItemData(item.data, definition.parts);
        if (data.empty())
            continue;
        text += open + item.appid + close + data;
    }
    return text;
}

std::vector<GS1Item> parseElementString(const std::string& text)
{
    if (text.empty())
        fail("Empty data");
    if (text.front() == '(' || text.front() == '[' || text.front() == '{')
        return {};

    std::vector<GS1Item> items;
    std::size_t sum = 0;
    while (sum < text.size())
    {
        const ApplicationIdentifierDefinition* definition = aiAt(text, sum);
        if (!definition)
            fail("Unknown AppID");
        // For 0198898765432106 the AI 01 leaves 16 - 0 - 2 = 14 characters, all of them its data,
        // so sum ends at 16 and the loop stops.
        const std::size_t after = text.size() - sum - definition->ai.size();
        std::size_t length = 0;
        if (!dataLength(definition->parts, after, length))
            fail("Variable length appid, can't parse it");

        GS1Item item;
        item.appid = definition->ai;
        item.data = text.substr(sum + definition->ai.size(), length);
        const PartCheck check = checkParts(item.data, definition->parts);
        if (check.error != NoError)
            fail("Appid: " + item.appid + ", item.data = " + item.data + ", alphabet: " +
                 std::to_string(definition->parts[check.part].kind) + ", valres " + std::to_string(check.error));
        sum += definition->ai.size() + length;
        items.push_back(item);
    }
    return items;
}

} // namespace BarcodesLib
