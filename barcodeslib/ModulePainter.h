// Turns module rows into filled rectangles: one rectangle per run of adjacent dark modules.
#pragma once

#include "barcodeslib/IGenerator.h"

#include <vector>

namespace BarcodesLib
{

/// Lives for one drawing. Every rectangle goes to colour slot 1 with the given bar-width adjustment.
class ModulePainter
{
public:
    /// Uniform module width (mm).
    ModulePainter(ICanvas* canvas, double moduleWidth);
    /// Module j of a row is moduleWidths[j mod n] wide.
    ModulePainter(ICanvas* canvas, std::vector<double> moduleWidths);
    /// Narrow and wide element widths for paintTwoWidthRow only.
    ModulePainter(ICanvas* canvas, double narrowWidth, double wideWidth);

    /// Rows stacked downward from (x, y); row r is rowHeights[r mod m] high.
    void paintBitRows(const std::vector<std::vector<bool>>& rows, double x, double y,
                      const std::vector<double>& rowHeights, double widthAdjustment);
    /// Modules start..end-1 of one row, starting at x; widths indexed by the module's position in the whole row.
    void paintRowRange(const std::vector<bool>& row, int start, int end, double x, double y, double height,
                       double widthAdjustment);
    /// A row with narrow elements of one module and wide elements of skip + 1 modules, drawn with the painter's
    /// own narrow and wide widths.
    void paintTwoWidthRow(const std::vector<bool>& row, int start, int end, int skip, double x, double y,
                          double height, double widthAdjustment);

private:
    double moduleWidth(int j) const;

    ICanvas* m_canvas;
    std::vector<double> m_moduleWidths;
    double m_narrowWidth;
    double m_wideWidth;
};

} // namespace BarcodesLib
