/*
 * Turns the stored text into 14 digits with a GS1 check digit, encodes them through zint and draws
 * the result with quiet zones and bearer bars. barArea computes the outer rectangle from the
 * ratio, bar height and border alone; size and draw both use it, so the measured and drawn extents
 * agree. draw takes only the module row from zint and lays out everything around it itself.
 */
#include "barcodeslib/linear/ITF14Generator.h"

#include "barcodeslib/Ascii.h"
#include "barcodeslib/ModulePainter.h"
#include "barcodeslib/ZintBridge.h"
#include "barcodeslib/linear/LinearSupport.h"

#include <algorithm>
#include <array>
#include <zint.h>

namespace BarcodesLib
{

namespace
{

constexpr double X_DIMENSION = 1.02;
constexpr double DEFAULT_BAR_HEIGHT = 32.0;
constexpr double QUIET_ZONE = 10.16;
// An index into the ratio list, not a ratio: entry 5 is 2.25 + 5 x 0.05 = 2.50.
constexpr int DEFAULT_RATIO = 5;
constexpr int BORDER_NONE = 0;
// Index 1 lies between these two and gets the horizontal bars without the sides, hence the
// separate tests against BORDER_NONE and BORDER_BOX.
constexpr int BORDER_BOX = 2;
// 14 digits in 7 pairs of 2 wide and 3 narrow bars and spaces each, plus the start (4 narrow) and stop (wide,
// narrow, narrow) patterns of ISO/IEC 16390: 29 wide and 48 narrow elements.
constexpr int WIDE_ELEMENTS = 29;
constexpr int NARROW_ELEMENTS = 48;

// Separators of the text formats "No Separators,Spaces,Dashes".
constexpr std::array<const char*, 3> SEPARATORS = {"", " ", "-"};
// Positions in the growing text where a separator goes, grouping the digits 1, 2, 5, 5, 1.
constexpr std::array<std::size_t, 4> SEPARATOR_POSITIONS = {1, 4, 10, 16};

} // namespace

ITF14Generator::ITF14Generator() : BarHeight(X_DIMENSION, DEFAULT_BAR_HEIGHT), m_ratios(ratioValues({{225, 5, 16}}))
{
    setText("12345678901231");
    setDefaultTextSize(28.0);
}

void ITF14Generator::setBorderType(int index)
{
    m_borderType = std::clamp(index, 0, 2);
}

void ITF14Generator::setBorderWidth(double width)
{
    m_borderWidth = std::clamp(width, 0.01, 10.0);
}

void ITF14Generator::setTextFormat(int index)
{
    m_textFormat = std::clamp(index, 0, 2);
}

std::string ITF14Generator::ratioList()
{
    return ratioListText(m_ratios);
}

std::string ITF14Generator::fixedText()
{
    std::string digits = keepOnly(text(), "0123456789");
    // Pads on the right as well as cuts: "123" becomes "1230000000000" and then gets check digit
    // 6. A stored 14th digit is dropped here and computed anew.
    digits.resize(13, '0');
    return digits + gs1CheckDigit(digits);
}

std::string ITF14Generator::humanReadableText()
{
    std::string grouped = fixedText();
    const int format = (m_textFormat >= 0 && m_textFormat < 3) ? m_textFormat : 0;
    if (format == 0)
        return grouped;
    // The positions must ascend, because each one counts the separators already inserted: with
    // dashes, "12345678901231" becomes "1-23-45678-90123-1".
    for (std::size_t position : SEPARATOR_POSITIONS)
        grouped.insert(position, SEPARATORS[format]);
    return grouped;
}

BarcodeData ITF14Generator::make()
{
    LinearZintOptions options;
    options.symbology = BARCODE_ITF14;
    options.outputOptions = BARCODE_BOX;
    // zint computes the check digit itself, the same GS1 digit fixedText shows.
    return encodeLinear(options, fixedText().substr(0, 13));
}

int ITF14Generator::validate()
{
    const std::string stored = text();
    if (!allAsciiDigits(stored))
        return IncorrectSymbols;
    if (stored.size() > 14)
        return TooMuchData;
    if (stored.size() < 13)
        return NotEnoughData;
    // A text of 13 digits has no check digit to compare and passes. The comparison needs the
    // stored text, since fixedText would already have replaced a wrong digit.
    if (stored.size() == 14 && stored[13] != gs1CheckDigit(stored.substr(0, 13)))
        return InvalidCheckDigit;
    return zintStatusToStatus(make().status);
}

Size ITF14Generator::barArea()
{
    const double ratio = ratioAt(m_ratios, m_ratio, DEFAULT_RATIO);
    // At ratio 2.5 this is 20.32 + 1.02 x (29 x 2.5 + 48) = 143.23 mm, before any side bars.
    double width = 2 * QUIET_ZONE + X_DIMENSION * (WIDE_ELEMENTS * ratio + NARROW_ELEMENTS);
    double height = effectiveBarHeight();
    if (m_borderType == BORDER_BOX)
        width += 2 * m_borderWidth;
    if (m_borderType != BORDER_NONE)
        height += 2 * m_borderWidth;
    return {width, height};
}

Size ITF14Generator::size(ITextMeasurement* measurement)
{
    return simpleTextSize(barArea(), measurement);
}

void ITF14Generator::draw(ICanvas* canvas, ITextMeasurement* measurement, const Point& origin)
{
    const BarcodeData data = make();
    if (data.rows == 0)
        return;
    const Size area = barArea();
    Point at = drawSimpleText(canvas, area, measurement, origin);
    const double height = effectiveBarHeight();
    const double b = m_borderWidth;
    const double adjustment = widthAdjustment();
    if (m_borderType != BORDER_NONE)
    {
        canvas->drawRect(1, at.x, at.y, area.width, b, adjustment);
        // From here at.y is the top of the code bars, so the lower bearer bar goes at at.y +
        // height and the side bars span just the height between the two.
        at.y += b;
        canvas->drawRect(1, at.x, at.y + height, area.width, b, adjustment);
    }
    if (m_borderType == BORDER_BOX)
    {
        canvas->drawRect(1, at.x, at.y, b, height, adjustment);
        canvas->drawRect(1, at.x + area.width - b, at.y, b, height, adjustment);
        // Moves only after both side bars are placed, as the right one is measured from the outer
        // left edge. In a box with 4.8 mm bars the code then starts 14.96 mm in.
        at.x += b;
    }
    at.x += QUIET_ZONE;
    const double wide = X_DIMENSION * ratioAt(m_ratios, m_ratio, DEFAULT_RATIO);
    // zint writes a narrow element as one module and a wide one as three.
    ModulePainter(canvas, X_DIMENSION, wide)
        .paintTwoWidthRow(data.bits[0], 0, data.width, 2, at.x, at.y, height, widthAdjustment());
}

} // namespace BarcodesLib
