// The GS1 element string of a document as an editable list of Application Identifiers and their data.
#pragma once

#include "barcodeslib/Records.h"

#include <QAbstractListModel>
#include <QString>
#include <QVariantList>
#include <QVector>
#include <ostream>
#include <vector>

class QUndoStack;

namespace Model::Elements
{

/// One item as typed, with the message of its last known error ("" when fine or unknown).
struct GS1Row
{
    QString appid;
    QString data;
    QString status;

    bool operator==(const GS1Row& o) const { return appid == o.appid && data == o.data && status == o.status; }
};

void PrintTo(const GS1Row& row, std::ostream* os);

/// The items of a GS1 symbology (IGS1Data) as a list model with the roles "appid", "data" and "status". Every
/// edit is one undo step of its own; edits never merge.
class GS1 : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role
    {
        AppIdRole = Qt::UserRole + 1,
        DataRole,
        StatusRole,
    };

    /// `undo` is the document's undo stack; it must outlive every change made through this element.
    explicit GS1(QUndoStack* undo);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    /// Writes appid or data of a row as one undo step, even when the text is unchanged; other roles are refused.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QHash<int, QByteArray> roleNames() const override;

    /// Inserts an empty row at 0 .. count (count appends); any other position is ignored.
    Q_INVOKABLE void insertItem(int index);
    /// Removes a row; a position outside 0 .. count - 1 is ignored.
    Q_INVOKABLE void removeItem(int index);

    const QVector<GS1Row>& rows() const { return m_rows; }

    /// Replaces every row by the items, each status being its error's message; `direct` makes no undo step.
    void set_generatorsLibItems(const std::vector<BarcodesLib::GS1Item>& items, bool direct);
    /// The rows as items with error 0, appid and data in UTF-8.
    std::vector<BarcodesLib::GS1Item> generatorsLibItems() const;
    /// Refreshes the status column from the items a generator returned after validating these rows. Items that do
    /// not match the rows are logged and leave the remaining statuses alone.
    void updateStatus(const std::vector<BarcodesLib::GS1Item>& items);

    /// Fills from the saved form (a list of maps with "appid" and "data"), without undo step.
    void load(const QVariantList& list);
    /// The saved form: one map with "appid" and "data" per row.
    QVariantList save() const;
    /// Fills from the legacy text form "{AI}data{AI}data...", without undo step.
    void loadLegacyString(const QString& text);

private:
    bool isRow(int row) const { return row >= 0 && row < m_rows.size(); }
    void insertRow(int row, const GS1Row& value);
    void eraseRow(int row);
    void writeRow(int row, const GS1Row& value);
    void resetRows(const QVector<GS1Row>& rows);

    QUndoStack* m_undo;
    QVector<GS1Row> m_rows;
};

} // namespace Model::Elements
