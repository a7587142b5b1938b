/*
 * Turns rows of modules, where true is a bar, into filled rectangles on a canvas. Neighbouring bar
 * modules are gathered into one rectangle, so the width adjustment applies once to the whole bar
 * and not to each module. Two schemes exist: module widths taken from a repeating list, and a
 * narrow/wide pair chosen by looking at the next module.
 */
#include "barcodeslib/ModulePainter.h"

namespace BarcodesLib
{

ModulePainter::ModulePainter(ICanvas* canvas, double moduleWidth)
    : m_canvas(canvas), m_moduleWidths{moduleWidth}, m_narrowWidth(moduleWidth), m_wideWidth(moduleWidth)
{
}

ModulePainter::ModulePainter(ICanvas* canvas, std::vector<double> moduleWidths)
    : m_canvas(canvas), m_moduleWidths(std::move(moduleWidths)), m_narrowWidth(-1), m_wideWidth(-1)
{
}

// Leaves the width list empty, so paintRowRange() draws nothing for such a painter; use it with
// paintTwoWidthRow().
ModulePainter::ModulePainter(ICanvas* canvas, double narrowWidth, double wideWidth)
    : m_canvas(canvas), m_narrowWidth(narrowWidth), m_wideWidth(wideWidth)
{
}

double ModulePainter::moduleWidth(int j) const
{
    // The widths repeat along the row: with {1, 3}, module 4 is 1 wide. The list must not be
    // empty, which paintRowRange() checks first.
    return m_moduleWidths[static_cast<std::size_t>(j) % m_moduleWidths.size()];
}

void ModulePainter::paintBitRows(const std::vector<std::vector<bool>>& rows, double x, double y,
                                 const std::vector<double>& rowHeights, double widthAdjustment)
{
    // The heights are cycled by a modulo below, which needs at least one entry.
    if (rowHeights.empty())
        return;
    for (std::size_t r = 0; r < rows.size(); ++r)
    {
        const double h = rowHeights[r % rowHeights.size()];
        paintRowRange(rows[r], 0, static_cast<int>(rows[r].size()), x, y, h, widthAdjustment);
        y += h;
    }
}

void ModulePainter::paintRowRange(const std::vector<bool>& row, int start, int end, double x, double y, double height,
                                  double widthAdjustment)
{
    if (m_moduleWidths.empty() || !m_canvas)
        return;
    if (start < 0)
        start = 0;
    if (end > static_cast<int>(row.size()))
        end = static_cast<int>(row.size());
    double pending = 0;
    for (int j = start; j < end; ++j)
    {
        const double w = moduleWidth(j);
        if (row[j])
        {
            pending += w;
            continue;
        }
        if (pending > 0)
            m_canvas->drawRect(1, x, y, pending, height, widthAdjustment);
        // x stays at the left edge of a bar until the space after it. With modules 0.5 wide, the
        // row 1101 gives a bar of 1.0 at x, then one of 0.5 at x + 1.5.
        x += pending + w;
        pending = 0;
    }
    if (pending > 0)
        m_canvas->drawRect(1, x, y, pending, height, widthAdjustment);
}

void ModulePainter::paintTwoWidthRow(const std::vector<bool>& row, int start, int end, int skip, double x, double y,
                                     double height, double widthAdjustment)
{
    if (!m_canvas)
        return;
    if (end > static_cast<int>(row.size()))
        end = static_cast<int>(row.size());
    double pending = 0;
    int i = start < 0 ? 0 : start;
    for (; i < end - 1; ++i)
    {
        if (row[i])
        {
            if (row[i + 1])
            {
                pending += m_wideWidth;
                // Together with the loop's own increment, a skip of 1 steps over both modules of a
                // wide element.
                i += skip;
            }
            else
            {
                pending += m_narrowWidth;
            }
            continue;
        }
        if (pending > 0)
        {
            m_canvas->drawRect(1, x, y, pending, height, widthAdjustment);
            x += pending;
            pending = 0;
        }
        if (!row[i + 1])
        {
            x += m_wideWidth;
            i += skip;
        }
        else
        {
            x += m_narrowWidth;
        }
    }
    // The loop stops before the last module because it looks one ahead. A bar still pending is
    // drawn here; otherwise a final single bar module is drawn as narrow. With widths 1 and 3 and
    // a skip of 1, the row 1101 gives a bar of 3 at x and one of 1 at x + 4.
    if (pending > 0)
        m_canvas->drawRect(1, x, y, pending, height, widthAdjustment);
    else if (end >= 1 && end - 1 >= start && row[end - 1])
        m_canvas->drawRect(1, x, y, m_narrowWidth, height, widthAdjustment);
}

} // namespace BarcodesLib
