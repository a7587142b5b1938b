/*
 * Edits a new "code-128" document and checks the value read back, the steps on its undo stack and
 * the change signals. A table gives each field name a reader, a setter, an owner and a signal, so
 * a case is plain data: steps to play and the outcome to expect. The table-driven test plays a
 * case forward, compares, and then undoes everything to see where the field lands. The shorter
 * tests after it cover what the case table has no column for: redo, the order of undoing and the
 * texts of the commands.
 */
#include "model/Command.h"

#include "model/Main.h"
#include "model/elements/DistanceToAddon.h"
#include "model/elements/Marks.h"
#include "model/elements/Notes.h"
#include "model/elements/StringProperty.h"

#include <QSignalSpy>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace
{

using Model::Main;

// The fields the cases below edit, each with its reader, its setter (value, direct) and its change signal.
struct Field
{
    std::function<QVariant(Main&)> read;
    std::function<void(Main&, const QVariant&, bool)> write;
    // The object that emits the signal, to which the spy must be attached: the document itself for
    // "scale", but the element for "leftMargin".
    std::function<QObject*(Main&)> owner;
    // Text made by the SIGNAL macro, the form that the string-based constructor of QSignalSpy
    // takes.
    const char* signal;
};

const std::map<std::string, Field>& fields()
{
    // The lambdas hold no document and get one with each call, so a single table serves the new
    // document of every case.
    static const std::map<std::string, Field> table{
        {"scale",
         {[](Main& m) { return QVariant(m.scale()); },
          [](Main& m, const QVariant& v, bool d) { m.set_scale(v.toDouble(), d); },
          [](Main& m) -> QObject* { return &m; }, SIGNAL(scale_changed())}},
        {"dpi",
         {[](Main& m) { return QVariant(m.dpi()); },
          [](Main& m, const QVariant& v, bool d) { m.set_dpi(v.toDouble(), d); },
          [](Main& m) -> QObject* { return &m; }, SIGNAL(dpi_changed())}},
        {"textVariables",
         {[](Main& m) { return QVariant(m.textVariables()); },
          [](Main& m, const QVariant& v, bool d) { m.set_textVariables(v.toMap(), d); },
          [](Main& m) -> QObject* { return &m; }, SIGNAL(textVariables_changed())}},
        {"leftMargin",
         {[](Main& m) { return QVariant(m.get_marks()->leftMargin()); },
          [](Main& m, const QVariant& v, bool d) { m.get_marks()->set_leftMargin(v.toDouble(), d); },
          [](Main& m) -> QObject* { return m.marks(); }, SIGNAL(leftMargin_changed())}},
        {"rightMargin",
         {[](Main& m) { return QVariant(m.get_marks()->rightMargin()); },
          [](Main& m, const QVariant& v, bool d) { m.get_marks()->set_rightMargin(v.toDouble(), d); },
          [](Main& m) -> QObject* { return m.marks(); }, SIGNAL(rightMargin_changed())}},
        {"border",
         {[](Main& m) { return QVariant(m.get_marks()->border()); },
          [](Main& m, const QVariant& v, bool d) { m.get_marks()->set_border(v.toBool(), d); },
          [](Main& m) -> QObject* { return m.marks(); }, SIGNAL(border_changed())}},
        {"customer",
         {[](Main& m) { return QVariant(m.get_notes()->customer()); },
          [](Main& m, const QVariant& v, bool d) { m.get_notes()->set_customer(v.toString(), d); },
          [](Main& m) -> QObject* { return m.notes(); }, SIGNAL(customer_changed())}},
        {"distance",
         {[](Main& m) { return QVariant(m.get_distanceToAddon(true)->distance()); },
          [](Main& m, const QVariant& v, bool d) { m.get_distanceToAddon(true)->set_distance(v.toInt(), d); },
          [](Main& m) -> QObject* { return m.get_distanceToAddon(true).get(); }, SIGNAL(distance_changed())}},
        {"mainText",
         {[](Main& m) { return QVariant(m.get_mainText(true)->text()); },
          [](Main& m, const QVariant& v, bool d) { m.get_mainText(true)->set_text(v.toString(), d); },
          [](Main& m) -> QObject* { return m.get_mainText(true).get(); }, SIGNAL(text_changed())}},
        {"addonText",
         {[](Main& m) { return QVariant(m.get_addonText(true)->text()); },
          [](Main& m, const QVariant& v, bool d) { m.get_addonText(true)->set_text(v.toString(), d); },
          [](Main& m) -> QObject* { return m.get_addonText(true).get(); }, SIGNAL(text_changed())}},
    };
    return table;
}

// at() throws for a name that the table lacks, so a misspelt field in a case ends the test with an
// error.
const Field& field(const std::string& name)
{
    return fields().at(name);
}

struct Step
{
    std::string field;
    QVariant value;
    // Handed to the setter as its last argument. The cases expect a direct write to be clamped and
    // signalled like any other, but to leave no step on the stack.
    bool direct = false;
    // Marks the stack clean just before this step, which keeps the step from merging into the
    // command on top.
    bool markCleanFirst = false;
};

// What each case expects of the field named `checked` after all steps, and of the undo stack.
struct Case
{
    const char* name;
    // Must not be empty: the last check of the test reads the first step.
    std::vector<Step> steps;
    std::string checked;
    QVariant expected;
    // Commands left on the stack, not edits made: dpi 600 and then 1200 leaves 1, and dpi 600 and
    // then back to 300 leaves 0.
    int expectedSteps;
    // Counts the signal of the checked field alone. With leftMargin 3 and rightMargin 4, two edits
    // are made but 1 signal is expected.
    int expectedSignals;
    // A new stack is clean, so a case whose edits cancel out is expected to end clean again.
    bool expectedClean;
};

// NaN is unequal even to itself, so a setter that only compares old and new value would take it
// for a change.
const double NaN = std::numeric_limits<double>::quiet_NaN();
const QVariantMap SKU{{"sku", "4711"}};

// Limits of the document and the elements as the editor offers them; merge rules as QUndoStack applies them
// (a command merges into the one on top unless the stack's index is its clean index).
const Case cases[] = {
    {"above the upper limit stores the upper limit", {{"dpi", 5000.0}}, "dpi", 3000.0, 1, 1, false},
    {"below the lower limit stores the lower limit", {{"scale", 0.0}}, "scale", 0.1, 1, 1, false},
    {"a value clamped onto the current one is no change",
     {{"scale", 10.0, true}, {"scale", 20.0}},
     "scale",
     10.0,
     0,
     1,
     true},
    {"an equal value pushes and emits nothing", {{"dpi", 300.0}}, "dpi", 300.0, 0, 0, true},
    {"a NaN is ignored", {{"leftMargin", NaN}}, "leftMargin", 2.0, 0, 0, true},
    {"direct assigns and emits without a step", {{"dpi", 600.0, true}}, "dpi", 600.0, 0, 1, true},
    {"direct clamps too", {{"distance", 3, true}}, "distance", 5, 0, 1, true},
    {"two edits of one field merge", {{"dpi", 600.0}, {"dpi", 1200.0}}, "dpi", 1200.0, 1, 2, false},
    {"a merge back to the old value removes the step", {{"dpi", 600.0}, {"dpi", 300.0}}, "dpi", 300.0, 0, 2, true},
    {"a text edited and reverted leaves no step",
     {{"customer", "A"}, {"customer", "AB"}, {"customer", ""}},
     "customer",
     "",
     0,
     3,
     true},
    {"a switch turned on and off leaves no step", {{"border", true}, {"border", false}}, "border", false, 0, 2, true},
    {"a map merges like any value",
     {{"textVariables", SKU}, {"textVariables", QVariantMap()}},
     "textVariables",
     QVariantMap(),
     0,
     2,
     true},
    {"two fields of one type make two steps",
     {{"leftMargin", 3.0}, {"rightMargin", 4.0}},
     "leftMargin",
     3.0,
     2,
     1,
     false},
    {"fields of the document make two steps", {{"scale", 2.0}, {"dpi", 150.0}}, "dpi", 150.0, 2, 1, false},
    {"fields of different types make two steps", {{"leftMargin", 3.0}, {"border", true}}, "border", true, 2, 1, false},
    {"one property of two elements makes two steps",
     {{"mainText", "12"}, {"addonText", "12"}},
     "addonText",
     "12",
     2,
     1,
     false},
    {"the clean index stops a merge", {{"dpi", 600.0}, {"dpi", 1200.0, false, true}}, "dpi", 1200.0, 2, 2, false},
    {"a return to the clean value after the clean index is a step of its own",
     {{"dpi", 600.0}, {"dpi", 300.0, false, true}},
     "dpi",
     300.0,
     2,
     2,
     false},
};

TEST(Command, SetterConvention)
{
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Main doc("code-128");
        const Field& checked = field(c.checked);
        // Read before the first step, because the undo check at the end needs the value from
        // before the edits.
        const QVariant initial = checked.read(doc);
        // Attached after the document is built, so only the steps are counted. For scale 10
        // written directly and then 20, the count is 1: the second value is clamped to 10 and
        // changes nothing.
        QSignalSpy spy(checked.owner(doc), checked.signal);

        for (const Step& step : c.steps)
        {
            if (step.markCleanFirst)
            {
                // With dpi 600, this call and then dpi 1200, the stack holds 2 steps. Without the
                // call the edits would merge into 1.
                doc.undo()->setClean();
            }
            field(step.field).write(doc, step.value, step.direct);
        }

        // These four checks must come before the undo loop, which moves the index of the stack and
        // with it the clean state.
        EXPECT_EQ(checked.read(doc), c.expected);
        EXPECT_EQ(doc.undo()->count(), c.expectedSteps);
        EXPECT_EQ(spy.count(), c.expectedSignals);
        EXPECT_EQ(doc.undo()->isClean(), c.expectedClean);

        // Each undo lowers the index by one, also past the clean index, and canUndo() turns false
        // at the bottom.
        while (doc.undo()->canUndo())
        {
            doc.undo()->undo();
        }
        // A direct write leaves nothing to undo, so dpi 600 written directly stays 600, while 600
        // and 1200 through the stack return to 300. Only the first step is looked at: a case that
        // starts with a direct write must have its expected value still in place after the
        // undoing, as scale 10 followed by the clamped 20 does.
        EXPECT_EQ(checked.read(doc), c.steps.front().direct ? c.expected : initial);
    }
}

