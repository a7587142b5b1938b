// The user's preferences: a QObject over the QSettings store, shared by the native code and the QML pages.
#pragma once

#include <QObject>
#include <QSettings>
#include <QString>
#include <QVariant>

/// Reads and writes go straight to QSettings (user scope, the application's organisation, the application name
/// without blanks); every instance sees the same store. GUI thread, or a short-lived instance on a worker thread.
class Settings : public QObject
{
    Q_OBJECT

public:
    Settings();

signals:
    void changed(QString name, QVariant val);

public:
    /// Stores the value under the key and emits changed, also when the value was stored already.
    Q_INVOKABLE void set(QString strName, QVariant val);
    /// The stored value, or def when the key is absent. When def is a non-null value, the stored value comes back
    /// converted to def's type (the INI store keeps every scalar as text), or def when it cannot be converted.
    Q_INVOKABLE QVariant get(QString strName, QVariant def);
    /// Removes one key; no signal.
    Q_INVOKABLE void removeValue(QString strName);
    /// Removes a group with every key below it; no signal.
    Q_INVOKABLE void removeFolder(QString strName);

    /// Counts the changes made through any Settings object of the process, so that a value read once can be kept
    /// until the count moves on.
    static int generation();

private:
    QSettings m_settings;
};
