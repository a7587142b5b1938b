#include "barcodeslib/linear/Code128Generator.h"

#include "barcodeslib/ModulePainter.h"
#include "barcodeslib/ZintBridge.h"
#include "barcodeslib/linear/Code128Encoder.h"
#include "barcodeslib/linear/LinearSupport.h"

#include <array>
#include <zint.h>

namespace BarcodesLib
{

namespace
{

constexpr double X_DIMENSION = 0.254;
constexpr double DEFAULT_BAR_HEIGHT = 8.0;
constexpr std::size_t MAX_BYTES = 80;

struct CodeSet
{
    int storedValue; // what the generator keeps in its field
    int startValue;  // start character of ISO/IEC 15417; Auto uses B for the empty text
    int firstByte;   // allowed bytes firstByte..lastByte
    int lastByte;
    bool digitsOnly;
};

// Index order of "Auto,A,B,C". Allowed bytes per ISO/IEC 15417 Tables 1 and 2: A has the control codes and no
// lower case, B and Auto the printable characters and DEL, C digits only.
constexpr std::array<CodeSet, 4> CODE_SETS = {{
    {108, CODE128_START_B, 32, 127, false}, // Auto
    {106, CODE128_START_A, 0, 95, false},   // A
    {100, CODE128_START_B, 32, 127, false}, // B
    {99, CODE128_START_C, '0', '9', true},  // C
}};
constexpr int AUTO = 0;
constexpr int SET_C = 3;

int indexOfStoredValue(int storedValue)
{
    for (std::size_t i = 0; i < CODE_SETS.size(); ++i)
        if (CODE_SETS[i].storedValue == storedValue)
            return static_cast<int>(i);
    return AUTO;
}

bool allowed(const CodeSet& set, char c)
{
    const int byte = static_cast<unsigned char>(c);
    return byte >= set.firstByte && byte <= set.lastByte;
}

BarcodeData encodeAuto(const std::string& data)
{
    LinearZintOptions options;
    options.symbology = BARCODE_CODE128;
    return encodeLinear(options, data);
}

// zint limits a Code 128 symbol to 60 symbol characters, which 80 bytes can exceed (digits in set C count half,
// shifts and set changes count too). The longest leading part that still encodes; every part tried that failed
// was longer, so the result always encodes.
std::string longestEncodablePrefix(const std::string& text)
{
    if (text.empty() || encodeAuto(text).status == 0)
        return text;
    std::size_t good = 0;
    std::size_t bad = text.size();
    while (bad - good > 1)
    {
        const std::size_t middle = good + (bad - good) / 2;
        if (encodeAuto(text.substr(0, middle)).status == 0)
            good = middle;
        else
            bad = middle;
    }
    return text.substr(0, good);
}

} // namespace

Code128Generator::Code128Generator()
    : BarHeight(X_DIMENSION, DEFAULT_BAR_HEIGHT), m_codeSet(CODE_SETS[AUTO].storedValue)
{
    setText("1234567890");
    setDefaultTextSize(7.0);
}

int Code128Generator::codeSet()
{
    return indexOfStoredValue(m_codeSet);
}

void Code128Generator::setCodeSet(int index)
{
    if (index < 0 || index >= static_cast<int>(CODE_SETS.size()))
        index = AUTO;
    m_codeSet = CODE_SETS[index].storedValue;
}

std::string Code128Generator::fixedText()
{
    const int index = codeSet();
    const CodeSet& set = CODE_SETS[index];
    std::string fixed;
    for (char c : text())
        if (allowed(set, c))
            fixed += c;
    if (set.digitsOnly && fixed.size() % 2 != 0)
        fixed.pop_back();
    if (fixed.size() > MAX_BYTES)
        fixed.resize(MAX_BYTES);
    if (index == AUTO)
        fixed = longestEncodablePrefix(fixed);
    return fixed;
}

int Code128Generator::validate()
{
    const int index = codeSet();
    const CodeSet& set = CODE_SETS[index];
    const std::string stored = text();
    for (char c : stored)
        if (!allowed(set, c))
            return IncorrectSymbols;
    if (stored.size() > MAX_BYTES)
        return TooMuchData;
    if (index == SET_C && stored.size() % 2 != 0)
        return InvalidDataFormat;
    if (stored.empty() || index != AUTO)
        return NoError;
    // The stored text itself, not the fixed text, which is already cut to what zint accepts.
    return zintStatusToStatus(encodeAuto(stored).status);
}

BarcodeData Code128Generator::make()
{
    const int index = codeSet();
    const std::string fixed = fixedText();
    if (index == AUTO && !fixed.empty())
        return encodeAuto(fixed);
    return encodeCode128Forced(CODE_SETS[index].startValue, fixed);
}

Size Code128Generator::size(ITextMeasurement* measurement)
{
    const BarcodeData data = make();
    return simpleTextWithMarksSize({data.width * X_DIMENSION, effectiveBarHeight()}, measurement,
                                   lightMarginIndicator());
}

void Code128Generator::draw(ICanvas* canvas, ITextMeasurement* measurement, const Point& origin)
{
    const BarcodeData data = make();
    const double height = effectiveBarHeight();
    const Point bars = drawSimpleTextWithMarks(canvas, {data.width * X_DIMENSION, height}, measurement, origin,
                                               lightMarginIndicator());
    ModulePainter(canvas, X_DIMENSION).paintBitRows(data.bits, bars.x, bars.y, {height}, widthAdjustment());
}

} // namespace BarcodesLib
