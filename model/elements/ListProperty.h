// A choice among the named options that a generator offers.
#pragma once

#include "model/SavedFields.h"

#include <QObject>
#include <QStringList>
#include <QVariantMap>

class QUndoStack;

namespace Model::Elements
{

/// A choice among a generator's named options; the document stores the index. Every WRITE is the undoable setter;
/// set_<property>(value, true) changes the value without an undo step.
class ListProperty : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QStringList list READ list NOTIFY list_changed)
    Q_PROPERTY(int index READ index WRITE set_index NOTIFY index_changed)

public:
    /// `undo` is the document's undo stack; it must outlive every change made through this element.
    explicit ListProperty(QUndoStack* undo);

    const QStringList& list() const { return m_list; }
    int index() const { return m_index; }

    /// The option names, replaced without an undo step.
    void set_list(const QStringList& list);
    /// Selected option, clamped to 0 .. count - 1 of list (upper limit first).
    void set_index(int value, bool direct = false);

    /// The saved form of the fields, keyed as in saved barcode files.
    QVariantMap save() const;
    /// Applies a saved map through the setters' direct path: no undo step, numbers clamped, absent keys and
    /// option texts that are not in the list keep the current value.
    void load(const QVariantMap& map);
    /// The keys of a saved map that load() reads, found once so that many elements (the rows of a batch) load them
    /// without searching the map again.
    static FoundFields<ListProperty> find(const QVariantMap& map);
    /// Applies found keys as load() applies the map they were found in.
    void load(const FoundFields<ListProperty>& found);

signals:
    void list_changed();
    void index_changed();

private:
    QUndoStack* m_undo;
    QStringList m_list;
    int m_index = 0;
};

} // namespace Model::Elements
