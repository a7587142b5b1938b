/*
 * Tests a scope object that gathers the commands pushed during its life into one undo step. Each
 * row runs a scope with up to two changes, with or without an exception leaving it, and checks the
 * stack after the scope has ended.
 */
#include "model/UndoMacro.h"

#include "model/Command.h"

#include <QUndoStack>
#include <gtest/gtest.h>
#include <stdexcept>

namespace
{

using Model::Command;
using Model::UndoMacro;

// The stack takes ownership of the command and runs its redo() during push(). The field is held by
// address, so it must outlive later undo and redo calls.
void pushChange(QUndoStack& stack, int& field, int value)
{
    stack.push(new Command<int>(
        &field, value, [] {}, QStringLiteral("Change")));
}

struct Case
{
    const char* name;
    int changesInside;
    bool throwInside;
    int expectedSteps;
};

// A macro with commands is one step; an empty macro leaves none; an exception still closes the macro.
const Case cases[] = {
    {"two changes are one step", 2, false, 1},
    {"no change is no step", 0, false, 0},
    {"exception after a change", 1, true, 1},
    {"exception before any change", 0, true, 0},
};

TEST(UndoMacro, ClosesAndDropsEmptyMacros)
{
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        QUndoStack stack;
        int first = 0;
        int second = 0;
        try
        {
            // Declared inside the try block, so that an exception destroys the macro before the
            // handler runs.
            UndoMacro macro(stack, QStringLiteral("Fixing"));
            if (c.changesInside > 0)
            {
                pushChange(stack, first, 1);
            }
            if (c.changesInside > 1)
            {
                pushChange(stack, second, 2);
            }
            if (c.throwInside)
            {
                throw std::runtime_error("failure inside the macro");
            }
        }
        catch (const std::runtime_error&)
        {
        }
        ASSERT_EQ(stack.count(), c.expectedSteps);
        if (c.expectedSteps > 0)
        {
            EXPECT_EQ(stack.undoText().toStdString(), "Fixing");
            stack.undo();
            EXPECT_EQ(first, 0);
            EXPECT_EQ(second, 0);
            stack.redo();
        }
        // The stack is out of the macro: a later change is a step of its own.
        int later = 0;
        // The redo above matters here: pushing onto an undone step would discard that step, and
        // the count would stay at 1.
        pushChange(stack, later, 5);
        EXPECT_EQ(stack.count(), c.expectedSteps + 1);
        EXPECT_TRUE(stack.canUndo());
    }
}

} // namespace
