// Number texts of the vector writers.
#pragma once

#include <QString>

namespace Rendering
{

/// Fixed-point with five decimals; a whole number loses its ".00000" (12 -> "12", 0.8 -> "0.80000").
QString formatNumber(double value);

} // namespace Rendering
