/*
 * Tests that setFont() changes family and style together as one undo step, while each part is
 * announced only if it differs. One template runs the same table against two element classes.
 */
#include "model/elements/FontStyleCommand.h"

#include "model/elements/Addon.h"
#include "model/elements/HumanReadableText.h"

#include <QSignalSpy>
#include <QUndoStack>
#include <gtest/gtest.h>

namespace
{

using namespace Model::Elements;

struct Case
{
    const char* name;
    QString family;
    QString style;
    int expectedFamilySignals;
    int expectedStyleSignals;
};

// Starting from "Arial" "Regular": only the part that differs is written and announced; every call is a step.
const Case cases[] = {
    {"new style only", "Arial", "Bold", 0, 1},
    {"new family only", "OCR-B", "Regular", 1, 0},
    {"both new", "OCR-B", "Bold", 1, 1},
    {"unchanged font still makes a step", "Arial", "Regular", 0, 0},
};

// Works for an element that is built from an undo stack and has the two font properties, their
// signals and setFont().
template <typename E> void checkSetFont(const Case& c)
{
    QUndoStack undo;
    E element(&undo);
    // The argument true writes without an undo step. The spies are created after both writes, so
    // the counts below belong to setFont() alone.
    element.set_fontFamily("Arial", true);
    element.set_fontStyle("Regular", true);
    QSignalSpy familySpy(&element, &E::fontFamily_changed);
    QSignalSpy styleSpy(&element, &E::fontStyle_changed);

    element.setFont(c.family, c.style);
    EXPECT_EQ(element.fontFamily(), c.family);
    EXPECT_EQ(element.fontStyle(), c.style);
    EXPECT_EQ(familySpy.count(), c.expectedFamilySignals);
    EXPECT_EQ(styleSpy.count(), c.expectedStyleSignals);
    EXPECT_EQ(undo.count(), 1);
    EXPECT_FALSE(undo.text(0).isEmpty());

    undo.undo();
    EXPECT_EQ(element.fontFamily(), "Arial");
    EXPECT_EQ(element.fontStyle(), "Regular");
    // Undo announces the same parts again, so the totals double and a part that never changed
    // stays at 0.
    EXPECT_EQ(familySpy.count(), 2 * c.expectedFamilySignals);
    EXPECT_EQ(styleSpy.count(), 2 * c.expectedStyleSignals);

    // A font step never merges with the next one.
    undo.redo();
    // The redo above is needed: a push onto an undone step would discard it and leave a count of
    // 1.
    element.setFont("Arial", "Italic");
    EXPECT_EQ(undo.count(), 2);
}

TEST(FontStyleCommand, AddonSetFont)
{
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        checkSetFont<Addon>(c);
    }
}

TEST(FontStyleCommand, HumanReadableTextSetFont)
{
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        checkSetFont<HumanReadableText>(c);
    }
}

} // namespace
