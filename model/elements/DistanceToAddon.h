// The gap between the main symbol and its add-on.
#pragma once

#include "model/SavedFields.h"

#include <QObject>
#include <QVariantMap>

class QUndoStack;

namespace Model::Elements
{

/// Gap between the main symbol and the add-on, in modules (IDistanceToAddon). Every WRITE is the undoable setter;
/// set_<property>(value, true) changes the value without an undo step.
class DistanceToAddon : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int distance READ distance WRITE set_distance NOTIFY distance_changed)

public:
    /// `undo` is the document's undo stack; it must outlive every change made through this element.
    explicit DistanceToAddon(QUndoStack* undo);

    int distance() const { return m_distance; }

    /// Modules, clamped to [5, 50].
    void set_distance(int value, bool direct = false);

    /// The saved form of the fields, keyed as in saved barcode files.
    QVariantMap save() const;
    /// Applies a saved map through the setters' direct path: no undo step, numbers clamped, absent keys and
    /// option texts that are not in the list keep the current value.
    void load(const QVariantMap& map);
    /// The keys of a saved map that load() reads, found once so that many elements (the rows of a batch) load them
    /// without searching the map again.
    static FoundFields<DistanceToAddon> find(const QVariantMap& map);
    /// Applies found keys as load() applies the map they were found in.
    void load(const FoundFields<DistanceToAddon>& found);

signals:
    void distance_changed();

private:
    QUndoStack* m_undo;
    int m_distance = 7;
};

} // namespace Model::Elements
