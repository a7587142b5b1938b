/*
 * Holds the parts of the shared capability classes that do more than store a value: clamping
 * lengths, and repairing or checking add-on digits.
 */
#include "barcodeslib/Mixins.h"

#include "barcodeslib/Ascii.h"

#include <algorithm>

namespace BarcodesLib
{

void Generator1D::setWidthAdjustment(double value)
{
    m_widthAdjustment = std::clamp(value, -1.0, 1.0);
}

BarHeight::BarHeight(double xDimension, double defaultBarHeight)
    : m_xDimension(xDimension), m_defaultBarHeight(defaultBarHeight), m_barHeight(defaultBarHeight)
{
}

void BarHeight::setBarHeight(double height)
{
    // Leaves the automatic flag alone, so the new height reaches effectiveBarHeight() only once
    // automatic height is off.
    m_barHeight = std::clamp(height, 1.0, 100.0);
}

std::string EanAddonText::fixedAddonText()
{
    // Filtering comes before counting: "12-34" becomes "1234" and is padded to "12340", while
    // checkAddonText() rejects the same input as IncorrectSymbols.
    std::string digits = keepOnly(m_addonText, "0123456789");
    switch (digits.size())
    {
    case 0:
    case 2:
    case 5:
        return digits;
    case 1:
        return digits + "0";
    case 3:
        return digits + "00";
    case 4:
        return digits + "0";
    default:
        return digits.substr(0, 5);
    }
}

int EanAddonText::checkAddonText() const
{
    if (!allAsciiDigits(m_addonText))
        return IncorrectSymbols;
    switch (m_addonText.size())
    {
    case 0:
    case 2:
    case 5:
        return NoError;
    case 1:
    case 3:
    case 4:
        return NotEnoughData;
    default:
        return TooMuchData;
    }
}

} // namespace BarcodesLib
