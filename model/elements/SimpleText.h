// The placement of a plain text line under or over the symbol.
#pragma once

#include "model/SavedFields.h"

#include <QObject>
#include <QVariantMap>

class QUndoStack;

namespace Model::Elements
{

/// Placement of a plain text line (ISimpleText). Every WRITE is the undoable setter; set_<property>(value, true)
/// changes the value without an undo step.
class SimpleText : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool below READ below WRITE set_below NOTIFY below_changed)
    Q_PROPERTY(double distance READ distance WRITE set_distance NOTIFY distance_changed)

public:
    /// `undo` is the document's undo stack; it must outlive every change made through this element.
    explicit SimpleText(QUndoStack* undo);

    bool below() const { return m_below; }
    double distance() const { return m_distance; }

    void set_below(bool value, bool direct = false);
    /// Distance from the symbol in millimetres, clamped to [0, 100].
    void set_distance(double value, bool direct = false);

    /// The saved form of the fields, keyed as in saved barcode files.
    QVariantMap save() const;
    /// Applies a saved map through the setters' direct path: no undo step, numbers clamped, absent keys and
    /// option texts that are not in the list keep the current value.
    void load(const QVariantMap& map);
    /// The keys of a saved map that load() reads, found once so that many elements (the rows of a batch) load them
    /// without searching the map again.
    static FoundFields<SimpleText> find(const QVariantMap& map);
    /// Applies found keys as load() applies the map they were found in.
    void load(const FoundFields<SimpleText>& found);

signals:
    void below_changed();
    void distance_changed();

private:
    QUndoStack* m_undo;
    bool m_below = true;
    double m_distance = 1.0;
};

} // namespace Model::Elements
