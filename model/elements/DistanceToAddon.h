// The gap between the main symbol and its add-on.
#pragma once

#include <QObject>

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

signals:
    void distance_changed();

private:
    QUndoStack* m_undo;
    int m_distance = 7;
};

} // namespace Model::Elements
