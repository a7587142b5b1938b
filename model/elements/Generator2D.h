// The drawn width and automatic setup of a two-dimensional symbol.
#pragma once

#include "model/SavedFields.h"

#include <QObject>
#include <QVariantMap>

class QUndoStack;

namespace Model::Elements
{

/// Width and automatic setup of two-dimensional symbols (IGenerator2D). Every WRITE is the undoable setter;
/// set_<property>(value, true) changes the value without an undo step.
class Generator2D : public QObject
{
    Q_OBJECT
    Q_PROPERTY(double symbolWidth READ symbolWidth WRITE set_symbolWidth NOTIFY symbolWidth_changed)
    Q_PROPERTY(bool automaticSetup READ automaticSetup WRITE set_automaticSetup NOTIFY automaticSetup_changed)

public:
    /// `undo` is the document's undo stack; it must outlive every change made through this element.
    explicit Generator2D(QUndoStack* undo);

    double symbolWidth() const { return m_symbolWidth; }
    bool automaticSetup() const { return m_automaticSetup; }

    /// Symbol width in millimetres, clamped to [1, 1000].
    void set_symbolWidth(double value, bool direct = false);
    /// While on, the symbol chooses its own size and columns.
    void set_automaticSetup(bool value, bool direct = false);

    /// The saved form of the fields, keyed as in saved barcode files.
    QVariantMap save() const;
    /// Applies a saved map through the setters' direct path: no undo step, numbers clamped, absent keys and
    /// option texts that are not in the list keep the current value.
    void load(const QVariantMap& map);
    /// The keys of a saved map that load() reads, found once so that many elements (the rows of a batch) load them
    /// without searching the map again.
    static FoundFields<Generator2D> find(const QVariantMap& map);
    /// Applies found keys as load() applies the map they were found in.
    void load(const FoundFields<Generator2D>& found);

signals:
    void symbolWidth_changed();
    void automaticSetup_changed();

private:
    QUndoStack* m_undo;
    double m_symbolWidth = 4.2;
    bool m_automaticSetup = true;
};

} // namespace Model::Elements
