// A scripted loopback HTTPS server for the update tests, with a throwaway certificate authority made at start.
#pragma once

#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

/// Runs update_server.py with a certificate of its own authority (listener "tls"), one of a foreign authority
/// ("other") and a plain HTTP listener ("plain"), all on 127.0.0.1. GUI thread of the test.
class UpdateServer
{
public:
    /// Makes the certificates with openssl and starts the server; check isRunning, and failure() for why not.
    UpdateServer();
    ~UpdateServer();

    bool isRunning() const;
    QString failure() const;

    /// "127.0.0.1:<port>" of a listener.
    QString authority(const QString& listener = QStringLiteral("tls")) const;
    /// The PEM file of the authority that signed the "tls" listener's certificate.
    QString caFile() const;

    /// Points "UpdateChecker/Host" at the listener and "UpdateChecker/ExtraCaFile" at caFile.
    void configureSettings(const QString& listener = QStringLiteral("tls")) const;

    /// Replaces the replies: path → {"status", "body", "headers", "silent"}.
    void setScript(const QJsonObject& script);
    /// Serves "/updates" with status 200 and the body.
    void setUpdatesReply(const QByteArray& body);

    /// "<listener> <request line>" of each request since the last clearLog, in order.
    QStringList requests() const;
    void clearLog();
    /// Waits for the event loop until at least count requests arrived, at most timeoutMs.
    bool waitForRequests(int count, int timeoutMs = 10000) const;

private:
    bool makeCertificates();
    bool runOpenssl(const QStringList& arguments);
    bool start();

    QTemporaryDir m_dir;
    QProcess m_process;
    QString m_failure;
    int m_tlsPort = 0;
    int m_otherPort = 0;
    int m_plainPort = 0;
};
