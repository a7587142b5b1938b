// The width of the border that a symbology draws itself.
#pragma once

#include "model/SavedFields.h"

#include <QObject>
#include <QVariantMap>

class QUndoStack;

namespace Model::Elements
{

/// Width of the symbology's own border (IBorderWidth). Every WRITE is the undoable setter; set_<property>(value, true)
/// changes the value without an undo step.
class BorderWidth : public QObject
{
    Q_OBJECT
    Q_PROPERTY(double width READ width WRITE set_width NOTIFY width_changed)

public:
    /// `undo` is the document's undo stack; it must outlive every change made through this element.
    explicit BorderWidth(QUndoStack* undo);

    double width() const { return m_width; }

    /// Millimetres, clamped to [0.01, 10].
    void set_width(double value, bool direct = false);

    /// The saved form of the fields, keyed as in saved barcode files.
    QVariantMap save() const;
    /// Applies a saved map through the setters' direct path: no undo step, numbers clamped, absent keys and
    /// option texts that are not in the list keep the current value.
    void load(const QVariantMap& map);
    /// The keys of a saved map that load() reads, found once so that many elements (the rows of a batch) load them
    /// without searching the map again.
    static FoundFields<BorderWidth> find(const QVariantMap& map);
    /// Applies found keys as load() applies the map they were found in.
    void load(const FoundFields<BorderWidth>& found);

signals:
    void width_changed();

private:
    QUndoStack* m_undo;
    double m_width = 4.8;
};

} // namespace Model::Elements
