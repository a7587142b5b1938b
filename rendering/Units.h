// Length conversions between the layout's millimetres and the drawing commands' points (1/72 inch).
#pragma once

namespace Rendering
{

/// Multiplies first, then divides, so that round trips of typical lengths stay exact to the last digit.
constexpr double mmToPt(double mm)
{
    return mm * 72.0 / 25.4;
}

constexpr double ptToMm(double pt)
{
    return pt * 25.4 / 72.0;
}

} // namespace Rendering
