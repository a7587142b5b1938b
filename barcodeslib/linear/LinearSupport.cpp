/*
 * Passes linear encoding requests on to the zint bridge and supplies the ratio and width
 * arithmetic for symbols with two element widths. The functions share no state: a generator builds
 * its ratio list once, looks a ratio up by index and turns it into a wide element width for
 * measuring and painting.
 */
#include "barcodeslib/linear/LinearSupport.h"

#include "barcodeslib/ZintBridge.h"

#include <zint.h>

namespace BarcodesLib
{

BarcodeData encodeLinear(const LinearZintOptions& options, const std::string& data)
{
    ZintOptions zint;
    zint.symbology = options.symbology;
    zint.inputMode = options.inputMode;
    zint.outputOptions = options.outputOptions;
    zint.option2 = options.option2;
    // Comes after the assignment of option2 on purpose: with setOptions false, a value the caller
    // put in option2 is discarded.
    if (!options.setOptions)
        zint.option1 = zint.option2 = zint.option3 = std::nullopt;
    return encodeSymbol(zint, data);
}

BarcodeData rowFromPattern(const char* modules, int status, int zintCode)
{
    BarcodeData data;
    data.status = status;
    data.zintCode = zintCode;
    data.rows = 1;
    data.bits.emplace_back();
    for (const char* p = modules; *p; ++p)
        data.bits[0].push_back(*p == '1');
    data.width = static_cast<int>(data.bits[0].size());
    return data;
}

std::vector<double> ratioValues(const std::vector<RatioRange>& ranges)
{
    std::vector<double> values;
    for (const auto& range : ranges)
        for (int k = 0; k < range.count; ++k)
            values.push_back((range.startHundredths + k * range.stepHundredths) / 100.0);
    return values;
}

std::string ratioListText(const std::vector<double>& values)
{
    std::string text;
    for (double value : values)
    {
        // The added half rounds to the nearest hundredth. Without it 2.30, whose product in binary
        // is just under 230, would be cut to 229 and listed as 2.29.
        const long hundredths = static_cast<long>(value * 100 + 0.5);
        if (!text.empty())
            text += ',';
        text += std::to_string(hundredths / 100);
        text += '.';
        text += static_cast<char>('0' + (hundredths / 10) % 10);
        text += static_cast<char>('0' + hundredths % 10);
    }
    return text;
}

double ratioAt(const std::vector<double>& values, int index, int fallback)
{
    if (index >= 0 && index < static_cast<int>(values.size()))
        return values[index];
    if (fallback >= 0 && fallback < static_cast<int>(values.size()))
        return values[fallback];
    return 1.0;
}

double twoWidthRowWidth(const std::vector<bool>& row, int skip, double narrowWidth, double wideWidth)
{
    // zint 2.11 ends a Codabar row with the light intercharacter gap of its last character, which belongs to no
    // element of the symbol.
    int n = static_cast<int>(row.size());
    while (n > 0 && !row[n - 1])
        --n;
    double width = 0;
    int i = 0;
    // An element is wide when skip + 1 equal modules follow one another; the bound keeps row[i +
    // skip] inside the trimmed row. With skip 2, narrow 1.02 and wide 2.55, the row 111010 is
    // trimmed to five modules: one wide element, then two modules left over as narrow, 4.59 mm in
    // all.
    while (i < n - skip)
    {
        bool wide = true;
        for (int k = 1; k <= skip; ++k)
            wide = wide && row[i + k] == row[i];
        width += wide ? wideWidth : narrowWidth;
        i += wide ? skip + 1 : 1;
    }
    // Modules after the last whole element (the closing narrow space and bar) count narrow.
    width += (n - i > 0 ? n - i : 0) * narrowWidth;
    return width;
}

} // namespace BarcodesLib
