// The bar width adjustment of a linear symbol.
#pragma once

#include "model/SavedFields.h"

#include <QObject>
#include <QVariantMap>

class QUndoStack;

namespace Model::Elements
{

/// Bar width adjustment of linear symbols (IGenerator1D). Every WRITE is the undoable setter; set_<property>(value,
/// true) changes the value without an undo step.
class Generator1D : public QObject
{
    Q_OBJECT
    Q_PROPERTY(double widthAdjustment READ widthAdjustment WRITE set_widthAdjustment NOTIFY widthAdjustment_changed)

public:
    /// `undo` is the document's undo stack; it must outlive every change made through this element.
    explicit Generator1D(QUndoStack* undo);

    double widthAdjustment() const { return m_widthAdjustment; }

    /// Bar width adjustment in millimetres, clamped to [-1, 1].
    void set_widthAdjustment(double value, bool direct = false);

    /// The saved form of the fields, keyed as in saved barcode files.
    QVariantMap save() const;
    /// Applies a saved map through the setters' direct path: no undo step, numbers clamped, absent keys and
    /// option texts that are not in the list keep the current value.
    void load(const QVariantMap& map);
    /// The keys of a saved map that load() reads, found once so that many elements (the rows of a batch) load them
    /// without searching the map again.
    static FoundFields<Generator1D> find(const QVariantMap& map);
    /// Applies found keys as load() applies the map they were found in.
    void load(const FoundFields<Generator1D>& found);

signals:
    void widthAdjustment_changed();

private:
    QUndoStack* m_undo;
    double m_widthAdjustment = 0.0;
};

} // namespace Model::Elements
