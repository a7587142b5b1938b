// The state of an update check as the update popup shows it, and the popup's actions.
#pragma once

#include <QObject>
#include <QString>

/// Status words: "unknown" (nothing to show; the popup starts a check), "checking", "free" (a newer version is
/// available: versionNew and urlUpdate are set), "none" (the running version is the newest), "error" (error holds
/// the text to show). Written by UpdateChecker, read by the QML as api.updates. GUI thread.
class UpdateCheckerPresenter : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString versionCurrent READ versionCurrent CONSTANT)
    Q_PROPERTY(QString appName READ appName CONSTANT)
    Q_PROPERTY(QString error READ error WRITE setError NOTIFY errorChanged)
    Q_PROPERTY(QString versionNew READ versionNew NOTIFY versionChanged)
    Q_PROPERTY(QString status READ status NOTIFY statusChanged)
    Q_PROPERTY(QString urlUpdate READ urlUpdate NOTIFY urlChanged)

public:
    UpdateCheckerPresenter(QString appName, QString versionCurrent);

signals:
    /// The user asked for a check; the checker sends the query.
    void checkForUpdates();
    /// The user postponed the reminder; the checker stores today's date.
    void doLater();
    void closed();
    void statusChanged();
    void versionChanged();
    void errorChanged();
    void urlChanged();

public:
    /// Clears the error, sets the status "checking" and emits checkForUpdates.
    Q_INVOKABLE void startChecking();
    /// Emits doLater, then closes.
    Q_INVOKABLE void later();
    /// Resets the status to "unknown" without statusChanged (a popup still on screen keeps its last look; the
    /// next one starts a new check), then emits closed.
    Q_INVOKABLE void close();

    QString versionCurrent() const;
    QString appName() const;
    QString error() const;
    QString versionNew() const;
    QString status() const;
    QString urlUpdate() const;

    // Each setter assigns and emits its change signal only when the value differs.
    void setError(const QString& error);
    void setStatus(const QString& status);
    void setVersionNew(const QString& versionNew);
    void setUrlUpdate(const QString& urlUpdate);

private:
    QString m_appName;
    QString m_versionCurrent;
    QString m_status;
    QString m_error;
    QString m_versionNew;
    QString m_urlUpdate;
};
