/*
 * Carries an update check from the query to the state held by the presenter, with the bridge
 * supplying preferences and the log. The delayed automatic run and the presenter's checkForUpdates
 * signal both lead to sendUpdateRequest, and the answer arrives in onUpdateReply, which sets the
 * status "none", "free" or "error". For a newer version, announceUpdateIfDue then decides whether
 * updateFound is emitted. The flag automaticCheckPending is shared by all instances in the
 * process.
 */
#include "updates/UpdateChecker.h"

#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <exception>
#include <stdexcept>
#include <utility>

namespace
{

const int AUTOMATIC_CHECK_DELAY_MS = 1000;
// A found update is announced again from the seventh day after the user chose "Later".
const int POSTPONED_DAYS = 6;

const char* const FAILED_TEXT = "%1 failed to check for updates.\nTry again later or see logs for more information.";

// The automatic check runs at most once per run of the program, and not at all once the update popup has asked
// for the presenter. GUI thread only.
bool automaticCheckPending = true;

// A missing key gives an empty string, so callers treat absent and blank fields alike.
QString trimmedText(const QVariantMap& map, const char* key)
{
    return map.value(QString::fromLatin1(key)).toString().trimmed();
}

} // namespace

std::array<int, 3> VersionChecker::parse_version(const QString& text)
{
    std::array<int, 3> version{0, 0, 0};
    const QStringList parts = text.trimmed().split(QLatin1Char('.'), Qt::KeepEmptyParts);
    const int count = std::min(3, parts.size());
    for (int i = 0; i < count; ++i)
    {
        bool ok = false;
        version[static_cast<size_t>(i)] = parts[i].toInt(&ok, 10);
        if (!ok)
            throw std::runtime_error("VersionChecker::parse_version(): can't parse version into number");
    }
    return version;
}

// The bridge must not be null. The name and version must be declared before m_bridge in the class,
// because members are initialised in declaration order and the move leaves the parameter empty.
UpdateChecker::UpdateChecker(std::shared_ptr<IUpdateCheckerBridge> bridge)
    : m_appName(bridge->applicationName()), m_version(bridge->applicationVersion()), m_bridge(std::move(bridge))
{
    // Only the presenter gets the " (beta)" text. m_version stays bare because it is sent with the
    // query and parsed later, and parse_version would throw on "2.1.0 (beta)".
    const QString shownVersion = m_bridge->isBetaVersion() ? QStringLiteral("%1 (beta)").arg(m_version) : m_version;
    m_presenter = std::make_shared<UpdateCheckerPresenter>(m_appName, shownVersion);
    connect(m_presenter.get(), &UpdateCheckerPresenter::checkForUpdates, this, &UpdateChecker::sendUpdateRequest,
            Qt::DirectConnection);
    connect(m_presenter.get(), &UpdateCheckerPresenter::doLater, this, &UpdateChecker::postponeUpdateReminder,
            Qt::DirectConnection);
    connect(&m_request, &NetworkRequest::reply, this, &UpdateChecker::onUpdateReply, Qt::DirectConnection);
}

// More than a getter: after this call, a timer started by scheduleUpdateCheck fires without
// sending a query.
std::shared_ptr<UpdateCheckerPresenter> UpdateChecker::presenter()
{
    automaticCheckPending = false;
    return m_presenter;
}

void UpdateChecker::scheduleUpdateCheck()
{
    // With this object as context, the timer is dropped if the checker is destroyed first.
    QTimer::singleShot(AUTOMATIC_CHECK_DELAY_MS, this, &UpdateChecker::runAutomaticUpdateCheck);
}

void UpdateChecker::runAutomaticUpdateCheck()
{
    if (!automaticCheckPending)
        return;
    // Cleared before the preference is read, so a switched-off check uses up the single run as
    // well.
    automaticCheckPending = false;
    if (!m_bridge->updatesDisabled())
        sendUpdateRequest();
}

void UpdateChecker::sendUpdateRequest()
{
    // Preferences are read afresh for each query. NetworkRequest ignores a call made while a query
    // is under way, so overlapping requests share one reply.
    m_request.sendUpdateQuery(m_appName, m_version, m_bridge->includeBetas(), m_bridge->extras());
}

