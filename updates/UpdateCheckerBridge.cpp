/*
 * Serves name and version from the QCoreApplication object, preferences and the reminder date from
 * the shared settings store, and fixed values for the beta flag and extras.
 */
#include "updates/UpdateCheckerBridge.h"

#include "common/QStringFormatter.h"
#include "common/Settings.h"

#include <QCoreApplication>
#include <QVariant>
#include <spdlog/spdlog.h>
#include <utility>

namespace
{

const char* const DISABLED_KEY = "UpdateChecker/Disabled";
const char* const NOTIFY_KEY = "UpdateChecker/CheckForUpdates";
const char* const BETAS_KEY = "UpdateChecker/IncludingBetas";
const char* const LAST_CHECKED_KEY = "UpdateChecker/LastUpdateChecked";

} // namespace

UpdateCheckerBridge::UpdateCheckerBridge(std::shared_ptr<Settings> settings) : m_settings(std::move(settings))
{
}

QString UpdateCheckerBridge::applicationName()
{
    return QCoreApplication::applicationName();
}

QString UpdateCheckerBridge::applicationVersion()
{
    return QCoreApplication::applicationVersion();
}

bool UpdateCheckerBridge::isBetaVersion()
{
    return false;
}

bool UpdateCheckerBridge::updatesDisabled()
{
    return m_settings->get(QString::fromLatin1(DISABLED_KEY), false).toBool();
}

bool UpdateCheckerBridge::notifyAboutUpdates()
{
    // Unlike the other two switches, this one falls back to true, so a user who never chose is
    // told of updates.
    return m_settings->get(QString::fromLatin1(NOTIFY_KEY), true).toBool();
}

bool UpdateCheckerBridge::includeBetas()
{
    return m_settings->get(QString::fromLatin1(BETAS_KEY), false).toBool();
}

QDate UpdateCheckerBridge::lastUpdateChecked()
{
    // With nothing stored, or a value QVariant cannot convert, this is a null QDate; check
    // isValid() before counting days from it.
    return m_settings->get(QString::fromLatin1(LAST_CHECKED_KEY), QDate()).toDate();
}

void UpdateCheckerBridge::setLastUpdateChecked(QDate date)
{
    m_settings->set(QString::fromLatin1(LAST_CHECKED_KEY), date);
}

QString UpdateCheckerBridge::extras()
{
    return QString();
}

void UpdateCheckerBridge::logError(const QString& text)
{
    // Passed as an argument, not as the format string, so braces in the text are logged literally.
    spdlog::error("{}", text);
}
