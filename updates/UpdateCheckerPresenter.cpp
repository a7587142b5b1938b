/*
 * Holds the result of an update check and turns the popup's actions into signals. A check begins
 * in startChecking, whose signal asks for the query; the outcome comes back through the setters,
 * which notify the view of real changes. Closing puts the status back to its initial value, ready
 * for another round.
 */
#include "updates/UpdateCheckerPresenter.h"

#include <utility>

namespace
{

const char* const STATUS_UNKNOWN = "unknown";
const char* const STATUS_CHECKING = "checking";

} // namespace

UpdateCheckerPresenter::UpdateCheckerPresenter(QString appName, QString versionCurrent)
    : m_appName(std::move(appName)), m_versionCurrent(std::move(versionCurrent)),
      m_status(QString::fromLatin1(STATUS_UNKNOWN))
{
}

void UpdateCheckerPresenter::startChecking()
{
    setError(QString());
    setStatus(QString::fromLatin1(STATUS_CHECKING));
    // Emitted last: a directly connected slot runs inside this call and may already set an error
    // or a final status, which the two resets above would otherwise overwrite.
    emit checkForUpdates();
}

void UpdateCheckerPresenter::later()
{
    emit doLater();
    close();
}

void UpdateCheckerPresenter::close()
{
    // Deliberately silent: a popup still fading out keeps showing the last result, while the next popup finds
    // "unknown" and starts a new check.
    m_status = QString::fromLatin1(STATUS_UNKNOWN);
    emit closed();
}

QString UpdateCheckerPresenter::versionCurrent() const
{
    return m_versionCurrent;
}

QString UpdateCheckerPresenter::appName() const
{
    return m_appName;
}

QString UpdateCheckerPresenter::error() const
{
    return m_error;
}

QString UpdateCheckerPresenter::versionNew() const
{
    return m_versionNew;
}

QString UpdateCheckerPresenter::status() const
{
    return m_status;
}

QString UpdateCheckerPresenter::urlUpdate() const
{
    return m_urlUpdate;
}

void UpdateCheckerPresenter::setError(const QString& error)
{
    if (m_error == error)
        return;
    m_error = error;
    emit errorChanged();
}

void UpdateCheckerPresenter::setStatus(const QString& status)
{
    // The comparison is with the stored status, not with what the popup shows. After close() has
    // silently stored "unknown", setting "none" again emits, even if "none" was the last status
    // announced.
    if (m_status == status)
        return;
    m_status = status;
    emit statusChanged();
}

void UpdateCheckerPresenter::setVersionNew(const QString& versionNew)
{
    if (m_versionNew == versionNew)
        return;
    m_versionNew = versionNew;
    emit versionChanged();
}

void UpdateCheckerPresenter::setUrlUpdate(const QString& urlUpdate)
{
    if (m_urlUpdate == urlUpdate)
        return;
    m_urlUpdate = urlUpdate;
    emit urlChanged();
}
