// Reference module rows from zint's command line and the rectangles a generator must draw for them.
#pragma once

#include "tests/support/RecordingCanvas.h"

#include <QStringList>
#include <vector>

namespace Testing
{

using ModuleRows = std::vector<std::vector<bool>>;

/// The rows of zintDump as module vectors (padded with light modules to a multiple of four).
ModuleRows dumpModules(const QStringList& rows);

/// One rectangle per run of dark modules, rows stacked downward from (x, y): module j of a row is
/// moduleWidths[j mod n] wide, row r is rowHeights[r] high. Light padding at the end of a row draws nothing.
std::vector<RecordedRect> expectedRects(const ModuleRows& rows, const std::vector<double>& moduleWidths,
                                        const std::vector<double>& rowHeights, double x = 0, double y = 0);

/// Expects the same rectangles in the same order, each within 1e-9 mm.
void expectSameRects(const std::vector<RecordedRect>& actual, const std::vector<RecordedRect>& expected);

} // namespace Testing
