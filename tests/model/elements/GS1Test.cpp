/*
 * Tests a Qt list model whose rows hold an application identifier (AI), its data and a status
 * text. Rows arrive as library items, saved maps or a legacy string, and are then edited through
 * insertItem(), removeItem() and setData(). Accepted edits become undo steps, whereas loading and
 * status updates leave the undo stack alone. Most tests compare the complete row list, so a change
 * to the wrong row is noticed as well.
 */
#include "model/elements/GS1.h"

#include "barcodeslib/Types.h"

#include <QSignalSpy>
#include <QUndoStack>
#include <gtest/gtest.h>
#include <memory>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>
#include <sstream>

namespace
{

using Model::Elements::GS1;
using Model::Elements::GS1Row;
using Rows = QVector<GS1Row>;

// The last digit is the GTIN check digit: the weighted sum of the 13 digits before it is 78, and 2
// more reach the next ten. The item below ends in 3 instead and carries the matching error number.
const BarcodesLib::GS1Item GTIN{BarcodesLib::NoError, "01", "09506000134352"};
const BarcodesLib::GS1Item BAD_GTIN{BarcodesLib::InvalidCheckDigit, "01", "09506000134353"};
const BarcodesLib::GS1Item LOT{BarcodesLib::NoError, "10", "ABC123"};

// Sends the default logger to a string for as long as it lives.
class LogCapture
{
public:
    // The old logger is fetched before the body replaces it, so that the destructor can put it
    // back.
    LogCapture() : m_previous(spdlog::default_logger())
    {
        spdlog::set_default_logger(
            std::make_shared<spdlog::logger>("capture", std::make_shared<spdlog::sinks::ostream_sink_mt>(m_stream)));
        // Only level and message are written, without a time, so the captured text can be compared
        // exactly.
        spdlog::default_logger()->set_pattern("%l %v");
    }
    // The body runs before the members are destroyed, so the default logger has stopped using the
    // stream by the time the stream goes.
    ~LogCapture() { spdlog::set_default_logger(m_previous); }
    std::string text() const { return m_stream.str(); }

private:
    std::ostringstream m_stream;
    std::shared_ptr<spdlog::logger> m_previous;
};

struct EditCase
{
    const char* name;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*edit)(GS1&);
    int expectedSteps;
    Rows expectedRows;
};

// The rows that GTIN and LOT turn into, with an empty status as neither has an error. It has to
// stay above the tables that copy from it.
const Rows TWO_ROWS{{"01", "09506000134352", ""}, {"10", "ABC123", ""}};

// Each edit from the editor is a step of its own, starting from the two rows above; out-of-range positions and
// the status role are refused.
const EditCase editCases[] = {
    {"insert at 0", [](GS1& g) { g.insertItem(0); }, 1, {{}, TWO_ROWS[0], TWO_ROWS[1]}},
    {"insert at the count appends", [](GS1& g) { g.insertItem(2); }, 1, {TWO_ROWS[0], TWO_ROWS[1], {}}},
    {"insert past the count", [](GS1& g) { g.insertItem(3); }, 0, TWO_ROWS},
    {"insert before the first", [](GS1& g) { g.insertItem(-1); }, 0, TWO_ROWS},
    {"remove the last", [](GS1& g) { g.removeItem(1); }, 1, {TWO_ROWS[0]}},
    {"remove -1", [](GS1& g) { g.removeItem(-1); }, 0, TWO_ROWS},
    {"remove at the count", [](GS1& g) { g.removeItem(2); }, 0, TWO_ROWS},
    {"set the AI",
     [](GS1& g) { EXPECT_TRUE(g.setData(g.index(1), "21", GS1::AppIdRole)); },
     1,
     {TWO_ROWS[0], {"21", "ABC123", ""}}},
    {"set the data",
     [](GS1& g) { EXPECT_TRUE(g.setData(g.index(0), "x", GS1::DataRole)); },
     1,
     {{"01", "x", ""}, TWO_ROWS[1]}},
    {"the same data again is still a step",
     [](GS1& g) { EXPECT_TRUE(g.setData(g.index(0), "09506000134352", GS1::DataRole)); }, 1, TWO_ROWS},
    {"two edits of one row never merge",
     [](GS1& g) {
         // Both calls write the same cell, as typing one character after the other would, and must
         // still give two steps.
         g.setData(g.index(0), "1", GS1::DataRole);
         g.setData(g.index(0), "12", GS1::DataRole);
     },
     2,
     {{"01", "12", ""}, TWO_ROWS[1]}},
    {"the status role is refused", [](GS1& g) { EXPECT_FALSE(g.setData(g.index(0), "x", GS1::StatusRole)); }, 0,
     TWO_ROWS},
    {"a row that does not exist is refused", [](GS1& g) { EXPECT_FALSE(g.setData(g.index(5), "x", GS1::DataRole)); }, 0,
     TWO_ROWS},
};