// The merged command has to keep the old value of its first edit and the new value of its last.
// One undo goes to 300 and not to 600, and one redo goes straight to 1200.
TEST(Command, UndoRestoresTheValueBeforeTheFirstMergedEdit)
{
    Main doc("code-128");
    doc.set_dpi(600, false);
    doc.set_dpi(1200, false);
    doc.undo()->undo();
    EXPECT_EQ(doc.dpi(), 300.0);
    doc.undo()->redo();
    EXPECT_EQ(doc.dpi(), 1200.0);
}

// The two fields do not merge, so each needs its own undo. The first takes dpi from 150 back to
// 300 and must leave scale at 2; the second brings scale back to 1.
TEST(Command, StepsUndoInReverseOrder)
{
    Main doc("code-128");
    doc.set_scale(2, false);
    doc.set_dpi(150, false);
    doc.undo()->undo();
    EXPECT_EQ(doc.dpi(), 300.0);
    EXPECT_EQ(doc.scale(), 2.0);
    doc.undo()->undo();
    EXPECT_EQ(doc.scale(), 1.0);
}

// Edits the document, an element and the metadata, then asks for the text of each step the stack
// holds. The index in the message tells which command has none.
TEST(Command, EveryCommandHasAText)
{
    Main doc("code-128");
    doc.set_scale(2, false);
    doc.get_marks()->set_leftMargin(5, false);
    doc.setMetadata("last-export-path", "/tmp/a.pdf");
    for (int i = 0; i < doc.undo()->count(); ++i)
    {
        EXPECT_FALSE(doc.undo()->text(i).isEmpty()) << i;
    }
}

} // namespace
