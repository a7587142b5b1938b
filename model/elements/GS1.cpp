/*
 * Holds the items of a GS1 symbol as a flat list model whose edits go through the undo stack. An
 * edit builds a command with the old and new state and pushes it; the push runs redo at once, and
 * redo and undo change the rows through insertRow, eraseRow, writeRow and resetRows, which also
 * notify the views. Loading and direct replacement call resetRows without a command. The status
 * column is no user edit: it comes from generator items and is left out of the saved form.
 */
#include "model/elements/GS1.h"

#include "model/CommandId.h"
#include "model/ProblemInfo.h"

#include <QRegularExpression>
#include <QUndoCommand>
#include <QUndoStack>
#include <spdlog/spdlog.h>
#include <string>

namespace Model::Elements
{

namespace
{

// Shared by load and save. These are keys of the saved form, so changing one makes rows saved
// earlier load with that text empty.
const QString APPID_KEY = QStringLiteral("appid");
const QString DATA_KEY = QStringLiteral("data");

// Only the message of the error is kept, not its code, which is why generatorsLibItems cannot give
// the code back and writes 0.
GS1Row rowFromItem(const BarcodesLib::GS1Item& item)
{
    return {QString::fromStdString(item.appid), QString::fromStdString(item.data), errorMessage(item.error)};
}

// The commands of this list never merge: each one is a step of its own.
class GS1Command : public QUndoCommand
{
public:
    explicit GS1Command(const QString& text) { setText(text); }
    int id() const override { return static_cast<int>(CommandId::NoMerge); }
};

} // namespace

// A row with appid 01, data 123 and no status prints as GS1Row{(01)123, ""}.
void PrintTo(const GS1Row& row, std::ostream* os)
{
    *os << "GS1Row{(" << row.appid.toStdString() << ")" << row.data.toStdString() << ", \"" << row.status.toStdString()
        << "\"}";
}

GS1::GS1(QUndoStack* undo) : m_undo(undo)
{
}

int GS1::rowCount(const QModelIndex&) const
{
    return m_rows.size();
}

QVariant GS1::data(const QModelIndex& index, int role) const
{
    // An invalid index has row -1, so this check refuses it as well.
    if (!isRow(index.row()))
    {
        return QVariant();
    }
    const GS1Row& row = m_rows[index.row()];
    switch (role)
    {
    case AppIdRole:
        return row.appid;
    case DataRole:
        return row.data;
    case StatusRole:
        return row.status;
    default:
        return QVariant();
    }
}

bool GS1::setData(const QModelIndex& index, const QVariant& value, int role)
{
    const int row = index.row();
    if (!isRow(row) || (role != AppIdRole && role != DataRole))
    {
        return false;
    }
    // Works on a copy so that m_rows still holds the old row when the command is built. The copy
    // keeps the old status until updateStatus sets a new one.
    GS1Row changed = m_rows[row];
    (role == AppIdRole ? changed.appid : changed.data) = value.toString();

    class Command : public GS1Command
    {
    public:
        Command(GS1* list, int row, const GS1Row& oldRow, const GS1Row& newRow)
            : GS1Command(QStringLiteral("Change GS1 item")), m_list(list), m_row(row), m_oldRow(oldRow),
              m_newRow(newRow)
        {
        }
        void undo() override { m_list->writeRow(m_row, m_oldRow); }
        void redo() override { m_list->writeRow(m_row, m_newRow); }

    private:
        GS1* m_list;
        int m_row;
        // Whole rows are stored, so undo also brings back the status the row had at the time of
        // the edit.
        GS1Row m_oldRow;
        GS1Row m_newRow;
    };

    // The push calls redo, and that is what writes the row; writing it here too would announce the
    // change twice.
    m_undo->push(new Command(this, row, m_rows[row], changed));
    return true;
}

QHash<int, QByteArray> GS1::roleNames() const
{
    return {{AppIdRole, "appid"}, {DataRole, "data"}, {StatusRole, "status"}};
}

void GS1::insertItem(int index)
{
    // An index equal to the row count is valid and appends: with 3 rows, 0 to 3 are accepted and 4
    // is ignored.
    if (index < 0 || index > m_rows.size())
    {
        return;
    }

    class Command : public GS1Command
    {
    public:
        Command(GS1* list, int row) : GS1Command(QStringLiteral("Add GS1 item")), m_list(list), m_row(row) {}
        void undo() override { m_list->eraseRow(m_row); }
        void redo() override { m_list->insertRow(m_row, GS1Row()); }

    private:
        GS1* m_list;
        // The position fits on undo as long as rows change only through the stack, because later
        // edits are taken back first.
        int m_row;
    };

    m_undo->push(new Command(this, index));
}

void GS1::removeItem(int index)
{
    if (!isRow(index))
    {
        return;
    }

    class Command : public GS1Command
    {
    public:
        Command(GS1* list, int row, const GS1Row& removed)
            : GS1Command(QStringLiteral("Remove GS1 item")), m_list(list), m_row(row), m_removed(removed)
        {
        }
        void undo() override { m_list->insertRow(m_row, m_removed); }
        void redo() override { m_list->eraseRow(m_row); }

    private:
        GS1* m_list;
        int m_row;
        // Copied before redo erases the row, so undo can put back its texts and status.
        GS1Row m_removed;
    };

    m_undo->push(new Command(this, index, m_rows[index]));
}

void GS1::set_generatorsLibItems(const std::vector<BarcodesLib::GS1Item>& items, bool direct)
{
    QVector<GS1Row> rows;
    rows.reserve(static_cast<int>(items.size()));
    for (const auto& item : items)
    {
        rows.append(rowFromItem(item));
    }
    // The direct path leaves the stack untouched, so this replacement cannot be undone.
    if (direct)
    {
        resetRows(rows);
        return;
    }

    class Command : public GS1Command
    {
    public:
        Command(GS1* list, const QVector<GS1Row>& oldRows, const QVector<GS1Row>& newRows)
            : GS1Command(QStringLiteral("Change GS1 items")), m_list(list), m_oldRows(oldRows), m_newRows(newRows)
        {
        }
        void undo() override { m_list->resetRows(m_oldRows); }
        void redo() override { m_list->resetRows(m_newRows); }

    private:
        GS1* m_list;
        QVector<GS1Row> m_oldRows;
        QVector<GS1Row> m_newRows;
    };

    // Both complete lists are stored. QVector shares its data until one side is written, so
    // keeping them is cheap while the rows stay unchanged.
    m_undo->push(new Command(this, m_rows, rows));
}

std::vector<BarcodesLib::GS1Item> GS1::generatorsLibItems() const
{
    std::vector<BarcodesLib::GS1Item> items;
    items.reserve(static_cast<size_t>(m_rows.size()));
    for (const GS1Row& row : m_rows)
    {
        items.push_back({0, row.appid.toStdString(), row.data.toStdString()});
    }
    return items;
}

void GS1::updateStatus(const std::vector<BarcodesLib::GS1Item>& items)
{
    // Items are matched to rows by position, so the counts must agree before items is indexed
    // below.
    if (items.size() != static_cast<size_t>(m_rows.size()))
    {
        spdlog::error("GS1::updateStatus() arrays are different: {} vs {} elements", items.size(), m_rows.size());
        return;
    }
    QVector<int> changed;
    for (int i = 0; i < m_rows.size(); ++i)
    {
        const auto& item = items[static_cast<size_t>(i)];
        GS1Row& row = m_rows[i];
        const std::string appid = row.appid.toStdString();
        const std::string data = row.data.toStdString();
        if (appid != item.appid || data != item.data)
        {
            spdlog::error("GS1::updateStatus() items at index {} are not the same: '({}){}' against '({}){}'", i,
                          item.appid, item.data, appid, data);
            return;
        }
        const QString status = errorMessage(item.error);
        // A row with an unchanged message is not recorded, so its views are not refreshed.
        if (status != row.status)
        {
            row.status = status;
            changed.append(i);
        }
    }
    for (int i : changed)
    {
        emit dataChanged(index(i), index(i), {});
    }
}

void GS1::load(const QVariantList& list)
{
    QVector<GS1Row> rows;
    for (const QVariant& entry : list)
    {
        const QVariantMap map = entry.toMap();
        // Entries that are no map, or an empty one, are skipped. A map lacking one key still gives
        // a row, with that text empty.
        if (entry.type() != QVariant::Map || map.isEmpty())
        {
            continue;
        }
        rows.append({map.value(APPID_KEY).toString(), map.value(DATA_KEY).toString(), QString()});
    }
    // Runs for an empty list too, which clears the rows.
    resetRows(rows);
}

QVariantList GS1::save() const
{
    QVariantList list;
    for (const GS1Row& row : m_rows)
    {
        list.append(QVariantMap{{APPID_KEY, row.appid}, {DATA_KEY, row.data}});
    }
    return list;
}

void GS1::loadLegacyString(const QString& text)
{
    // Old files kept the element string as "{AI}data" pairs; text before the first brace carries nothing.
    const QRegularExpression item(QStringLiteral("\\{(\\d*)\\}([^\\{]*)"));
    // The text "x{01}123{10}AB" gives the rows 01 with 123 and 10 with AB. "{}5" gives an empty
    // appid with 5, while a brace group holding anything but digits matches nothing and is dropped
    // with its data.
    QVector<GS1Row> rows;
    auto matches = item.globalMatch(text);
    while (matches.hasNext())
    {
        const auto match = matches.next();
        rows.append({match.captured(1), match.captured(2), QString()});
    }
    resetRows(rows);
}

void GS1::insertRow(int row, const GS1Row& value)
{
    // First and last are inclusive, so passing row twice announces one row. The begin call must
    // come before the change and the end call after it, or views lose track of the rows.
    beginInsertRows(QModelIndex(), row, row);
    m_rows.insert(row, value);
    endInsertRows();
}

void GS1::eraseRow(int row)
{
    beginRemoveRows(QModelIndex(), row, row);
    m_rows.remove(row);
    endRemoveRows();
}

void GS1::writeRow(int row, const GS1Row& value)
{
    m_rows[row] = value;
    // The empty role list tells views that any role of the row may have changed.
    emit dataChanged(index(row), index(row), {});
}

void GS1::resetRows(const QVector<GS1Row>& rows)
{
    // A reset invalidates the persistent indexes views hold, so it is kept for replacing the whole
    // list; single edits use the finer notifications above.
    beginResetModel();
    m_rows = rows;
    endResetModel();
}

} // namespace Model::Elements
