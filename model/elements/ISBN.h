// The book number and its printed forms.
#pragma once

#include "model/SavedFields.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class QUndoStack;

namespace Model::Elements
{

/// Book number data (IPropertiesISBN). Every WRITE is the undoable setter; set_<property>(value, true) changes the
/// value without an undo step.
class ISBN : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString mainText READ mainText WRITE set_mainText NOTIFY mainText_changed)
    Q_PROPERTY(QString price READ price WRITE set_price NOTIFY price_changed)
    Q_PROPERTY(QStringList prefixes READ prefixes NOTIFY prefixes_changed)
    Q_PROPERTY(int prefix READ prefix WRITE set_prefix NOTIFY prefix_changed)
    Q_PROPERTY(QStringList priceTypes READ priceTypes NOTIFY priceTypes_changed)
    Q_PROPERTY(int priceType READ priceType WRITE set_priceType NOTIFY priceType_changed)
    Q_PROPERTY(QStringList textTypes READ textTypes NOTIFY textTypes_changed)
    Q_PROPERTY(int textType READ textType WRITE set_textType NOTIFY textType_changed)
    Q_PROPERTY(QStringList formatTypes READ formatTypes NOTIFY formatTypes_changed)
    Q_PROPERTY(int formatType READ formatType WRITE set_formatType NOTIFY formatType_changed)

public:
    /// `undo` is the document's undo stack; it must outlive every change made through this element.
    explicit ISBN(QUndoStack* undo);

    const QString& mainText() const { return m_mainText; }
    const QString& price() const { return m_price; }
    const QStringList& prefixes() const { return m_prefixes; }
    int prefix() const { return m_prefix; }
    const QStringList& priceTypes() const { return m_priceTypes; }
    int priceType() const { return m_priceType; }
    const QStringList& textTypes() const { return m_textTypes; }
    int textType() const { return m_textType; }
    const QStringList& formatTypes() const { return m_formatTypes; }
    int formatType() const { return m_formatType; }

    void set_mainText(const QString& value, bool direct = false);
    void set_price(const QString& value, bool direct = false);
    /// The prefix choices, replaced without an undo step.
    void set_prefixes(const QStringList& prefixes);
    /// Selected prefix, clamped to 0 .. count - 1 of prefixes.
    void set_prefix(int value, bool direct = false);
    /// The price type names, replaced without an undo step.
    void set_priceTypes(const QStringList& priceTypes);
    /// Selected price type, clamped to 0 .. count - 1 of priceTypes.
    void set_priceType(int value, bool direct = false);
    /// The caption kinds, replaced without an undo step.
    void set_textTypes(const QStringList& textTypes);
    /// Selected caption kind, clamped to 0 .. count - 1 of textTypes.
    void set_textType(int value, bool direct = false);
    /// The hyphenation forms, replaced without an undo step.
    void set_formatTypes(const QStringList& formatTypes);
    /// Selected hyphenation form, clamped to 0 .. count - 1 of formatTypes.
    void set_formatType(int value, bool direct = false);

    /// The saved form of the fields, keyed as in saved barcode files.
    QVariantMap save() const;
    /// Applies a saved map through the setters' direct path: no undo step, numbers clamped, absent keys and
    /// option texts that are not in the list keep the current value.
    void load(const QVariantMap& map);
    /// The keys of a saved map that load() reads, found once so that many elements (the rows of a batch) load them
    /// without searching the map again.
    static FoundFields<ISBN> find(const QVariantMap& map);
    /// Applies found keys as load() applies the map they were found in.
    void load(const FoundFields<ISBN>& found);

signals:
    void mainText_changed();
    void price_changed();
    void prefixes_changed();
    void prefix_changed();
    void priceTypes_changed();
    void priceType_changed();
    void textTypes_changed();
    void textType_changed();
    void formatTypes_changed();
    void formatType_changed();

private:
    QUndoStack* m_undo;
    QString m_mainText;
    QString m_price;
    QStringList m_prefixes;
    int m_prefix = 0;
    QStringList m_priceTypes;
    int m_priceType = 0;
    QStringList m_textTypes;
    int m_textType = 0;
    QStringList m_formatTypes;
    int m_formatType = 0;
};

} // namespace Model::Elements
