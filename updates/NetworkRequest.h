// The one network exchange of the program: an HTTPS GET to the update service that answers with a JSON object.
#pragma once

#include <QObject>
#include <QSet>
#include <QString>
#include <QUrl>
#include <QVariantMap>

class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;

/// Sends the update query to https://<host>/updates, where <host> ("host[:port]") is the setting
/// "UpdateChecker/Host"; the PEM file named by "UpdateChecker/ExtraCaFile", when set, adds trusted certificate
/// authorities to the system's. Certificates are always verified. Redirections are followed by hand: only to https
/// targets, at most MAX_REDIRECTIONS of them, never twice to the same target. Every query ends in exactly one
/// reply signal, carrying the service's object or a map that holds only "error". GUI thread only.
class NetworkRequest : public QObject
{
    Q_OBJECT

public:
    static constexpr int MAX_REDIRECTIONS = 10;
    static constexpr int DEFAULT_TRANSFER_TIMEOUT_MS = 30000;

    NetworkRequest();
    ~NetworkRequest() override;

    /// Sends the query with the items product, current, host, os, beta (only when includeBetas) and extras (only
    /// when not empty), in that order. Ignored entirely while a query is under way.
    void sendUpdateQuery(const QString& product, const QString& current, bool includeBetas, const QString& extras);

    /// True from sending a query until its reply signal.
    bool isBusy() const;

    /// The time a transfer may stay without progress before the query ends in an error map; 30 s by default.
    void setTransferTimeout(int milliseconds);
    int transferTimeout() const;

    /// The computer name sent as the "host" item; empty (the default) means the system's host name.
    void setLocalHostName(const QString& name);

    /// The update endpoint, https://<host>/updates, from the "UpdateChecker/Host" setting; an invalid URL when the
    /// setting does not hold a plain "host[:port]".
    static QUrl serviceUrl();

signals:
    void reply(QVariantMap map);

private:
    void onRequestFinished(QNetworkReply* reply);
    void handleReply(QNetworkReply* reply);
    void followRedirection(QNetworkReply* reply, const QUrl& target);
    void get(const QUrl& url);
    void replyError(const QString& text);

    QNetworkAccessManager* m_manager;
    QSet<QUrl> m_visited;
    bool m_busy = false;
    int m_redirections = 0;
    int m_transferTimeout = DEFAULT_TRANSFER_TIMEOUT_MS;
    QString m_localHostName;
};
