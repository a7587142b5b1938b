// The height of the bars of a linear symbol.
#pragma once

#include "model/SavedFields.h"

#include <QObject>
#include <QVariantMap>

class QUndoStack;

namespace Model::Elements
{

/// Bar height (IBarHeight). Every WRITE is the undoable setter; set_<property>(value, true) changes the value without
/// an undo step.
class BarHeight : public QObject
{
    Q_OBJECT
    Q_PROPERTY(
        bool automaticBarHeight READ automaticBarHeight WRITE set_automaticBarHeight NOTIFY automaticBarHeight_changed)
    Q_PROPERTY(double barHeight READ barHeight WRITE set_barHeight NOTIFY barHeight_changed)

public:
    /// `undo` is the document's undo stack; it must outlive every change made through this element.
    explicit BarHeight(QUndoStack* undo);

    bool automaticBarHeight() const { return m_automaticBarHeight; }
    double barHeight() const { return m_barHeight; }

    void set_automaticBarHeight(bool value, bool direct = false);
    /// Millimetres, clamped to [1, 100]; used when automaticBarHeight is off.
    void set_barHeight(double value, bool direct = false);

    /// The saved form of the fields, keyed as in saved barcode files.
    QVariantMap save() const;
    /// Applies a saved map through the setters' direct path: no undo step, numbers clamped, absent keys and
    /// option texts that are not in the list keep the current value.
    void load(const QVariantMap& map);
    /// The keys of a saved map that load() reads, found once so that many elements (the rows of a batch) load them
    /// without searching the map again.
    static FoundFields<BarHeight> find(const QVariantMap& map);
    /// Applies found keys as load() applies the map they were found in.
    void load(const FoundFields<BarHeight>& found);

signals:
    void automaticBarHeight_changed();
    void barHeight_changed();

private:
    QUndoStack* m_undo;
    bool m_automaticBarHeight = true;
    double m_barHeight = 22.85;
};

} // namespace Model::Elements
