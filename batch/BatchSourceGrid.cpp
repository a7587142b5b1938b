/*
 * Keeps a table of cell texts with named columns and turns its rows into data records. File input
 * passes through a suffix lookup to the matching reader, and the resulting rows become a grid once
 * it is settled whether the first row is a header. Rows are matched to columns by position and may
 * be shorter than the column list; lookups then give an empty text. Lower-cased column keys are
 * cached beside the column names, so every change of the names must be followed by a key update
 * before records are built. Two converters carry tables to and from variant lists.
 */
#include "batch/BatchSourceGrid.h"

#include "batch/DelimitedReader.h"
#include "batch/XlsxReader.h"
#include "common/Exception.h"
#include "common/FileUtils.h"

#include <QFileInfo>
#include <iterator>

namespace Batch
{

namespace
{

// Names of the columns of a table without header, by position; later columns are "var1", "var2", ...
const QString FIRST_COLUMN_NAMES[] = {QStringLiteral("data"), QStringLiteral("addon")};

// Columns that fill the record's own fields besides its variables, by lower-cased name.
struct RecordField
{
    const char* key;
    QString DataRecord::*member;
};
// A column key stores an index into this table, and the names must be lower case because they are
// compared with lower-cased column names.
constexpr RecordField RECORD_FIELDS[] = {
    {"data", &DataRecord::data},
    {"addon", &DataRecord::addon},
    {"price", &DataRecord::price},
    {"isbn", &DataRecord::isbn},
};

enum class GridFileKind
{
    Delimited,
    Workbook
};

// Data-file suffixes and their readers, in the order the file dialogs offer them.
struct GridFileFormat
{
    const char* suffix;
    GridFileKind kind;
};
constexpr GridFileFormat GRID_FILE_FORMATS[] = {
    {"txt", GridFileKind::Delimited},
    {"csv", GridFileKind::Delimited},
    {"tsv", GridFileKind::Delimited},
    {"xlsx", GridFileKind::Workbook},
};

// The comparison is exact, so the caller must lower-case the suffix first. The result points into
// the static table and needs no release; null means an unsupported suffix.
const GridFileFormat* findFormat(const QString& suffix)
{
    for (const GridFileFormat& format : GRID_FILE_FORMATS)
        if (suffix == QLatin1String(format.suffix))
            return &format;
    return nullptr;
}

// Four columns give "data", "addon", "var1", "var2": the number starts again at 1 for the third
// column, where k is 2.
QStringList generatedColumnNames(int count)
{
    QStringList names;
    for (int k = 0; k < count; ++k)
        names.append(k < 2 ? FIRST_COLUMN_NAMES[k] : QStringLiteral("var%1").arg(k - 1));
    return names;
}

} // namespace

const QString BatchSourceGrid::FILE_NAME_COLUMN = QStringLiteral("com.lumenta.tessara.FILE_NAME_COLUMN");

// Replaces the whole content; an empty table leaves the grid without columns, rows or keys.
// Without a header, the first row's width decides how many columns are named, so extra cells in
// later rows never reach a record.
void BatchSourceGrid::initFromRows(const GridRows& rows, bool firstRowIsHeader)
{
    m_columns.clear();
    m_rows.clear();
    m_keys.clear();
    if (rows.empty())
        return;
    if (firstRowIsHeader)
    {
        m_columns = rows.front();
        m_rows.assign(rows.begin() + 1, rows.end());
    }
    else
    {
        m_columns = generatedColumnNames(rows.front().size());
        m_rows = rows;
    }
    updateKeys();
}

// Renames by position only: the rows stay as they are, and their cells are read under the new
// names.
void BatchSourceGrid::setColumns(const QStringList& columns)
{
    m_columns = columns;
    updateKeys();
}

void BatchSourceGrid::appendRow(const QStringList& row)
{
    m_rows.push_back(row);
}

void BatchSourceGrid::appendRows(const GridRows& rows)
{
    m_rows.insert(m_rows.end(), rows.begin(), rows.end());
}

void BatchSourceGrid::addColumn(const QString& name, const QStringList& values)
{
    m_columns.append(name);
    updateKeys();
    // The shorter side sets the limit: with 5 rows and 3 values, the last two rows get no cell,
    // and surplus values are dropped.
    const size_t count = std::min(m_rows.size(), static_cast<size_t>(values.size()));
    for (size_t i = 0; i < count; ++i)
        m_rows[i].append(values[static_cast<int>(i)]);
}

// A column already bearing the name is kept and moves one place to the right; without one, the new
// column goes to the end. Every existing row receives the same value.
void BatchSourceGrid::insertColumn(const QString& name, const QString& value)
{
    int position = indexOfIgnoreCase(m_columns, name);
    if (position < 0)
        position = m_columns.size();
    m_columns.insert(position, name);
    updateKeys();
    for (QStringList& row : m_rows)
        row.insert(std::min(position, static_cast<int>(row.size())), value);
}

// Every column becomes a variable under its lower-cased name, and one named in the field table
// also fills that field. When two columns fill the same field, the later one wins.
DataRecord BatchSourceGrid::record(int row) const
{
    if (row < 0 || row >= rowCount())
        throw Exception(QStringLiteral("Invalid barcode index"));
    const QStringList& cells = m_rows[static_cast<size_t>(row)];
    DataRecord result;
    for (int column = 0; column < static_cast<int>(m_keys.size()); ++column)
    {
        const ColumnKey& key = m_keys[static_cast<size_t>(column)];
        const QString cell = column < cells.size() ? cells[column] : QString();
        if (key.field >= 0)
            result.*RECORD_FIELDS[key.field].member = cell;
        result.variables.insert(key.name, QVariant(cell));
    }
    return result;
}

void BatchSourceGrid::updateKeys()
{
    m_keys.clear();
    m_keys.reserve(static_cast<size_t>(m_columns.size()));
    for (const QString& column : m_columns)
    {
        // -1 marks a column that is only a variable; otherwise the loop below stores the index of
        // its record field.
        ColumnKey key{column.toLower(), -1};
        for (int field = 0; field < static_cast<int>(std::size(RECORD_FIELDS)); ++field)
            if (key.name == QLatin1String(RECORD_FIELDS[field].key))
                key.field = field;
        m_keys.push_back(std::move(key));
    }
}

// Gives one entry per row even for a column out of range, whose entries are all empty; unlike a
// lookup by name, it does not throw.
QStringList BatchSourceGrid::columnValues(int column) const
{
    QStringList values;
    for (const QStringList& row : m_rows)
        values.append(column >= 0 && column < row.size() ? row[column] : QString());
    return values;
}

// An unknown row or column is an error, but a row too short for a known column yields an empty
// text.
QString BatchSourceGrid::value(int row, const QString& columnName) const
{
    if (row < 0 || row >= rowCount())
        throw Exception(QStringLiteral("Invalid row index"));
    const int column = indexOfIgnoreCase(m_columns, columnName);
    if (column < 0)
        throw Exception(QStringLiteral("Invalid column name"));
    const QStringList& cells = m_rows[static_cast<size_t>(row)];
    return column < cells.size() ? cells[column] : QString();
}

QVariantList BatchSourceGrid::rows() const
{
    if (!m_rowCacheBuilt)
    {
        m_rowCache = rowsToVariant(m_rows).toList();
        m_rowCacheBuilt = true;
    }
    return m_rowCache;
}

QStringList supportedGridExtensions()
{
    QStringList suffixes;
    for (const GridFileFormat& format : GRID_FILE_FORMATS)
        suffixes.append(QLatin1String(format.suffix));
    return suffixes;
}

GridRows readGridFile(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        throw Exception(QStringLiteral("File not exists: ") + path);
    // Lower-casing lets "LIST.CSV" match the table; only the part after the last dot counts.
    const QString suffix = info.suffix().toLower();
    const GridFileFormat* format = findFormat(suffix);
    if (!format)
        throw Exception(QStringLiteral("Unsupported file format: ") + suffix.toUpper());
    const QByteArray bytes = readFile(path);
    if (bytes.isEmpty())
        throw Exception(QStringLiteral("Empty file"));
    return format->kind == GridFileKind::Workbook ? readXlsx(bytes) : readDelimited(bytes);
}

// Tries the first row as a header and keeps that reading only if it names a "data" column, in any
// case. Otherwise the grid is rebuilt with that row as data: a first row "code", "price" becomes
// record 0 under the generated names "data" and "addon".
std::shared_ptr<BatchSourceGrid> makeGrid(const GridRows& rows)
{
    auto grid = std::make_shared<BatchSourceGrid>();
    grid->initFromRows(rows, true);
    if (indexOfIgnoreCase(grid->columns(), QStringLiteral("data")) >= 0)
        return grid;
    grid = std::make_shared<BatchSourceGrid>();
    grid->initFromRows(rows, false);
    return grid;
}

// Accepts only a rectangular table: the first row sets the width, and one row of another width
// makes the whole result empty rather than partial.
GridRows rowsFromVariant(const QVariant& value)
{
    if (value.isNull() || !value.isValid())
        return {};
    const QVariantList list = value.toList();
    if (list.isEmpty())
        return {};
    const int width = list.front().toList().size();
    if (width == 0)
        return {};
    GridRows rows;
    rows.reserve(static_cast<size_t>(list.size()));
    for (const QVariant& item : list)
    {
        const QVariantList cells = item.toList();
        if (cells.size() != width)
            return {};
        QStringList row;
        row.reserve(width);
        for (const QVariant& cell : cells)
            row.append(cell.toString());
        rows.push_back(std::move(row));
    }
    return rows;
}

// A table without rows, or whose first row has no cells, becomes a null variant, which the reverse
// conversion reads as an empty table. Row widths are not compared here.
QVariant rowsToVariant(const GridRows& rows)
{
    if (rows.empty() || rows.front().isEmpty())
        return QVariant();
    QVariantList list;
    list.reserve(static_cast<int>(rows.size()));
    for (const QStringList& row : rows)
    {
        QVariantList cells;
        cells.reserve(row.size());
        for (const QString& cell : row)
            cells.append(QVariant(cell));
        list.append(QVariant(cells));
    }
    return list;
}

} // namespace Batch
