// The description of a wireless network.
#pragma once

#include "model/SavedFields.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class QUndoStack;

namespace Model::Elements
{

/// Wireless network access (IGeneratorWiFi). Every WRITE is the undoable setter; set_<property>(value, true) changes
/// the value without an undo step.
class WiFi : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString ssid READ ssid WRITE set_ssid NOTIFY ssid_changed)
    Q_PROPERTY(QString password READ password WRITE set_password NOTIFY password_changed)
    Q_PROPERTY(bool hidden READ hidden WRITE set_hidden NOTIFY hidden_changed)
    Q_PROPERTY(QStringList encryptions READ encryptions NOTIFY encryptions_changed)
    Q_PROPERTY(int encryption READ encryption WRITE set_encryption NOTIFY encryption_changed)

public:
    /// `undo` is the document's undo stack; it must outlive every change made through this element.
    explicit WiFi(QUndoStack* undo);

    const QString& ssid() const { return m_ssid; }
    const QString& password() const { return m_password; }
    bool hidden() const { return m_hidden; }
    const QStringList& encryptions() const { return m_encryptions; }
    int encryption() const { return m_encryption; }

    void set_ssid(const QString& value, bool direct = false);
    void set_password(const QString& value, bool direct = false);
    void set_hidden(bool value, bool direct = false);
    /// The encryption names, replaced without an undo step.
    void set_encryptions(const QStringList& encryptions);
    /// Selected encryption, clamped to 0 .. count - 1 of encryptions.
    void set_encryption(int value, bool direct = false);

    /// The saved form of the fields, keyed as in saved barcode files.
    QVariantMap save() const;
    /// Applies a saved map through the setters' direct path: no undo step, numbers clamped, absent keys and
    /// option texts that are not in the list keep the current value.
    void load(const QVariantMap& map);
    /// The keys of a saved map that load() reads, found once so that many elements (the rows of a batch) load them
    /// without searching the map again.
    static FoundFields<WiFi> find(const QVariantMap& map);
    /// Applies found keys as load() applies the map they were found in.
    void load(const FoundFields<WiFi>& found);

signals:
    void ssid_changed();
    void password_changed();
    void hidden_changed();
    void encryptions_changed();
    void encryption_changed();

private:
    QUndoStack* m_undo;
    QString m_ssid;
    QString m_password;
    bool m_hidden = false;
    QStringList m_encryptions;
    int m_encryption = 0;
};

} // namespace Model::Elements
