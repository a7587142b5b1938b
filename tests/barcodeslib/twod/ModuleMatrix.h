// Test helpers for the two-dimensional generators: module matrices from drawn rectangles and from zint's dump.
#pragma once

#include "tests/support/RecordingCanvas.h"

#include <QStringList>
#include <cmath>
#include <string>
#include <vector>

namespace Testing
{

/// One '0'/'1' string per row, rebuilt from rectangles drawn with the given module width and row height (mm).
inline std::vector<std::string> matrixFromRects(const std::vector<RecordedRect>& rects, double moduleWidth,
                                                double rowHeight, int width, int rows)
{
    std::vector<std::string> matrix(rows, std::string(width, '0'));
    for (const auto& r : rects)
    {
        const int row = static_cast<int>(std::lround(r.y / rowHeight));
        const int first = static_cast<int>(std::lround(r.x / moduleWidth));
        const int count = static_cast<int>(std::lround(r.width / moduleWidth));
        for (int c = first; c < first + count && row >= 0 && row < rows && c >= 0 && c < width; ++c)
            matrix[row][c] = '1';
    }
    return matrix;
}

/// The rows of zintDump cut to `width` modules (the padding to whole hexadecimal digits dropped).
inline std::vector<std::string> matrixFromDump(const QStringList& dump, int width)
{
    std::vector<std::string> matrix;
    for (const QString& row : dump)
    {
        std::string bits = row.toStdString();
        bits.resize(width, '0');
        matrix.push_back(bits);
    }
    return matrix;
}

} // namespace Testing
