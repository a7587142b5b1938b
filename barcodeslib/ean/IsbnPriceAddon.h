// The five-digit price add-on of books: built from a price and a currency, read back, and checked.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace BarcodesLib
{

/// Indexes into isbnPriceTypes().
enum IsbnPriceType : int
{
    PriceTypeNone = 0,
    PriceTypeUsa = 1,
    PriceTypeCustom = 7,
};

/// "None", "USA", "UK (0)", "UK (1)", "Australia", "New Zealand", "Canada", "Custom".
const std::vector<std::string>& isbnPriceTypes();

/// A price and its type, as read from an add-on.
struct PriceAddon
{
    std::string price;
    int priceType = PriceTypeNone;
    bool operator==(const PriceAddon& o) const { return price == o.price && priceType == o.priceType; }
};

/// Reads a decimal number from the start of `price` ('.' as separator whatever the locale; leading white space,
/// sign and exponent accepted, anything after the number ignored). Empty when the text does not begin with a
/// finite number.
std::optional<double> parsePrice(const std::string& price);

/// The add-on for `price` in type `priceType`: "" for None, the price's own digits (2 or 5) for Custom, else
/// the currency digit and the price in cents; "90000" for a price that cannot be written, and "59999" for a USA
/// price of 100.00 or more. Every result reads back as its own currency.
std::string composePriceAddon(const std::string& price, int priceType);

/// Price and type from an add-on text; `currentType` is kept for a price written with a decimal point. Empty
/// when the text is no price add-on.
std::optional<PriceAddon> readPriceAddon(const std::string& addon, int currentType);

/// NoError, PriceIsInvalid or PriceIsTooHigh for `price` in type `priceType`.
int checkPrice(const std::string& price, int priceType);

} // namespace BarcodesLib
