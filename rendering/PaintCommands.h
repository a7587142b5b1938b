// Plays a drawing-command list onto a QPainter: the raster writer and the printer share it.
#pragma once

#include "rendering/DrawCommand.h"

#include <QColor>
#include <functional>

class QPainter;

namespace Rendering
{

/// Fills every path of `commands` with the colour of its slot. Coordinates are multiplied by `factor` (points to
/// device units, or 1 when the painter is already scaled); the painter's transform maps them onto the device.
/// Texts are antialiased, rectangles are not, so bars keep sharp edges.
void paintCommands(QPainter& painter, const DrawCommandList& commands, double factor,
                   const std::function<QColor(int)>& slotColor);

} // namespace Rendering
