// The text printed with the bars and its font.
#pragma once

#include "model/SavedFields.h"

#include <QObject>
#include <QString>
#include <QVariantMap>

class QUndoStack;

namespace Model::Elements
{

/// The human-readable text and its font (IHumanReadableText). Every WRITE is the undoable setter; set_<property>(value,
/// true) changes the value without an undo step.
class HumanReadableText : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool visible READ visible WRITE set_visible NOTIFY visible_changed)
    Q_PROPERTY(bool autoSize READ autoSize WRITE set_autoSize NOTIFY autoSize_changed)
    Q_PROPERTY(QString fontFamily READ fontFamily WRITE set_fontFamily NOTIFY fontFamily_changed)
    Q_PROPERTY(QString fontStyle READ fontStyle WRITE set_fontStyle NOTIFY fontStyle_changed)
    Q_PROPERTY(double size READ size WRITE set_size NOTIFY size_changed)

public:
    /// `undo` is the document's undo stack; it must outlive every change made through this element.
    explicit HumanReadableText(QUndoStack* undo);

    bool visible() const { return m_visible; }
    bool autoSize() const { return m_autoSize; }
    const QString& fontFamily() const { return m_fontFamily; }
    const QString& fontStyle() const { return m_fontStyle; }
    double size() const { return m_size; }

    void set_visible(bool value, bool direct = false);
    void set_autoSize(bool value, bool direct = false);
    void set_fontFamily(const QString& value, bool direct = false);
    void set_fontStyle(const QString& value, bool direct = false);
    /// Points, clamped to [1, 100]; used when autoSize is off.
    void set_size(double value, bool direct = false);

    /// Sets family and style as one undo step, pushed even when both are unchanged.
    Q_INVOKABLE void setFont(QString family, QString style);

    /// The saved form of the fields, keyed as in saved barcode files.
    QVariantMap save() const;
    /// Applies a saved map through the setters' direct path: no undo step, numbers clamped, absent keys and
    /// option texts that are not in the list keep the current value.
    void load(const QVariantMap& map);
    /// The keys of a saved map that load() reads, found once so that many elements (the rows of a batch) load them
    /// without searching the map again.
    static FoundFields<HumanReadableText> find(const QVariantMap& map);
    /// Applies found keys as load() applies the map they were found in.
    void load(const FoundFields<HumanReadableText>& found);

signals:
    void visible_changed();
    void autoSize_changed();
    void fontFamily_changed();
    void fontStyle_changed();
    void size_changed();

private:
    QUndoStack* m_undo;
    bool m_visible = true;
    bool m_autoSize = true;
    QString m_fontFamily;
    QString m_fontStyle;
    double m_size = 10.0;
};

} // namespace Model::Elements
