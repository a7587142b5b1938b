/*
 * Checks that draw commands compare by the fields their type uses, and that the rectangle helper
 * emits the same list as the single append calls.
 */
#include "rendering/DrawCommand.h"

#include <gtest/gtest.h>

TEST(DrawCommand, EqualityReadsOnlyTheFieldsATypeUses)
{
    DrawCommand a;
    a.type = DrawCommand::MoveTo;
    a.x1 = 1;
    a.y1 = 2;
    DrawCommand b = a;
    // MoveTo uses neither field, so a and b stay equal until y1 changes from 2 to 3.
    b.x3 = 99;
    b.colorIndex = 2;
    EXPECT_EQ(a, b);
    b.y1 = 3;
    EXPECT_NE(a, b);

    DrawCommand fill;
    fill.type = DrawCommand::Fill;
    DrawCommand otherFill = fill;
    otherFill.x1 = 5;
    EXPECT_EQ(fill, otherFill);

    EXPECT_EQ(::testing::PrintToString(a), "MoveTo(1, 2)");
}

TEST(DrawCommand, RectangleFigure)
{
    DrawCommandList list;
    Rendering::appendRectCommands(list, 1, 10, 50, 20, 30);
    DrawCommandList expected;
    Rendering::appendBeginRect(expected);
    Rendering::appendSetColor(expected, 1);
    Rendering::appendNewPath(expected);
    // From (10, 50) the corners are (10, 20), (30, 20) and (30, 50), then back to the start.
    Rendering::appendMoveTo(expected, 10, 50);
    Rendering::appendRLineTo(expected, 0, -30);
    Rendering::appendRLineTo(expected, 20, 0);
    Rendering::appendRLineTo(expected, 0, 30);
    Rendering::appendRLineTo(expected, -20, 0);
    Rendering::appendClosePath(expected);
    Rendering::appendFill(expected);
    EXPECT_EQ(list, expected);
}