TEST(GS1, EditsAreSingleUndoSteps)
{
    for (const EditCase& c : editCases)
    {
        SCOPED_TRACE(c.name);
        QUndoStack undo;
        GS1 list(&undo);
        // The argument true loads the rows without an undo step, so the count below belongs to the
        // edit alone.
        list.set_generatorsLibItems({GTIN, LOT}, true);
        ASSERT_EQ(list.rows(), TWO_ROWS);

        c.edit(list);
        EXPECT_EQ(list.rows(), c.expectedRows);
        EXPECT_EQ(undo.count(), c.expectedSteps);
        EXPECT_EQ(list.rowCount(), c.expectedRows.size());

        // Going all the way back and then forward again checks both directions of every step. For
        // a refused edit the stack is empty and neither loop runs.
        while (undo.canUndo())
        {
            undo.undo();
        }
        EXPECT_EQ(list.rows(), TWO_ROWS);
        while (undo.canRedo())
        {
            undo.redo();
        }
        EXPECT_EQ(list.rows(), c.expectedRows);
    }
}

// Undoing a removal must bring back the whole row, including its status text, and at its old
// position.
TEST(GS1, UndoOfARemovalRestoresTheStatus)
{
    QUndoStack undo;
    GS1 list(&undo);
    list.set_generatorsLibItems({LOT, BAD_GTIN}, true);
    list.removeItem(1);
    undo.undo();
    EXPECT_EQ(list.rows()[1], (GS1Row{"01", "09506000134353", "Invalid check digit"}));
}

TEST(GS1, ReplacingAllItemsIsOneResetEachWay)
{
    QUndoStack undo;
    GS1 list(&undo);
    list.set_generatorsLibItems({GTIN}, true);
    EXPECT_EQ(undo.count(), 0);
    // Created after the first load, so the two resets counted below are the replacement and its
    // undo.
    QSignalSpy resets(&list, &GS1::modelReset);

    list.set_generatorsLibItems({BAD_GTIN, LOT}, false);
    EXPECT_EQ(list.rows(), (Rows{{"01", "09506000134353", "Invalid check digit"}, {"10", "ABC123", ""}}));
    EXPECT_EQ(undo.count(), 1);
    undo.undo();
    EXPECT_EQ(list.rows(), (Rows{{"01", "09506000134352", ""}}));
    EXPECT_EQ(resets.count(), 2);
}

TEST(GS1, ItemsCrossAsUtf8WithErrorZero)
{
    QUndoStack undo;
    GS1 list(&undo);
    list.set_generatorsLibItems({BAD_GTIN, {0, " 10", "Ä1 "}}, true);
    // The error number does not come back: the first item went in with a check digit error and is
    // returned with 0. Spaces and the non-ASCII letter must survive unchanged.
    const std::vector<BarcodesLib::GS1Item> expected{{0, "01", "09506000134353"}, {0, " 10", "Ä1 "}};
    EXPECT_EQ(list.generatorsLibItems(), expected);
    EXPECT_EQ(list.data(list.index(1), GS1::DataRole).toString(), QString::fromUtf8("Ä1 "));
    // The model answers with its own roles only, so the standard display role gets an invalid
    // variant.
    EXPECT_FALSE(list.data(list.index(1), Qt::DisplayRole).isValid());
}

struct StatusCase
{
    const char* name;
    std::vector<BarcodesLib::GS1Item> items;
    Rows expectedRows;
    // Rows announced through dataChanged, in the order of the signals.
    QVector<int> expectedChangedRows;
    const char* expectedLog;
};

// Starting from GTIN with the error "Invalid check digit" and LOT without error.
const StatusCase statusCases[] = {
    {"an error cleared changes that row only",
     {{BarcodesLib::NoError, "01", "09506000134353"}, LOT},
     {{"01", "09506000134353", ""}, {"10", "ABC123", ""}},
     {0},
     ""},
    {"an error on the second row",
     {BAD_GTIN, {BarcodesLib::InvalidDataFormat, "10", "ABC123"}},
     {{"01", "09506000134353", "Invalid check digit"}, {"10", "ABC123", "Invalid data format"}},
     {1},
     ""},
    {"a different count changes nothing",
     {BAD_GTIN, LOT, LOT},
     {{"01", "09506000134353", "Invalid check digit"}, {"10", "ABC123", ""}},
     {},
     "error GS1::updateStatus() arrays are different: 3 vs 2 elements\n"},
    {"a mismatch stops the scan and keeps the earlier statuses",
     {{BarcodesLib::NoError, "01", "09506000134353"}, {BarcodesLib::InvalidDataFormat, "21", "ABC123"}},
     {{"01", "09506000134353", ""}, {"10", "ABC123", ""}},
     {},
     "error GS1::updateStatus() items at index 1 are not the same: '(21)ABC123' against '(10)ABC123'\n"},
};

