// The font of the EAN/UPC add-on digits.
#pragma once

#include "model/SavedFields.h"

#include <QObject>
#include <QString>
#include <QVariantMap>

class QUndoStack;

namespace Model::Elements
{

/// Font of the add-on digits (IAddon). Every WRITE is the undoable setter; set_<property>(value, true) changes the
/// value without an undo step.
class Addon : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool justify READ justify WRITE set_justify NOTIFY justify_changed)
    Q_PROPERTY(bool autoSize READ autoSize WRITE set_autoSize NOTIFY autoSize_changed)
    Q_PROPERTY(double fontSize READ fontSize WRITE set_fontSize NOTIFY fontSize_changed)
    Q_PROPERTY(QString fontFamily READ fontFamily WRITE set_fontFamily NOTIFY fontFamily_changed)
    Q_PROPERTY(QString fontStyle READ fontStyle WRITE set_fontStyle NOTIFY fontStyle_changed)

public:
    /// `undo` is the document's undo stack; it must outlive every change made through this element.
    explicit Addon(QUndoStack* undo);

    bool justify() const { return m_justify; }
    bool autoSize() const { return m_autoSize; }
    double fontSize() const { return m_fontSize; }
    const QString& fontFamily() const { return m_fontFamily; }
    const QString& fontStyle() const { return m_fontStyle; }

    void set_justify(bool value, bool direct = false);
    void set_autoSize(bool value, bool direct = false);
    /// Points, clamped to [1, 100]; used when autoSize is off.
    void set_fontSize(double value, bool direct = false);
    void set_fontFamily(const QString& value, bool direct = false);
    void set_fontStyle(const QString& value, bool direct = false);

    /// Sets family and style as one undo step, pushed even when both are unchanged.
    Q_INVOKABLE void setFont(QString family, QString style);

    /// The saved form of the fields, keyed as in saved barcode files.
    QVariantMap save() const;
    /// Applies a saved map through the setters' direct path: no undo step, numbers clamped, absent keys and
    /// option texts that are not in the list keep the current value.
    void load(const QVariantMap& map);
    /// The keys of a saved map that load() reads, found once so that many elements (the rows of a batch) load them
    /// without searching the map again.
    static FoundFields<Addon> find(const QVariantMap& map);
    /// Applies found keys as load() applies the map they were found in.
    void load(const FoundFields<Addon>& found);

signals:
    void justify_changed();
    void autoSize_changed();
    void fontSize_changed();
    void fontFamily_changed();
    void fontStyle_changed();

private:
    QUndoStack* m_undo;
    bool m_justify = false;
    bool m_autoSize = true;
    double m_fontSize = 10.0;
    QString m_fontFamily;
    QString m_fontStyle;
};

} // namespace Model::Elements
