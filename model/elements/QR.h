// The options of QR Code symbols.
#pragma once

#include "model/SavedFields.h"

#include <QObject>
#include <QStringList>
#include <QVariantMap>

class QUndoStack;

namespace Model::Elements
{

/// QR Code options (IQRCodeSpecific). Every WRITE is the undoable setter; set_<property>(value, true) changes the value
/// without an undo step.
class QR : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QStringList bitMasks READ bitMasks NOTIFY bitMasks_changed)
    Q_PROPERTY(int bitMask READ bitMask WRITE set_bitMask NOTIFY bitMask_changed)
    Q_PROPERTY(
        bool reserveEmptySpace READ reserveEmptySpace WRITE set_reserveEmptySpace NOTIFY reserveEmptySpace_changed)
    Q_PROPERTY(bool centerEmptySpace READ centerEmptySpace WRITE set_centerEmptySpace NOTIFY centerEmptySpace_changed)
    Q_PROPERTY(int reduceEmptySpace READ reduceEmptySpace WRITE set_reduceEmptySpace NOTIFY reduceEmptySpace_changed)

public:
    /// `undo` is the document's undo stack; it must outlive every change made through this element.
    explicit QR(QUndoStack* undo);

    const QStringList& bitMasks() const { return m_bitMasks; }
    int bitMask() const { return m_bitMask; }
    bool reserveEmptySpace() const { return m_reserveEmptySpace; }
    bool centerEmptySpace() const { return m_centerEmptySpace; }
    int reduceEmptySpace() const { return m_reduceEmptySpace; }

    /// The mask names, replaced without an undo step.
    void set_bitMasks(const QStringList& bitMasks);
    /// Selected mask, clamped to 0 .. count - 1 of bitMasks.
    void set_bitMask(int value, bool direct = false);
    void set_reserveEmptySpace(bool value, bool direct = false);
    void set_centerEmptySpace(bool value, bool direct = false);
    /// Modules, clamped to [0, 177].
    void set_reduceEmptySpace(int value, bool direct = false);

    /// The saved form of the fields, keyed as in saved barcode files.
    QVariantMap save() const;
    /// Applies a saved map through the setters' direct path: no undo step, numbers clamped, absent keys and
    /// option texts that are not in the list keep the current value.
    void load(const QVariantMap& map);
    /// The keys of a saved map that load() reads, found once so that many elements (the rows of a batch) load them
    /// without searching the map again.
    static FoundFields<QR> find(const QVariantMap& map);
    /// Applies found keys as load() applies the map they were found in.
    void load(const FoundFields<QR>& found);

signals:
    void bitMasks_changed();
    void bitMask_changed();
    void reserveEmptySpace_changed();
    void centerEmptySpace_changed();
    void reduceEmptySpace_changed();

private:
    QUndoStack* m_undo;
    QStringList m_bitMasks;
    int m_bitMask = 0;
    bool m_reserveEmptySpace = false;
    bool m_centerEmptySpace = true;
    int m_reduceEmptySpace = 4;
};

} // namespace Model::Elements