TEST(GS1, UpdateStatus)
{
    for (const StatusCase& c : statusCases)
    {
        SCOPED_TRACE(c.name);
        QUndoStack undo;
        GS1 list(&undo);
        list.set_generatorsLibItems({BAD_GTIN, LOT}, true);
        QVector<int> changed;
        QObject::connect(&list, &GS1::dataChanged, [&](const QModelIndex& from, const QModelIndex& to) {
            // Each signal must cover exactly one row, which is why recording its first index is
            // enough.
            EXPECT_EQ(from, to);
            changed << from.row();
        });
        // Created after the rows are loaded, so that only messages from updateStatus() are
        // compared.
        LogCapture log;
        list.updateStatus(c.items);
        EXPECT_EQ(list.rows(), c.expectedRows);
        EXPECT_EQ(changed, c.expectedChangedRows);
        EXPECT_EQ(log.text(), c.expectedLog);
        // A status is a result and not an edit by the user, so it must not appear as an undo step.
        EXPECT_EQ(undo.count(), 0);
    }
}

struct LoadCase
{
    const char* name;
    QVariantList saved;
    Rows expectedRows;
};

const QVariantMap GTIN_MAP{{"appid", "01"}, {"data", "09506000134352"}};

// The saved form keeps "appid" and "data" per row; entries that are not non-empty maps are skipped.
const LoadCase loadCases[] = {
    {"two rows", {GTIN_MAP, QVariantMap{{"appid", "10"}, {"data", "ABC123"}}}, TWO_ROWS},
    {"a missing key reads as empty", {QVariantMap{{"appid", "17"}}}, {{"17", "", ""}}},
    {"entries that are not non-empty maps are skipped", {QVariantMap(), "01", 5, GTIN_MAP}, {TWO_ROWS[0]}},
    {"an empty list empties the rows", {}, {}},
};

TEST(GS1, LoadAndSave)
{
    for (const LoadCase& c : loadCases)
    {
        SCOPED_TRACE(c.name);
        QUndoStack undo;
        GS1 list(&undo);
        // The row present beforehand shows that load() replaces the rows and does not append to
        // them.
        list.set_generatorsLibItems({BAD_GTIN}, true);
        list.load(c.saved);
        EXPECT_EQ(list.rows(), c.expectedRows);
        EXPECT_EQ(undo.count(), 0);

        GS1 copy(&undo);
        // A round trip through save() must give equal rows, without tying the test to the exact
        // saved form.
        copy.load(list.save());
        EXPECT_EQ(copy.rows(), c.expectedRows);
    }
}

struct LegacyCase
{
    const char* name;
    QString text;
    Rows expectedRows;
};

// The legacy form writes each AI in braces, followed by its data.
const LegacyCase legacyCases[] = {
    {"two items", "{01}09506000134352{10}ABC123", TWO_ROWS},
    {"text before the first brace is ignored", "x{10} A B ", {{"10", " A B ", ""}}},
    {"an empty AI", "{}123", {{"", "123", ""}}},
    {"no braces", "0109506000134352", {}},
};

TEST(GS1, LoadLegacyString)
{
    for (const LegacyCase& c : legacyCases)
    {
        SCOPED_TRACE(c.name);
        QUndoStack undo;
        GS1 list(&undo);
        // This row must be gone afterwards even if the text has no braces and yields no rows.
        list.set_generatorsLibItems({LOT}, true);
        list.loadLegacyString(c.text);
        EXPECT_EQ(list.rows(), c.expectedRows);
        EXPECT_EQ(undo.count(), 0);
    }
}

TEST(GS1, RoleNames)
{
    QUndoStack undo;
    const GS1 list(&undo);
    // Qt::UserRole is 256, so the roles count up from the first value after it. A view looks up
    // the values by these names.
    const QHash<int, QByteArray> expected{{257, "appid"}, {258, "data"}, {259, "status"}};
    EXPECT_EQ(list.roleNames(), expected);
}

} // namespace
