// The recording canvas: the layout chain draws into it and it appends drawing commands in points, y up.
#pragma once

#include "barcodeslib/IGenerator.h"
#include "barcodeslib/layout/Adapters.h"
#include "rendering/DrawCommand.h"

#include <QRectF>
#include <QStringList>

class ISerializer;

/// Converts millimetres with y down into points with y up, origin at the bottom-left of `bounds`. Rectangles
/// and texts drawn while a scale is set are scaled, except the bar-width adjustment, which stays in final
/// millimetres.
class Render2Commands : public BarcodesLib::IRenderingCanvas
{
public:
    /// `bounds`: the total area in points; `commands` is not owned and must outlive the canvas. Offsets start at
    /// 0 and the scale at 1; callers set the offsets to -bounds.left() and -bounds.top().
    Render2Commands(const QRectF& bounds, DrawCommandList* commands);

    void setOffsets(double offsetX, double offsetY);

    void drawText(const std::string& text, const BarcodesLib::Point& position, const BarcodesLib::FontSpec& font,
                  int colourSlot, int alignment) override;
    void drawRect(int colourSlot, double x, double y, double width, double height, double widthAdjustment) override;
    double scale() override { return m_scale; }
    void setScale(double scale) override { m_scale = scale; }

private:
    QRectF m_bounds;
    double m_offsetX = 0;
    double m_offsetY = 0;
    double m_scale = 1.0;
    DrawCommandList* m_commands;
};

namespace Rendering
{

/// A layout chain measured and drawn: its rectangles (mm), its bounds (points) and its commands.
struct RecordedPicture
{
    BarcodesLib::RenderArea area;
    QRectF bounds;
    DrawCommandList commands;
};

/// The two-pass rendering: measures the chain, then draws it onto a Render2Commands sized to its total area.
RecordedPicture recordPicture(BarcodesLib::IRenderable& tree);

/// Hands a recorded picture to a writer as one page: keywords, a page of the bounds' size, the commands at (0, 0).
void drawPicture(ISerializer& serializer, const RecordedPicture& picture, const QStringList& keywords);

} // namespace Rendering
