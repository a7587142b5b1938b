#include "barcodeslib/postal/AustralianPostGenerator.h"

#include "barcodeslib/Ascii.h"
#include "barcodeslib/ZintBridge.h"
#include "barcodeslib/postal/PostalCommon.h"

#include <algorithm>
#include <iterator>
#include <string_view>

namespace BarcodesLib
{

namespace
{

// The customer information of the C and N encoding tables (Australia Post Customer Barcoding Technical
// Specifications): digits, both letter cases, space and "#".
constexpr const char* CUSTOMER_SET = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz #";
constexpr const char* DIGITS = "0123456789";
constexpr std::size_t DPID_LENGTH = 8;

struct Format
{
    std::size_t length;
    bool numericCustomerInformation;
    char padding;
};

// Standard customer barcode (8 digits), customer barcodes 2 and 3 with customer information in the C table (5 and
// 10 characters) or the N table (8 and 15 digits), as zint 2.11 tells them apart by length.
constexpr Format FORMATS[] = {
    {8, false, ' '}, {13, false, ' '}, {16, true, '0'}, {18, false, ' '}, {23, true, '0'},
};
constexpr std::size_t MAX_LENGTH = 23;

const Format* formatOf(std::size_t length)
{
    for (const auto& format : FORMATS)
        if (format.length == length)
            return &format;
    return nullptr;
}

// Australia Post's nominal bar: 0.5 mm wide with gaps of 0.55 mm, 5 mm high with a tracker of 1.3 mm.
constexpr PostalBars BARS{0.5, 0.55};
constexpr double TRACKER_SHARE = 1.3 / 5.0;

} // namespace

AustralianPostGenerator::AustralianPostGenerator() : BarHeight(0.5, 5.0)
{
    setText("56439111ABA 9");
}

Size AustralianPostGenerator::size(ITextMeasurement*)
{
    return postalSize(make(), BARS, effectiveBarHeight());
}

void AustralianPostGenerator::draw(ICanvas* canvas, ITextMeasurement*, const Point& origin)
{
    drawPostal(canvas, make(), BARS, origin, fourStateRowHeights(effectiveBarHeight(), TRACKER_SHARE),
               widthAdjustment());
}

int AustralianPostGenerator::validate()
{
    const std::string data = text();
    if (firstInvalidPosition(data, CUSTOMER_SET) != std::string::npos)
        return IncorrectSymbols;
    if (data.size() < DPID_LENGTH)
        return NotEnoughData;
    if (!allAsciiDigits(std::string_view(data).substr(0, DPID_LENGTH)))
        return IncorrectSymbols;
    const Format* format = formatOf(data.size());
    if (!format)
        return data.size() < MAX_LENGTH ? NotEnoughData : TooMuchData;
    if (format->numericCustomerInformation && !allAsciiDigits(std::string_view(data).substr(DPID_LENGTH)))
        return IncorrectSymbols;
    return zintStatusToStatus(make().status);
}

std::string AustralianPostGenerator::fixedText()
{
    // Positions are those of the stored text: a foreign character in the identifier shifts what follows into it.
    const std::string stored = text();
    std::string data;
    for (std::size_t p = 0; p < stored.size(); ++p)
    {
        const char c = stored[p];
        const bool inCustomerSet = std::string_view(CUSTOMER_SET).find(c) != std::string_view::npos;
        if (p < DPID_LENGTH ? isAsciiDigit(c) : inCustomerSet)
            data += c;
    }
    if (data.size() < DPID_LENGTH)
        data.resize(DPID_LENGTH, '0');
    data.resize(std::min(data.size(), MAX_LENGTH));
    // The shortest format that holds the text; the text is at most as long as the last one.
    const Format* format = &FORMATS[std::size(FORMATS) - 1];
    for (const auto& candidate : FORMATS)
        if (candidate.length >= data.size())
        {
            format = &candidate;
            break;
        }
    data.resize(format->length, format->padding);
    if (format->numericCustomerInformation)
        for (std::size_t p = DPID_LENGTH; p < data.size(); ++p)
            if (!isAsciiDigit(data[p]))
                data[p] = '0';
    return data;
}

BarcodeData AustralianPostGenerator::make()
{
    return encodePostal(ZINT_AUSPOST, fixedText());
}

} // namespace BarcodesLib
