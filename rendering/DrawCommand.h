// One recorded drawing step of a picture, in points with y up, and the builders that append them.
#pragma once

#include <ostream>
#include <vector>

/// A drawing step. Fields a type does not use carry no meaning and are never read.
struct DrawCommand
{
    enum Type : int
    {
        SetColor = 0,  ///< the following fills use colour slot `colorIndex`
        NewPath = 1,   ///< start a new, empty path
        ClosePath = 2, ///< close the current subpath
        MoveTo = 3,    ///< start a subpath at (x1, y1)
        LineTo = 4,    ///< straight segment to (x1, y1)
        RLineTo = 5,   ///< straight segment by (x1, y1) from the current point
        CurveTo = 6,   ///< cubic Bezier: controls (x1, y1), (x2, y2), end (x3, y3)
        Fill = 7,      ///< fill the current path, non-zero winding rule
        BeginText = 8, ///< the commands up to the next BeginText/BeginRect draw a text outline
        BeginRect = 9, ///< the commands up to the next BeginText/BeginRect draw a rectangle
    };

    int type = SetColor;
    double x1 = 0;
    double y1 = 0;
    double x2 = 0;
    double y2 = 0;
    double x3 = 0;
    double y3 = 0;
    /// Colour slot of SetColor: 0 background, 1 foreground, 2 registration.
    int colorIndex = 0;

    /// Compares only the fields the type uses.
    bool operator==(const DrawCommand& o) const;
    bool operator!=(const DrawCommand& o) const { return !(*this == o); }
};

void PrintTo(const DrawCommand& command, std::ostream* os);

/// A picture: the commands in drawing order. Coordinates in points, origin at the bottom-left of the total area.
using DrawCommandList = std::vector<DrawCommand>;

namespace Rendering
{

void appendCommand(DrawCommandList& list, const DrawCommand& command);
void appendSetColor(DrawCommandList& list, int colorIndex);
void appendNewPath(DrawCommandList& list);
void appendClosePath(DrawCommandList& list);
void appendMoveTo(DrawCommandList& list, double x, double y);
void appendLineTo(DrawCommandList& list, double x, double y);
void appendRLineTo(DrawCommandList& list, double dx, double dy);
void appendCurveTo(DrawCommandList& list, double x1, double y1, double x2, double y2, double x3, double y3);
void appendFill(DrawCommandList& list);
void appendBeginText(DrawCommandList& list);
void appendBeginRect(DrawCommandList& list);

/// A filled rectangle: (x, y) its top-left corner in points with y up, so the figure runs downwards by `height`.
void appendRectCommands(DrawCommandList& list, int colorIndex, double x, double y, double width, double height);

} // namespace Rendering
