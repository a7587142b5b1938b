// One text of a document: the data, multi-line data or add-on digits.
#pragma once

#include "model/SavedFields.h"

#include <QObject>
#include <QString>
#include <QVariantMap>

class QUndoStack;

namespace Model::Elements
{

/// One text: the data (single or multi-line) or the add-on digits. Every WRITE is the undoable setter;
/// set_<property>(value, true) changes the value without an undo step.
class StringProperty : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE set_text NOTIFY text_changed)

public:
    /// `undo` is the document's undo stack; it must outlive every change made through this element.
    explicit StringProperty(QUndoStack* undo);

    const QString& text() const { return m_text; }

    void set_text(const QString& value, bool direct = false);

    /// The saved form of the fields, keyed as in saved barcode files.
    QVariantMap save() const;
    /// Applies a saved map through the setters' direct path: no undo step, numbers clamped, absent keys and
    /// option texts that are not in the list keep the current value.
    void load(const QVariantMap& map);
    /// The keys of a saved map that load() reads, found once so that many elements (the rows of a batch) load them
    /// without searching the map again.
    static FoundFields<StringProperty> find(const QVariantMap& map);
    /// Applies found keys as load() applies the map they were found in.
    void load(const FoundFields<StringProperty>& found);

signals:
    void text_changed();

private:
    QUndoStack* m_undo;
    QString m_text;
};

} // namespace Model::Elements
