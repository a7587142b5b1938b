#include "barcodeslib/ean/IsbnPriceAddon.h"

#include "barcodeslib/Ascii.h"
#include "barcodeslib/Types.h"

#include <array>
#include <cmath>

namespace BarcodesLib
{

namespace
{

struct PriceTypeRow
{
    const char* name;
    char leadDigit; // '\0': the add-on carries no currency digit
    double highestPrice;
};

// The currency digit that starts a book's five-digit add-on (the Bookland EAN-5 convention: 0 and 1 pound
// sterling, 3 Australian, 4 New Zealand, 5 US and 6 Canadian dollars) and the highest price each accepts. Four
// digits of cents hold 99.99; US prices up to 499.99 are accepted and those above 99.99 share the add-on 59999.
constexpr std::array<PriceTypeRow, 8> PRICE_TYPES = {{
    {"None", '\0', 0},
    {"USA", '5', 499.99},
    {"UK (0)", '0', 99.99},
    {"UK (1)", '1', 99.99},
    {"Australia", '3', 99.99},
    {"New Zealand", '4', 99.99}, // 5
    {"Canada", '6', 99.99},
    {"Custom", '\0', 0},
}};

// The add-on of a price that cannot be written, and of a US price above 99.99.
constexpr const char* NO_PRICE_ADDON = "90000";
constexpr const char* USA_HIGH_PRICE_ADDON = "59999";
constexpr long long MAXIMUM_CENTS = 9999;

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::size_t skipDigits(const std::string& text, std::size_t i)
{
    while (i < text.size() && isAsciiDigit(text[i]))
        ++i;
    return i;
}

const PriceTypeRow* priceTypeRow(int priceType)
{
    if (priceType < 0 || priceType >= static_cast<int>(PRICE_TYPES.size()))
        return nullptr;
    return &PRICE_TYPES[priceType];
}

std::string customAddon(const std::string& price)
{
    std::string digits = keepOnly(price, "0123456789");
    const std::size_t length = digits.size() < 3 ? 2 : 5;
    digits.resize(length, '0');
    return digits;
}

} // namespace

const std::vector<std::string>& isbnPriceTypes()
{
    static const std::vector<std::string> names = [] {
        std::vector<std::string> result;
        for (const auto& row : PRICE_TYPES)
            result.emplace_back(row.name);
        return result;
    }();
    return names;
}

std::optional<double> parsePrice(const std::string& price)
{
    std::size_t begin = 0;
    while (begin < price.size() && isSpace(price[begin]))
        ++begin;
    std::size_t i = begin;
    if (i < price.size() && (price[i] == '+' || price[i] == '-'))
        ++i;
    const std::size_t integerEnd = skipDigits(price, i);
    std::size_t end = integerEnd;
    bool hasDigits = integerEnd > i;
    if (end < price.size() && price[end] == '.')
    {
        const std::size_t fractionEnd = skipDigits(price, end + 1);
        hasDigits = hasDigits || fractionEnd > end + 1;
        end = fractionEnd;
    }
    if (!hasDigits)
        return std::nullopt;
    if (end < price.size() && (price[end] == 'e' || price[end] == 'E'))
    {
        std::size_t exponent = end + 1;
        if (exponent < price.size() && (price[exponent] == '+' || price[exponent] == '-'))
            ++exponent;
        const std::size_t exponentEnd = skipDigits(price, exponent);
        if (exponentEnd > exponent)
            end = exponentEnd;
    }
    const std::optional<double> value = parseDouble(std::string_view(price).substr(begin, end - begin));
    if (!value || !std::isfinite(*value))
        return std::nullopt;
    return value;
}

std::string composePriceAddon(const std::string& price, int priceType)
{
    const PriceTypeRow* row = priceTypeRow(priceType);
    if (!row || priceType == PriceTypeNone)
        return {};
    const std::string text = price.empty() ? "0" : price;
    if (priceType == PriceTypeCustom)
        return customAddon(text);
    const std::optional<double> value = parsePrice(text);
    if (!value || *value < 0 || *value > row->highestPrice)
        return NO_PRICE_ADDON;
    const long long cents = static_cast<long long>(*value * 100 + 0.5);
    // Five digits leave four for the cents behind the currency digit. A USA price that needs more (100.00 and
    // above, also 99.995 rounded up) is written as 59999, the convention for a US price above 99.99; writing
    // its cents instead would make a text whose first digit names another currency.
    if (cents > MAXIMUM_CENTS)
        return priceType == PriceTypeUsa ? USA_HIGH_PRICE_ADDON : NO_PRICE_ADDON;
    std::string digits = std::to_string(cents);
    if (digits.size() < 4)
        digits.insert(0, 4 - digits.size(), '0');
    return row->leadDigit + digits;
}

std::optional<PriceAddon> readPriceAddon(const std::string& addon, int currentType)
{
    if (addon.empty())
        return PriceAddon{"", PriceTypeNone};
    if (addon.find('.') != std::string::npos)
    {
        if (parsePrice(addon).value_or(0) == 0)
            return std::nullopt;
        return PriceAddon{addon, currentType};
    }
    if (addon.size() != 5 || !allAsciiDigits(addon))
        return std::nullopt;
    for (std::size_t type = 0; type < PRICE_TYPES.size(); ++type)
    {
        if (PRICE_TYPES[type].leadDigit != addon[0])
            continue;
        std::string price = addon.substr(1, 2) + "." + addon.substr(3, 2);
        if (price[0] == '0')
            price.erase(0, 1);
        return PriceAddon{price, static_cast<int>(type)};
    }
    return PriceAddon{addon, PriceTypeCustom};
}

int checkPrice(const std::string& price, int priceType)
{
    const PriceTypeRow* row = priceTypeRow(priceType);
    if (!row || priceType == PriceTypeNone)
        return NoError;
    if (priceType == PriceTypeCustom)
    {
        const bool valid = allAsciiDigits(price) && (price.size() == 2 || price.size() == 5);
        return valid ? NoError : PriceIsInvalid;
    }
    const std::optional<double> value = parsePrice(price);
    if (!value || *value < 0)
        return PriceIsInvalid;
    if (*value > row->highestPrice)
        return PriceIsTooHigh;
    return NoError;
}

} // namespace BarcodesLib
