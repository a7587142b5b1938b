/*
 * Builds a throwaway test setup in a temporary folder: two certificate authorities, one server
 * certificate from each, and a child process that serves them. The constructor runs
 * makeCertificates and then start, and the first step to fail leaves its reason in m_failure,
 * which isRunning and failure report. After that, the test and the child talk through two files in
 * the folder: the test writes script.json with the replies, and requests.log holds the requests
 * received. The ports come back once, on the child's standard output.
 */
#include "tests/updates/UpdateServer.h"

#include "UpdatesTestPaths.h"
#include "common/Settings.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QJsonDocument>
#include <QSaveFile>
#include <QTest>

namespace
{

// Elliptic-curve keys keep the certificates quick to make.
const QStringList NEW_KEY = {QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                             QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes")};

const char* const SERVER_EXTENSIONS = "basicConstraints=CA:FALSE\n"
                                      "keyUsage=digitalSignature\n"
                                      "extendedKeyUsage=serverAuth\n"
                                      "subjectAltName=IP:127.0.0.1\n";

} // namespace

UpdateServer::UpdateServer()
{
    if (!m_dir.isValid())
        m_failure = QStringLiteral("no temporary folder");
    else if (makeCertificates())
        start();
}

UpdateServer::~UpdateServer()
{
    if (m_process.state() != QProcess::NotRunning)
    {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

bool UpdateServer::isRunning() const
{
    // A child that runs but gave no ports still counts as failed, hence both checks.
    return m_failure.isEmpty() && m_process.state() == QProcess::Running;
}

QString UpdateServer::failure() const
{
    return m_failure;
}

QString UpdateServer::authority(const QString& listener) const
{
    // Any name but "other" and "plain" gives the TLS port; until start has read the ports they are
    // 0.
    const int port = listener == QLatin1String("other")   ? m_otherPort
                     : listener == QLatin1String("plain") ? m_plainPort
                                                          : m_tlsPort;
    return QStringLiteral("127.0.0.1:%1").arg(port);
}

QString UpdateServer::caFile() const
{
    return m_dir.filePath(QStringLiteral("ca.pem"));
}

void UpdateServer::configureSettings(const QString& listener) const
{
    Settings settings;
    settings.set(QStringLiteral("UpdateChecker/Host"), authority(listener));
    settings.set(QStringLiteral("UpdateChecker/ExtraCaFile"), caFile());
}

bool UpdateServer::runOpenssl(const QStringList& arguments)
{
    QProcess openssl;
    openssl.setWorkingDirectory(m_dir.path());
    openssl.setProcessChannelMode(QProcess::MergedChannels);
    openssl.start(QStringLiteral(TESSARA_OPENSSL), arguments);
    // waitForFinished is false after a failed start as well as after 30 seconds, so a missing
    // openssl ends here too, with no output to add to the message.
    if (!openssl.waitForFinished(30000) || openssl.exitStatus() != QProcess::NormalExit || openssl.exitCode() != 0)
    {
        m_failure =
            QStringLiteral("openssl %1: %2").arg(arguments.join(' '), QString::fromLocal8Bit(openssl.readAll()));
        return false;
    }
    return true;
}

bool UpdateServer::makeCertificates()
{
    QFile extensions(m_dir.filePath(QStringLiteral("server.ext")));
    if (!extensions.open(QIODevice::WriteOnly) || extensions.write(SERVER_EXTENSIONS) < 0)
    {
        m_failure = QStringLiteral("cannot write server.ext");
        return false;
    }
    // Closing flushes the file, which openssl reads below through -extfile.
    extensions.close();
    // Two authorities; each signs one server certificate for 127.0.0.1.
    for (const QString& name : {QStringLiteral("ca"), QStringLiteral("otherca")})
    {
        if (!runOpenssl(QStringList{"req", "-x509"} + NEW_KEY +
                        QStringList{"-keyout", name + ".key", "-out", name + ".pem", "-days", "2", "-subj",
                                    "/CN=Tessara test authority " + name, "-addext",
                                    "basicConstraints=critical,CA:TRUE", "-addext",
                                    "keyUsage=critical,keyCertSign,cRLSign"}))
            return false;
    }
    // Each pair is certificate and signer: {"other", "otherca"} makes other.key and other.csr,
    // then other.pem signed with otherca.key. caFile names only ca.pem, so a client that trusts
    // just that authority accepts "server" and rejects "other".
    const QStringList servers[] = {{"server", "ca"}, {"other", "otherca"}};
    for (const QStringList& pair : servers)
    {
        const QString& name = pair[0];
        const QString& ca = pair[1];
        if (!runOpenssl(QStringList{"req"} + NEW_KEY +
                        QStringList{"-keyout", name + ".key", "-out", name + ".csr", "-subj", "/CN=127.0.0.1"}) ||
            !runOpenssl({"x509", "-req", "-in", name + ".csr", "-CA", ca + ".pem", "-CAkey", ca + ".key",
                         "-CAcreateserial", "-out", name + ".pem", "-days", "2", "-extfile", "server.ext"}))
            return false;
    }
    return true;
}

bool UpdateServer::start()
{
    setScript(QJsonObject());
    clearLog();
    m_process.setWorkingDirectory(m_dir.path());
    m_process.start(QStringLiteral(TESSARA_PYTHON3),
                    {QStringLiteral(TESSARA_UPDATE_SERVER), "--script", m_dir.filePath("script.json"), "--log",
                     m_dir.filePath("requests.log"), "--cert", m_dir.filePath("server.pem"), "--key",
                     m_dir.filePath("server.key"), "--other-cert", m_dir.filePath("other.pem"), "--other-key",
                     m_dir.filePath("other.key")});
    if (!m_process.waitForStarted(10000))
    {
        m_failure = QStringLiteral("python3 did not start: %1").arg(m_process.errorString());
        return false;
    }
    const QDeadlineTimer deadline(20000);
    // waitForReadyRead may return with only part of the line, so the loop goes on until a whole
    // line is there, the child has ended or 20 seconds in all have passed.
    while (!m_process.canReadLine() && !deadline.hasExpired() && m_process.state() == QProcess::Running)
        m_process.waitForReadyRead(static_cast<int>(deadline.remainingTime()));
    const QJsonObject ports = QJsonDocument::fromJson(m_process.readLine()).object();
    m_tlsPort = ports.value("tls").toInt();
    m_otherPort = ports.value("other").toInt();
    m_plainPort = ports.value("plain").toInt();
    // An absent line or broken JSON parses to an empty object, whose missing values read as 0, so
    // this one test covers a timeout, an early exit and a missing port.
    if (m_tlsPort == 0 || m_otherPort == 0 || m_plainPort == 0)
    {
        m_failure = QStringLiteral("the server gave no ports: %1")
                        .arg(QString::fromLocal8Bit(m_process.readAllStandardError()));
        return false;
    }
    return true;
}

void UpdateServer::setScript(const QJsonObject& script)
{
    // Replaced in one step, so that the server never reads half a script.
    QSaveFile file(m_dir.filePath(QStringLiteral("script.json")));
    if (file.open(QIODevice::WriteOnly))
    {
        file.write(QJsonDocument(script).toJson());
        file.commit();
    }
}

void UpdateServer::setUpdatesReply(const QByteArray& body)
{
    setScript(QJsonObject{{"/updates", QJsonObject{{"status", 200}, {"body", QString::fromUtf8(body)}}}});
}

QStringList UpdateServer::requests() const
{
    QFile log(m_dir.filePath(QStringLiteral("requests.log")));
    if (!log.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(log.readAll()).split('\n', Qt::SkipEmptyParts);
}

void UpdateServer::clearLog()
{
    QFile log(m_dir.filePath(QStringLiteral("requests.log")));
    log.open(QIODevice::WriteOnly | QIODevice::Truncate);
}

bool UpdateServer::waitForRequests(int count, int timeoutMs) const
{
    // qWaitFor runs the event loop between polls, so a client in this thread can send its requests
    // meanwhile. The count starts at the last clearLog, not at this call: after one logged
    // request, waiting for another needs count 2.
    return QTest::qWaitFor([&] { return requests().size() >= count; }, timeoutMs);
}