void UpdateChecker::postponeUpdateReminder()
{
    m_bridge->setLastUpdateChecked(today());
}

void UpdateChecker::onUpdateReply(QVariantMap reply)
{
    const QString error = trimmedText(reply, "error");
    if (!error.isEmpty())
    {
        replyFailed();
        m_bridge->logError(QStringLiteral("Error checking for updates: %1").arg(error));
        return;
    }
    const QString version = trimmedText(reply, "version");
    const QString date = trimmedText(reply, "build-date");
    const QString url = trimmedText(reply, "url");
    // A missing or non-numeric value reads as 0, meaning not a beta.
    const int beta = reply.value(QStringLiteral("beta")).toInt();
    // The popup opens the offered page in the browser: only an https web page may get there.
    if (version.isEmpty() || date.isEmpty() || !isOfferedUrl(url))
    {
        replyFailed();
        m_bridge->logError(
            QStringLiteral("Error checking for updates: version = %1, date = %2, url = %3").arg(version, date, url));
        return;
    }
    bool newer = false;
    try
    {
        // Either version may fail to parse. The exception has to stop here, because NetworkRequest
        // emits the reply inside its own try block and would answer it with a second, error reply.
        newer = isNewerVersion(m_version, version);
    }
    catch (const std::exception& e)
    {
        replyFailed();
        m_bridge->logError(
            QStringLiteral("Error checking for updates: Update checker failed: %1").arg(QString::fromUtf8(e.what())));
        return;
    }
    if (!newer)
    {
        m_presenter->setStatus(QStringLiteral("none"));
        return;
    }
    // Version and link are set before the status, so a listener reacting to "free" finds both in
    // place.
    m_presenter->setVersionNew(beta != 0 ? QStringLiteral("%1 (beta)").arg(version) : version);
    m_presenter->setUrlUpdate(url);
    m_presenter->setStatus(QStringLiteral("free"));
    announceUpdateIfDue();
}

void UpdateChecker::announceUpdateIfDue()
{
    if (!m_bridge->notifyAboutUpdates())
        return;
    const QDate postponed = m_bridge->lastUpdateChecked();
    // Postponed on the 1st, the 7th gives 6 days and stays quiet, while the 8th gives 7 and
    // announces. A stored date in the future gives a negative count and also stays quiet.
    if (!postponed.isValid() || postponed.daysTo(today()) > POSTPONED_DAYS)
        emit updateFound();
}

// Compares part by part as numbers, so 1.10.0 is newer than 1.9.9. Equal versions are not newer,
// and "2.1" equals "2.1.0".
bool UpdateChecker::isNewerVersion(const QString& current, const QString& candidate)
{
    const std::array<int, 3> from = VersionChecker::parse_version(current);
    const std::array<int, 3> to = VersionChecker::parse_version(candidate);
    return std::lexicographical_compare(from.begin(), from.end(), to.begin(), to.end());
}

NetworkRequest& UpdateChecker::request()
{
    return m_request;
}

// An invalid date returns the checker to the system clock, as today() uses the stored day only
// when it is valid.
void UpdateChecker::setToday(const QDate& today)
{
    m_today = today;
}

void UpdateChecker::rearmAutomaticCheck()
{
    automaticCheckPending = true;
}

QDate UpdateChecker::today() const
{
    return m_today.isValid() ? m_today : QDate::currentDate();
}

bool UpdateChecker::isOfferedUrl(const QString& url) const
{
    // Any web site may present the release (the maker's main site often does); what reaches the browser must be an
    // absolute https address with a host and without a user name or password, never a local file or a script.
    const QUrl offered(url, QUrl::StrictMode);
    return offered.isValid() && offered.scheme() == QLatin1String("https") && offered.userInfo().isEmpty() &&
           !offered.host().isEmpty();
}

// The user sees a general message, set before the status changes; the details go to the log, which
// each caller writes itself.
void UpdateChecker::replyFailed()
{
    m_presenter->setError(QString::fromLatin1(FAILED_TEXT).arg(m_appName));
    m_presenter->setStatus(QStringLiteral("error"));
}
