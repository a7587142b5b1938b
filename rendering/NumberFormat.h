// Number texts of the vector writers.
#pragma once

#include <QByteArray>
#include <QString>

namespace Rendering
{

/// Room that writeFixed5 and writeNumber may need: a sign, the 309 integer digits of the largest double, the point
/// and five decimals.
constexpr int FIXED5_MAX_LENGTH = 320;

/// Writes the text of QString::number(value, 'f', 5) and returns the end; `out` must have room for
/// FIXED5_MAX_LENGTH characters. Exact binary ties round half away from zero (0.015625 -> "0.01563"), negative
/// zero gives "0.00000" but a tiny negative value "-0.00000", and large values keep all their integer digits. As Qt
/// does, NaN gives "nan" and the infinities "inf" and "-inf". Thread-safe, no allocation.
char* writeFixed5(char* out, double value);

/// Appends the text of writeFixed5.
void appendFixed5(QByteArray& out, double value);

/// Writes the text of formatNumber (at most FIXED5_MAX_LENGTH characters) and returns the end.
char* writeNumber(char* out, double value);

/// Fixed-point with five decimals; a whole number loses its ".00000" (12 -> "12", 0.8 -> "0.80000"), and a value
/// that rounds to zero is "0" whatever its sign. NaN and the infinities give "nan", "inf" and "-inf".
QString formatNumber(double value);

} // namespace Rendering
