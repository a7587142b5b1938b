/*
 * Compares, prints and builds drawing steps. Equality and printing both look up in one table how
 * many coordinate pairs a type uses, so unused fields affect neither. The append functions add to
 * the end of the caller's list, and the order of calls is the drawing order. A rectangle is
 * written as one block of ten commands instead of through the single-step builders.
 */
#include "rendering/DrawCommand.h"

#include <cstddef>

namespace
{

// Which coordinates each type reads, indexed by DrawCommand::Type.
struct TypeInfo
{
    const char* name;
    // Coordinate pairs in use: 0, 1 for (x1, y1), or 3 for all. The tests below ask for at least 1
    // and at least 3, so a 2 would leave (x2, y2) out.
    int points;
};
// Rows must stay in the order of the enumerator values, as the type itself is the index: CurveTo
// is 6 and finds {"CurveTo", 3}.
constexpr TypeInfo TYPES[] = {
    {"SetColor", 0}, {"NewPath", 0}, {"ClosePath", 0}, {"MoveTo", 1},    {"LineTo", 1},
    {"RLineTo", 1},  {"CurveTo", 3}, {"Fill", 0},      {"BeginText", 0}, {"BeginRect", 0},
};
constexpr int TYPE_COUNT = sizeof(TYPES) / sizeof(TYPES[0]);

TypeInfo typeInfo(int type)
{
    // The type is a plain int and can hold any value; one outside the table counts as using all
    // three pairs, so its coordinates are all compared and printed.
    if (type < 0 || type >= TYPE_COUNT)
        return {"Unknown", 3};
    return TYPES[type];
}

} // namespace

bool DrawCommand::operator==(const DrawCommand& o) const
{
    if (type != o.type)
        return false;
    if (type == SetColor)
        return colorIndex == o.colorIndex;
    const int points = typeInfo(type).points;
    // Coordinates are compared exactly, without tolerance: 0.1 + 0.2 differs from 0.3.
    if (points >= 1 && (x1 != o.x1 || y1 != o.y1))
        return false;
    if (points >= 3 && (x2 != o.x2 || y2 != o.y2 || x3 != o.x3 || y3 != o.y3))
        return false;
    return true;
}

void PrintTo(const DrawCommand& command, std::ostream* os)
{
    const TypeInfo info = typeInfo(command.type);
    *os << info.name;
    if (command.type == DrawCommand::SetColor)
        *os << "(" << command.colorIndex << ")";
    if (info.points >= 1)
        *os << "(" << command.x1 << ", " << command.y1;
    if (info.points >= 3)
        *os << ", " << command.x2 << ", " << command.y2 << ", " << command.x3 << ", " << command.y3;
    if (info.points >= 1)
        *os << ")";
}

namespace Rendering
{

namespace
{

DrawCommand make(int type, double x1 = 0, double y1 = 0)
{
    DrawCommand c;
    c.type = type;
    c.x1 = x1;
    c.y1 = y1;
    return c;
}

} // namespace

void appendCommand(DrawCommandList& list, const DrawCommand& command)
{
    list.push_back(command);
}

void appendSetColor(DrawCommandList& list, int colorIndex)
{
    DrawCommand c = make(DrawCommand::SetColor);
    c.colorIndex = colorIndex;
    list.push_back(c);
}

void appendNewPath(DrawCommandList& list)
{
    list.push_back(make(DrawCommand::NewPath));
}

void appendClosePath(DrawCommandList& list)
{
    list.push_back(make(DrawCommand::ClosePath));
}

void appendMoveTo(DrawCommandList& list, double x, double y)
{
    list.push_back(make(DrawCommand::MoveTo, x, y));
}

void appendLineTo(DrawCommandList& list, double x, double y)
{
    list.push_back(make(DrawCommand::LineTo, x, y));
}

void appendRLineTo(DrawCommandList& list, double dx, double dy)
{
    list.push_back(make(DrawCommand::RLineTo, dx, dy));
}

void appendCurveTo(DrawCommandList& list, double x1, double y1, double x2, double y2, double x3, double y3)
{
    DrawCommand c = make(DrawCommand::CurveTo, x1, y1);
    c.x2 = x2;
    c.y2 = y2;
    c.x3 = x3;
    c.y3 = y3;
    list.push_back(c);
}

void appendFill(DrawCommandList& list)
{
    list.push_back(make(DrawCommand::Fill));
}

void appendBeginText(DrawCommandList& list)
{
    list.push_back(make(DrawCommand::BeginText));
}

void appendBeginRect(DrawCommandList& list)
{
    list.push_back(make(DrawCommand::BeginRect));
}

void appendRectCommands(DrawCommandList& list, int colorIndex, double x, double y, double width, double height)
{
    // A matrix symbol draws hundreds of rectangles: the ten commands are made in place, in one step.
    const std::size_t first = list.size();
    list.resize(first + 10);
    // Taken after the resize, which may move the list's storage. The new elements hold the default
    // field values, so only fields that differ need setting.
    DrawCommand* c = list.data() + first;
    c[0].type = DrawCommand::BeginRect;
    c[1].type = DrawCommand::SetColor;
    c[1].colorIndex = colorIndex;
    c[2].type = DrawCommand::NewPath;
    c[3].type = DrawCommand::MoveTo;
    c[3].x1 = x;
    c[3].y1 = y;
    // Down, right, up, left from the top-left corner: x 10, y 50, width 4, height 20 passes (10,
    // 30), (14, 30), (14, 50) and returns to (10, 50).
    const double steps[4][2] = {{0, -height}, {width, 0}, {0, height}, {-width, 0}};
    for (int i = 0; i < 4; ++i)
    {
        c[4 + i].type = DrawCommand::RLineTo;
        c[4 + i].x1 = steps[i][0];
        c[4 + i].y1 = steps[i][1];
    }
    c[8].type = DrawCommand::ClosePath;
    c[9].type = DrawCommand::Fill;
}

} // namespace Rendering
