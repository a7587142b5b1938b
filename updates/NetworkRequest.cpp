#include "updates/NetworkRequest.h"

#include "common/QStringFormatter.h"
#include "common/Settings.h"
#include "platform/Platform.h"

#include <QHostInfo>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTimer>
#include <exception>
#include <spdlog/spdlog.h>

namespace
{

const char* const HOST_KEY = "UpdateChecker/Host";
const char* const CA_FILE_KEY = "UpdateChecker/ExtraCaFile";
// No real service is named in the program: an installation points the host setting at its own.
const char* const DEFAULT_HOST = "updates.tessara.example.invalid";
const char* const UPDATES_PATH = "/updates";
const char* const HTTPS = "https";

QString encoded(const QString& text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

QString settingText(const char* key, const char* def)
{
    return Settings().get(QString::fromLatin1(key), QString::fromLatin1(def)).toString().trimmed();
}

// The system's trusted authorities plus those of the extra CA file. Qt may load the system's authorities only on
// demand, which a configuration with its own list switches off; so the system list is added explicitly.
QSslConfiguration sslConfiguration()
{
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.setPeerVerifyMode(QSslSocket::VerifyPeer);
    const QString caFile = settingText(CA_FILE_KEY, "");
    if (caFile.isEmpty())
        return config;
    const QList<QSslCertificate> extra =
        QSslCertificate::fromPath(caFile, QSsl::Pem, QSslCertificate::PatternSyntax::FixedString);
    if (extra.isEmpty())
    {
        spdlog::warn("No certificate authority could be read from '{}'", caFile);
        return config;
    }
    QList<QSslCertificate> authorities = config.caCertificates();
    for (const QSslCertificate& certificate : QSslConfiguration::systemCaCertificates())
    {
        if (!authorities.contains(certificate))
            authorities.append(certificate);
    }
    authorities.append(extra);
    config.setCaCertificates(authorities);
    return config;
}

} // namespace

NetworkRequest::NetworkRequest() : m_manager(new QNetworkAccessManager(this))
{
    connect(m_manager, &QNetworkAccessManager::finished, this, &NetworkRequest::onRequestFinished);
}

NetworkRequest::~NetworkRequest() = default;

QUrl NetworkRequest::serviceUrl()
{
    const QString host = settingText(HOST_KEY, DEFAULT_HOST);
    QUrl url;
    url.setScheme(QString::fromLatin1(HTTPS));
    url.setAuthority(host, QUrl::StrictMode);
    url.setPath(QString::fromLatin1(UPDATES_PATH));
    // Only "host[:port]": no user name, password or further path may come in through the setting.
    if (host.isEmpty() || !url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty() ||
        url.authority() != host.toLower())
        return QUrl();
    return url;
}

void NetworkRequest::sendUpdateQuery(const QString& product, const QString& current, bool includeBetas,
                                     const QString& extras)
{
    if (m_busy)
        return;
    const QString hostName = m_localHostName.isEmpty() ? QHostInfo::localHostName() : m_localHostName;
    QString query = QStringLiteral("product=%1&current=%2&host=%3&os=%4")
                        .arg(encoded(product), encoded(current), encoded(hostName),
                             encoded(QStringLiteral("%1 %2").arg(osName(), osVersionText())));
    if (includeBetas)
        query += QStringLiteral("&beta=1");
    if (!extras.isEmpty())
        query += QStringLiteral("&extras=") + encoded(extras);

    m_visited.clear();
    m_redirections = 0;
    m_busy = true;
    QUrl url = serviceUrl();
    if (!url.isValid())
    {
        const QString host = settingText(HOST_KEY, DEFAULT_HOST);
        // Delivered later, as every other outcome is, so that callers see "checking" before the error.
        QTimer::singleShot(0, this, [this, host] {
            replyError(QStringLiteral("Update checker failed: the update service host '%1' is not valid").arg(host));
        });
        return;
    }
    url.setQuery(query, QUrl::StrictMode);
    get(url);
}

bool NetworkRequest::isBusy() const
{
    return m_busy;
}

void NetworkRequest::setTransferTimeout(int milliseconds)
{
    m_transferTimeout = milliseconds;
}

int NetworkRequest::transferTimeout() const
{
    return m_transferTimeout;
}

void NetworkRequest::setLocalHostName(const QString& name)
{
    m_localHostName = name;
}

void NetworkRequest::get(const QUrl& url)
{
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setSslConfiguration(sslConfiguration());
    request.setTransferTimeout(m_transferTimeout);
    m_manager->get(request);
}

void NetworkRequest::onRequestFinished(QNetworkReply* reply)
{
    reply->deleteLater();
    try
    {
        handleReply(reply);
    }
    catch (const std::exception& e)
    {
        replyError(QStringLiteral("Update checker failed: %1").arg(QString::fromUtf8(e.what())));
    }
}

void NetworkRequest::handleReply(QNetworkReply* reply)
{
    if (reply->error() != QNetworkReply::NoError)
    {
        // Nothing here cancels a query: a cancelled transfer is one that the transfer time-out ended, which Qt
        // reports only as "Operation canceled".
        const QString message = reply->error() == QNetworkReply::OperationCanceledError
                                    ? QStringLiteral("Timed out: no answer from the update service within %1 s")
                                          .arg(m_transferTimeout / 1000.0)
                                    : reply->errorString();
        replyError(
            QStringLiteral("Error code: %1, error message: %2").arg(static_cast<int>(reply->error())).arg(message));
        return;
    }
    const QUrl target = reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
    if (!target.isEmpty())
    {
        followRedirection(reply, target);
        return;
    }
    m_busy = false;
    // Anything but a JSON object reads as an empty map; the checker then reports the fields as missing.
    emit this->reply(QJsonDocument::fromJson(reply->readAll()).toVariant().toMap());
}

void NetworkRequest::followRedirection(QNetworkReply* reply, const QUrl& target)
{
    const QUrl resolved = reply->url().resolved(target);
    if (resolved.scheme() != QLatin1String(HTTPS))
    {
        replyError(QStringLiteral("Redirection to a target that is not https: %1").arg(resolved.toString()));
        return;
    }
    if (m_visited.contains(resolved))
    {
        // The first letter is U+0421, as the text has always been written in the log.
        replyError(QStringLiteral("\u0421yclic redirection to: %1").arg(resolved.toString()));
        return;
    }
    if (m_redirections >= MAX_REDIRECTIONS)
    {
        replyError(QStringLiteral("More than %1 redirections, the last to: %2")
                       .arg(MAX_REDIRECTIONS)
                       .arg(resolved.toString()));
        return;
    }
    m_visited.insert(resolved);
    ++m_redirections;
    get(resolved);
}

void NetworkRequest::replyError(const QString& text)
{
    m_busy = false;
    emit reply(QVariantMap{{QStringLiteral("error"), text}});
}
