// The data grid of a batch run: column names and rows of cell texts, read from a data file or pasted text.
#pragma once

#include "batch/GridRows.h"
#include "model/DataRecord.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <memory>
#include <vector>

namespace Batch
{

/// Column names (may repeat, may be empty) and data rows; every row has as many cells as there are columns. Used by
/// one thread at a time; a grid read by QML is not changed afterwards.
class BatchSourceGrid : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QStringList columns READ columns CONSTANT)
    Q_PROPERTY(QVariantList rows READ rows CONSTANT)

public:
    /// The hidden column that carries each row's output path during a batch run.
    static const QString FILE_NAME_COLUMN;

    BatchSourceGrid() = default;

    /// Fills the grid from a table: with header, the first row names the columns; without, the columns are "data",
    /// "addon", "var1", "var2", ... after the first row's length. An empty table leaves the grid empty.
    void initFromRows(const GridRows& rows, bool firstRowIsHeader);

    void setColumns(const QStringList& columns);
    void appendRow(const QStringList& row);
    void appendRows(const GridRows& rows);

    /// Appends a column; values[i] goes to row i (the caller passes one value per row).
    void addColumn(const QString& name, const QStringList& values);
    /// Inserts a column holding value in every row, in front of the first column of that name (ignoring case) or
    /// at the end; the new column shadows an older one of the same name.
    void insertColumn(const QString& name, const QString& value);

    /// The row as a record: each column sets the variable of its lower-cased name, and the columns named data,
    /// addon, price and isbn (ignoring case) also set those fields; a later column wins over an earlier one of the
    /// same name. Throws Exception "Invalid barcode index".
    DataRecord record(int row) const;
    /// The cells of one column index in row order.
    QStringList columnValues(int column) const;
    /// The cell of the row under the first column named so (ignoring case). Throws Exception "Invalid row index" or
    /// "Invalid column name".
    QString value(int row, const QString& columnName) const;

    QStringList columns() const { return m_columns; }
    const GridRows& gridRows() const { return m_rows; }
    int rowCount() const { return static_cast<int>(m_rows.size()); }
    /// The rows for QML, one QVariantList of QStrings per row; built on the first read and kept.
    QVariantList rows() const;

private:
    // A column as record() reads it: its lower-cased name and the record field it fills (-1 for none).
    struct ColumnKey
    {
        QString name;
        int field;
    };

    void updateKeys();

    QStringList m_columns;
    /// One per column, kept in step with m_columns so that rows need not lower-case the names again.
    std::vector<ColumnKey> m_keys;
    GridRows m_rows;
    mutable QVariantList m_rowCache;
    mutable bool m_rowCacheBuilt = false;
};

/// The data-file extensions a grid can be read from, in the order the file dialogs offer them.
QStringList supportedGridExtensions();

/// The rows of a data file ("txt", "csv", "tsv" or "xlsx", suffix case ignored). Throws Exception "File not exists: "
/// with the path, "Unsupported file format: " with the suffix upper-cased, "Empty file", and those of the readers.
GridRows readGridFile(const QString& path);

/// A grid whose first row is the header when one of its cells is "data" (ignoring case), else a grid with generated
/// column names and every row as data.
std::shared_ptr<BatchSourceGrid> makeGrid(const GridRows& rows);

/// The table in a QML value (a list of lists); empty for a null value, an empty first row or a ragged table.
GridRows rowsFromVariant(const QVariant& value);
/// The table as a list of lists of strings; a null QVariant for no rows or an empty first row.
QVariant rowsToVariant(const GridRows& rows);

} // namespace Batch
