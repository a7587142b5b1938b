// One switch of a document, such as the check digit or the light margin indicator.
#pragma once

#include "model/SavedFields.h"

#include <QObject>
#include <QVariantMap>

class QUndoStack;

namespace Model::Elements
{

/// One switch: light margin indicator, start/stop characters, check digit, full ASCII or square symbol. Every WRITE is
/// the undoable setter; set_<property>(value, true) changes the value without an undo step.
class BoolProperty : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool enabled READ enabled WRITE set_enabled NOTIFY enabled_changed)

public:
    /// `undo` is the document's undo stack; it must outlive every change made through this element.
    explicit BoolProperty(QUndoStack* undo);

    bool enabled() const { return m_enabled; }

    void set_enabled(bool value, bool direct = false);

    /// The saved form of the fields, keyed as in saved barcode files.
    QVariantMap save() const;
    /// Applies a saved map through the setters' direct path: no undo step, numbers clamped, absent keys and
    /// option texts that are not in the list keep the current value.
    void load(const QVariantMap& map);
    /// The keys of a saved map that load() reads, found once so that many elements (the rows of a batch) load them
    /// without searching the map again.
    static FoundFields<BoolProperty> find(const QVariantMap& map);
    /// Applies found keys as load() applies the map they were found in.
    void load(const FoundFields<BoolProperty>& found);

signals:
    void enabled_changed();

private:
    QUndoStack* m_undo;
    bool m_enabled = false;
};

} // namespace Model::Elements
