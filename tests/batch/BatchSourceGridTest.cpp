// The data grid: header detection, columns, inserted columns, values, QML conversion and data files.
#include "batch/BatchSourceGrid.h"

#include "common/Exception.h"
#include "tests/batch/BatchTestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace Batch
{
namespace
{

// Turns a thrown Exception into its message so that tables can hold expected errors as text. Other
// exception types pass through and fail the test, and an action that returns normally gives the
// marker "no exception", which callers compare against.
QString messageOf(const std::function<void()>& action)
{
    try
    {
        action();
    }
    catch (const Exception& e)
    {
        return e.message();
    }
    return QStringLiteral("no exception");
}

// A first row with a "data" cell, in any case, becomes the column names and no longer counts as a
// row, so two input rows give a rowCount of 1. Otherwise every row is data and names are
// generated: "data", "addon", then "var1", "var2" and so on.
TEST(BatchSourceGrid, MakeGridDetectsTheHeaderByADataColumn)
{
    struct Case
    {
        const char* name;
        GridRows rows;
        QStringList columns;
        int rowCount;
    };
    const Case cases[] = {
        {"header with DATA in any case", table({{"Name", "DATA"}, {"a", "1"}}), {"Name", "DATA"}, 1},
        {"no header: generated names", table({{"123", "abc"}, {"456", "def"}}), {"data", "addon"}, 2},
        {"four cells without header", table({{"1", "2", "3", "4"}}), {"data", "addon", "var1", "var2"}, 1},
        {"one cell without header", table({{"1"}}), {"data"}, 1},
        {"empty table", {}, {}, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto grid = makeGrid(c.rows);
        EXPECT_EQ(grid->columns(), c.columns);
        EXPECT_EQ(grid->rowCount(), c.rowCount);
    }
}

TEST(BatchSourceGrid, ValueFindsTheFirstColumnIgnoringCase)
{
    BatchSourceGrid grid;
    // Leaves two data rows, so row 2 is the first index past the end. "Name" and "name" differ
    // only in case: looking up "NAME" in row 1 has to stop at the first and give "c", not "d".
    grid.initFromRows(table({{"data", "Name", "name"}, {"1", "a", "b"}, {"2", "c", "d"}}), true);
    struct Case
    {
        const char* name;
        int row;
        const char* column;
        const char* expected;
    };
    const Case cases[] = {
        {"upper-case name", 0, "DATA", "1"},
        {"first of two equal names", 1, "NAME", "c"},
        {"negative row", -1, "data", "Invalid row index"},
        {"row past the end", 2, "data", "Invalid row index"},
        {"unknown column", 0, "price", "Invalid column name"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        QString result;
        // The lambda assigns result only if value() returns. After a throw the message is compared
        // instead, which lets one expected column serve both outcomes.
        const QString message = messageOf([&] { result = grid.value(c.row, QString::fromUtf8(c.column)); });
        EXPECT_EQ(message == QLatin1String("no exception") ? result : message, QString::fromUtf8(c.expected));
    }
}

// Where value() takes the first column of a name, a record takes the last: columns "Data" and
// "data" holding "first" and "second" give "second", both in the field and in the variables.
TEST(BatchSourceGrid, RecordsOfRows)
{
    const auto variables = [](std::initializer_list<std::pair<const char*, const char*>> pairs) {
        QVariantMap map;
        for (const auto& [key, value] : pairs)
            map.insert(QString::fromUtf8(key), QVariant(QString::fromUtf8(value)));
        return map;
    };
    struct Case
    {
        const char* name;
        GridRows rows;
        DataRecord expected;
    };
    // The DataRecord arguments run data, addon, price, isbn, variables. A field without a matching
    // column stays empty, and the four known columns appear among the variables too, under
    // lower-cased keys.
    const Case cases[] = {
        {"isbn and price columns", table({{"ISBN", "Price"}, {"978-3-16-148410-0", "12.99"}}),
         DataRecord({}, {}, "12.99", "978-3-16-148410-0",
                    variables({{"isbn", "978-3-16-148410-0"}, {"price", "12.99"}}))},
        {"later column of the same name wins", table({{"Data", "data"}, {"first", "second"}}),
         DataRecord("second", {}, {}, {}, variables({{"data", "second"}}))},
        {"other columns are variables under lower-cased names",
         table(
             {{"Data", "AddOn", "SKU", "com.lumenta.tessara.FILE_NAME_COLUMN"}, {"4006381333931", "12", "A-1", "/o"}}),
         DataRecord("4006381333931", "12", {}, {},
                    variables({{"data", "4006381333931"},
                               {"addon", "12"},
                               {"sku", "A-1"},
                               {"com.lumenta.tessara.file_name_column", "/o"}}))},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        BatchSourceGrid grid;
        grid.initFromRows(c.rows, true);
        EXPECT_EQ(grid.record(0), c.expected);
    }

    // With a single data row, -1 and 1 are the nearest indexes outside the range. record() reports
    // them with a different message from value().
    BatchSourceGrid grid;
    grid.initFromRows(table({{"data"}, {"1"}}), true);
    EXPECT_EQ(messageOf([&] { grid.record(-1); }), QStringLiteral("Invalid barcode index"));
    EXPECT_EQ(messageOf([&] { grid.record(1); }), QStringLiteral("Invalid barcode index"));
}

TEST(BatchSourceGrid, InsertAndAddColumns)
{
    BatchSourceGrid grid;
    grid.initFromRows(table({{"Data", "name"}, {"1", "a"}, {"2", "b"}}), true);
    // A new column goes directly before an existing one whose name matches in any case, so "data"
    // lands ahead of "Data". "price" has no namesake and goes to the end. insertColumn repeats one
    // value in each row, whereas addColumn takes one value per row.
    grid.insertColumn(QStringLiteral("data"), QStringLiteral("x"));
    grid.insertColumn(QStringLiteral("price"), QStringLiteral("9.99"));
    grid.addColumn(BatchSourceGrid::FILE_NAME_COLUMN, {QStringLiteral("/out/1.png"), QStringLiteral("/out/2.png")});

    EXPECT_EQ(grid.columns(), QStringList({"data", "Data", "name", "price", "com.lumenta.tessara.FILE_NAME_COLUMN"}));
    EXPECT_EQ(grid.gridRows(), table({{"x", "1", "a", "9.99", "/out/1.png"}, {"x", "2", "b", "9.99", "/out/2.png"}}));
    // The inserted column shadows the older one of the same name.
    EXPECT_EQ(grid.value(1, QStringLiteral("DATA")), QStringLiteral("x"));
    EXPECT_EQ(grid.value(1, BatchSourceGrid::FILE_NAME_COLUMN), QStringLiteral("/out/2.png"));
    EXPECT_EQ(grid.columnValues(1), QStringList({"1", "2"}));
}

// A row's record worked out from the column names as they stand, for comparison with the keys the grid keeps.
DataRecord recordFromNames(const BatchSourceGrid& grid, int row)
{
    const QStringList& cells = grid.gridRows()[static_cast<size_t>(row)];
    DataRecord record;
    const QStringList columns = grid.columns();
    for (int column = 0; column < columns.size(); ++column)
    {
        const QString key = columns[column].toLower();
        // A row may have fewer cells than there are names; the surplus names then get an empty
        // string but still appear as variables.
        const QString cell = column < cells.size() ? cells[column] : QString();
        // Pairs each reserved key with the member it fills, so the loop below can assign through
        // the member pointer.
        const std::pair<const char*, QString DataRecord::*> fields[] = {
            {"data", &DataRecord::data},
            {"addon", &DataRecord::addon},
            {"price", &DataRecord::price},
            {"isbn", &DataRecord::isbn},
        };
        for (const auto& [name, member] : fields)
            if (key == QLatin1String(name))
                record.*member = cell;
        // Inserting replaces an earlier entry under the same key, just as the field assignment
        // above does, so the last column of a name wins in both places.
        record.variables.insert(key, cell);
    }
    return record;
}

// Each case alters the names, the cells or both, and then every remaining row must give the same
// record as one worked out afresh. A new way of changing columns belongs in this table.
TEST(BatchSourceGrid, RecordsFollowEveryChangeOfColumns)
{
    struct Case
    {
        const char* name;
        std::function<void(BatchSourceGrid&)> change;
    };
    const Case cases[] = {
        {"as read", [](BatchSourceGrid&) {}},
        {"names set anew",
         [](BatchSourceGrid& g) {
             g.setColumns({"ISBN", "PRICE", "Sku"});
         }},
        {"fewer names than cells", [](BatchSourceGrid& g) { g.setColumns({"Addon"}); }},
        {"more names than cells",
         [](BatchSourceGrid& g) {
             g.setColumns({"a", "b", "c", "Data"});
         }},
        {"inserted in front of its namesake", [](BatchSourceGrid& g) { g.insertColumn("DATA", "x"); }},
        {"inserted at the end", [](BatchSourceGrid& g) { g.insertColumn("Price", "9.99"); }},
        {"added",
         [](BatchSourceGrid& g) {
             g.addColumn(BatchSourceGrid::FILE_NAME_COLUMN, {"/o/1", "/o/2"});
         }},
        {"read again without header",
         [](BatchSourceGrid& g) {
             g.initFromRows(table({{"7", "8", "9"}}), false);
         }},
        {"read again empty", [](BatchSourceGrid& g) { g.initFromRows({}, true); }},
        {"every change in turn",
         [](BatchSourceGrid& g) {
             // The new column goes before "AddOn", so the first row becomes 1, 5, 12, a.
             g.insertColumn("addon", "5");
             g.addColumn("ISBN", {"978", "979"});
             // Renames by position: the cells 1, 5, 12, a now stand under Data, isbn, Addon, data.
             // The record's data is therefore "a", taken from the later of the two data columns,
             // and isbn is "5" rather than the 978 added just before.
             g.setColumns({"Data", "isbn", "Addon", "data"});
             g.appendRow({"n1", "n2", "n3", "n4"});
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        BatchSourceGrid grid;
        // Every case starts from a fresh grid of three columns and two rows, so no change carries
        // over into the next case.
        grid.initFromRows(table({{"Data", "AddOn", "name"}, {"1", "12", "a"}, {"2", "34", "b"}}), true);
        c.change(grid);
        for (int row = 0; row < grid.rowCount(); ++row)
            EXPECT_EQ(grid.record(row), recordFromNames(grid, row)) << "row " << row;
    }
}

TEST(BatchSourceGrid, RowsForQml)
{
    struct Case
    {
        const char* name;
        QVariant value;
        GridRows expected;
    };
    // Holds a number of each kind beside the strings, to show that cells are converted to text: 1
    // becomes "1" and 2.5 becomes "2.5".
    const QVariantList square{QVariantList{"a", 1}, QVariantList{"b", 2.5}};
    // The second row is shorter than the first. The whole table is expected to come back empty,
    // not just without that row.
    const QVariantList ragged{QVariantList{"a", "b"}, QVariantList{"c"}};
    const QVariantList emptyFirst{QVariantList{}, QVariantList{"c"}};
    const Case cases[] = {
        {"cells become strings", square, table({{"a", "1"}, {"b", "2.5"}})},
        {"ragged table is refused whole", ragged, {}},
        {"empty first row", emptyFirst, {}},
        {"null value", QVariant(), {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rowsFromVariant(c.value), c.expected);
    }
    const GridRows rows = table({{"a", "b"}, {"c", "d"}});
    // The round trip is exact because the cells are already strings. An empty table becomes a null
    // variant, which the case above turns back into no rows.
    EXPECT_EQ(rowsFromVariant(rowsToVariant(rows)), rows);
    EXPECT_TRUE(rowsToVariant({}).isNull());

    BatchSourceGrid grid;
    grid.initFromRows(rows, false);
    // Reads through the property system by name, as QML does, so renaming either property breaks
    // this check.
    EXPECT_EQ(grid.property("rows").toList(), rowsToVariant(rows).toList());
    EXPECT_EQ(grid.property("columns").toStringList(), QStringList({"data", "addon"}));
}

TEST(BatchSourceGrid, ReadGridFile)
{
    // The directory is deleted with its files when this object goes out of scope, so it has to
    // live until the last case has been read.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The file is closed and its buffer flushed when the local QFile is destroyed on return, so
    // the reader finds the full content. The check is EXPECT because ASSERT cannot be used in a
    // function that returns a value.
    const auto write = [&](const QString& name, const QByteArray& content) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return file.fileName();
    };
    struct Case
    {
        const char* name;
        QString path;
        GridRows expected;
        const char* error;
    };
    // The files are written while this table is being built, before the first case runs. An empty
    // error text means that reading must succeed.
    const Case cases[] = {
        {"upper-case CSV suffix", write("list.CSV", "data;name\n1;a\n"), table({{"data", "name"}, {"1", "a"}}), ""},
        {"tab-separated TSV", write("list.tsv", "1\t2\n"), table({{"1", "2"}}), ""},
        {"workbook", fixturePath("active.xlsx"), table({{"data"}, {"right sheet"}}), ""},
        {"unsupported suffix", write("list.json", "{}"), {}, "Unsupported file format: JSON"},
        {"empty file", write("empty.txt", ""), {}, "Empty file"},
        {"missing file", dir.filePath("missing.csv"), {}, "File not exists: %1"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GridRows rows;
        // When reading throws, rows keeps its initial empty value, which is what the failing cases
        // expect.
        const QString message = messageOf([&] { rows = readGridFile(c.path); });
        QString expectedError = QString::fromUtf8(c.error);
        // The path is known only at run time, so the table holds a placeholder that is filled in
        // here. Texts without one skip this step, since arg() would warn about a missing marker.
        if (expectedError.contains(QLatin1String("%1")))
            expectedError = expectedError.arg(c.path);
        EXPECT_EQ(message, expectedError.isEmpty() ? QStringLiteral("no exception") : expectedError);
        EXPECT_EQ(rows, c.expected) << printRows(rows);
    }
    // The comparison covers the order as well as the content, so adding or rearranging a format
    // means updating this list.
    EXPECT_EQ(supportedGridExtensions(), QStringList({"txt", "csv", "tsv", "xlsx"}));
}

} // namespace
} // namespace Batch
