/*
 * Turns zint's textual module rows into the rectangles a generator is expected to draw, and
 * compares them with recorded ones. The text rows first become vectors of dark and light modules,
 * which are then merged into runs and placed in millimetres.
 */
#include "tests/barcodeslib/postal/ModuleRows.h"

#include <gtest/gtest.h>

namespace Testing
{

ModuleRows dumpModules(const QStringList& rows)
{
    ModuleRows result;
    for (const QString& row : rows)
    {
        std::vector<bool> modules;
        for (const QChar c : row)
            modules.push_back(c == '1');
        result.push_back(modules);
    }
    return result;
}

std::vector<RecordedRect> expectedRects(const ModuleRows& rows, const std::vector<double>& moduleWidths,
                                        const std::vector<double>& rowHeights, double x, double y)
{
    std::vector<RecordedRect> rects;
    for (std::size_t r = 0; r < rows.size() && r < rowHeights.size(); ++r)
    {
        double left = x;
        std::size_t j = 0;
        while (j < rows[r].size())
        {
            if (!rows[r][j])
            {
                // The width is chosen by the module's column, not by its colour. With widths 0.5
                // and 0.55 the row 101 gives bars at 0 and 1.05.
                left += moduleWidths[j % moduleWidths.size()];
                ++j;
                continue;
            }
            double width = 0;
            const double start = left;
            for (; j < rows[r].size() && rows[r][j]; ++j)
                width += moduleWidths[j % moduleWidths.size()];
            left += width;
            rects.push_back({1, start, y, width, rowHeights[r]});
        }
        y += rowHeights[r];
    }
    return rects;
}

void expectSameRects(const std::vector<RecordedRect>& actual, const std::vector<RecordedRect>& expected)
{
    // Guards the indexing below. The assertion leaves only this function, so the calling test goes
    // on.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i)
        EXPECT_PRED2(nearlyEqual, actual[i], expected[i]) << "rectangle " << i;
}

} // namespace Testing
