/*
 * Turns UPC-E text into bars and digits, and works out the UPC-A digits that six-digit data stands
 * for. One chain serves validation, repair and drawing: upceCheckDigit() expands six digits to
 * ten, puts the number system digit in front and takes the GS1 check digit of all eleven. The
 * number system is kept apart from the text, so fix() first lifts it out of a valid eight-digit
 * text and only then normalises the rest. size() and draw() share the helpers for heights and text
 * metrics, so a change there affects both.
 */
#include "barcodeslib/ean/UPCEGenerator.h"

#include "barcodeslib/Ascii.h"
#include "barcodeslib/ZintBridge.h"
#include "barcodeslib/ean/EanCommon.h"

#include <algorithm>
#include <zint.h>

namespace BarcodesLib
{

namespace
{

constexpr std::size_t DATA_DIGITS = 6;
// ISO/IEC 15420: 51 modules (guard, six digits, end guard of six modules).
constexpr int UPCE_MODULES = 51;

// Where the six UPC-E digits d1..d6 (indexes 0..5, 'z' a suppressed zero) go in the ten manufacturer and item
// digits, chosen by d6: GS1 General Specifications, zero-suppression rules of UPC-E.
struct Expansion
{
    char lastDigitFrom;
    char lastDigitTo;
    const char* pattern;
};

// The ranges cover '0' to '9' without overlap, so a digit selects exactly one row. For 123450 the
// last digit picks 015zzzz234: 1, 2 and 0, four zeros, then 3, 4 and 5, giving 1200000345.
constexpr Expansion UPCE_EXPANSIONS[] = {
    {'0', '2', "015zzzz234"},
    {'3', '3', "012zzzzz34"},
    {'4', '4', "0123zzzzz4"},
    {'5', '9', "01234zzzz5"},
};

} // namespace

bool isValidUpcE(const std::string& d)
{
    if (d.size() != DATA_DIGITS)
        return false;
    switch (d[5])
    {
    case '0':
    case '1':
    case '2':
        return true;
    case '3':
        // A third digit of 0 to 2 is refused so that a number has one short form: 122453 and
        // 120452 would both expand to 1220000045.
        return d[2] < '0' || d[2] > '2';
    case '4':
        // In the same way 123054 would double 123053, both being 1230000005.
        return d[3] != '0';
    default:
        return d[5] >= '5' && d[5] <= '9' && d[4] != '0';
    }
}

std::string expandUpcE(const std::string& digits)
{
    if (digits.size() != DATA_DIGITS)
        return {};
    const char last = digits[5];
    const char* pattern = UPCE_EXPANSIONS[3].pattern;
    for (const auto& expansion : UPCE_EXPANSIONS)
        if (last >= expansion.lastDigitFrom && last <= expansion.lastDigitTo)
            pattern = expansion.pattern;
    std::string result;
    for (const char* p = pattern; *p; ++p)
        result += *p == 'z' ? '0' : digits[*p - '0'];
    return result;
}

// With number system 0, 123456 expands to 1234500006, and the check digit of 01234500006 is 5.
char upceCheckDigit(int numberSystem, const std::string& digits)
{
    const char system = numberSystem != 0 ? '1' : '0';
    return gs1CheckDigit(system + expandUpcE(digits));
}

UPCEGenerator::UPCEGenerator() : BarHeight(0.33, 22.85)
{
    setDefaultTextSize(8.0);
    setText("0123456");
}

void UPCEGenerator::setNumberSystem(int index)
{
    m_numberSystem = std::clamp(index, 0, 1);
}

std::string UPCEGenerator::normalizedText(const std::string& text, bool appendCheckDigit) const
{
    const int system = m_numberSystem;
    return normalizeDigits(text, DATA_DIGITS, appendCheckDigit,
                           [system](const std::string& digits) { return upceCheckDigit(system, digits); });
}

// Nothing changes unless every test passes. 01234565 sets number system 0 and leaves 1234565,
// whose seven digits make a second call do nothing.
void UPCEGenerator::adoptNumberSystem()
{
    const std::string data = text();
    if (data.size() != 8 || !allAsciiDigits(data) || (data[0] != '0' && data[0] != '1'))
        return;
    const std::string body = data.substr(1, DATA_DIGITS);
    const int system = data[0] - '0';
    if (!isValidUpcE(body) || data[7] != upceCheckDigit(system, body))
        return;
    m_numberSystem = system;
    setText(data.substr(1));
}

void UPCEGenerator::fix()
{
    adoptNumberSystem();
    setText(normalizedText(text(), false));
}

int UPCEGenerator::validate()
{
    const std::string data = text();
    if (!allAsciiDigits(data))
        return IncorrectSymbols;
    if (data.size() < DATA_DIGITS)
        return NotEnoughData;
    if (data.size() > DATA_DIGITS + 1)
        return TooMuchData;
    // Comes before the check digit, which is computed from the expansion. The seventh digit is
    // optional, so six valid digits pass on their own.
    if (!isValidUpcE(data.substr(0, DATA_DIGITS)))
        return InvalidEncoding;
    if (data.size() == DATA_DIGITS + 1 && data[DATA_DIGITS] != upceCheckDigit(m_numberSystem, data.substr(0, 6)))
        return InvalidCheckDigit;
    return NoError;
}

BarcodeData UPCEGenerator::make()
{
    // zint takes the number system digit and the six digits, and appends the same check digit.
    const std::string body = normalizedText(text(), false).substr(0, DATA_DIGITS);
    return encodeUpcEan(BARCODE_UPCE, numberSystemDigit() + body);
}

double UPCEGenerator::guardBarHeight() const
{
    return effectiveBarHeight() + GUARD_EXTENSION;
}

TextMetrics UPCEGenerator::mainTextMetrics(ITextMeasurement* measurement)
{
    return digitMetrics(measurement, *this, "356789", 28 * xDimension());
}

Size UPCEGenerator::size(ITextMeasurement* measurement)
{
    const double x = xDimension();
    if (!textVisible())
        return {UPCE_MODULES * x, guardBarHeight()};
    // Guard bars and digits both reach below the data bars and share that band, so the deeper of
    // the two sets the height.
    const double height =
        effectiveBarHeight() + std::max(GUARD_EXTENSION, mainTextMetrics(measurement).height + DIGIT_GAP);
    return {(UPCE_MODULES + 2 * OUTSIDE_MODULES) * x, height};
}

void UPCEGenerator::draw(ICanvas* canvas, ITextMeasurement* measurement, const Point& origin)
{
    const BarcodeData data = make();
    if (data.bits.empty())
        return;
    const double x = xDimension();
    const double barHeight = effectiveBarHeight();
    const double guardHeight = guardBarHeight();
    const bool visible = textVisible();
    const double left = origin.x + (visible ? OUTSIDE_MODULES * x : 0);

    // Without text there are no digits to leave room for, so the data bars get the guard height
    // too.
    paintModuleRanges(canvas, data, UPCE_RANGES, left, origin.y, x, visible ? barHeight : guardHeight, guardHeight,
                      widthAdjustment());
    if (!visible)
        return;

    const TextMetrics digits = mainTextMetrics(measurement);
    const std::string family = textFontFamily();
    const std::string style = textFontStyle();
    const std::string s = fixedText();
    const double y = origin.y + barHeight + DIGIT_GAP;
    const FontSpec outsideFont = digits.toFontSpec(family, style, OUTSIDE_MODULES * x);
    // Starting 4 modules in, 41 modules end at module 45, where the six-module end guard begins.
    canvas->drawText(s.substr(0, 6), {left + 4 * x, y}, digits.toFontSpec(family, style, 41 * x), 1, 1);
    canvas->drawText(s.substr(6, 1), {left + UPCE_MODULES * x, y}, outsideFont, 1, 2);
    // fixedText() leaves this digit out, so it is drawn separately, in the left margin.
    canvas->drawText(std::string(1, numberSystemDigit()), {origin.x, y}, outsideFont, 1, 0);
}

} // namespace BarcodesLib
