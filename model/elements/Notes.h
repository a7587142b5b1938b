// The free notes of the user.
#pragma once

#include "model/SavedFields.h"

#include <QObject>
#include <QString>
#include <QVariantMap>

class QUndoStack;

namespace Model::Elements
{

/// Free notes. Every WRITE is the undoable setter; set_<property>(value, true) changes the value without an undo step.
class Notes : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString customer READ customer WRITE set_customer NOTIFY customer_changed)
    Q_PROPERTY(QString comments READ comments WRITE set_comments NOTIFY comments_changed)

public:
    /// `undo` is the document's undo stack; it must outlive every change made through this element.
    explicit Notes(QUndoStack* undo);

    const QString& customer() const { return m_customer; }
    const QString& comments() const { return m_comments; }

    void set_customer(const QString& value, bool direct = false);
    void set_comments(const QString& value, bool direct = false);

    /// The saved form of the fields, keyed as in saved barcode files.
    QVariantMap save() const;
    /// Applies a saved map through the setters' direct path: no undo step, numbers clamped, absent keys and
    /// option texts that are not in the list keep the current value.
    void load(const QVariantMap& map);
    /// The keys of a saved map that load() reads, found once so that many elements (the rows of a batch) load them
    /// without searching the map again.
    static FoundFields<Notes> find(const QVariantMap& map);
    /// Applies found keys as load() applies the map they were found in.
    void load(const FoundFields<Notes>& found);

signals:
    void customer_changed();
    void comments_changed();

private:
    QUndoStack* m_undo;
    QString m_customer;
    QString m_comments;
};

} // namespace Model::Elements
