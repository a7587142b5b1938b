// The update check: sends the query, compares the offered version with the running one, fills the presenter and
// announces a found update when the user wants to hear of it.
#pragma once

#include "updates/IUpdateCheckerBridge.h"
#include "updates/NetworkRequest.h"
#include "updates/UpdateCheckerPresenter.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <array>
#include <memory>

/// Version texts "major.minor.patch" in decimal.
struct VersionChecker
{
    /// The first three parts of the trimmed text split at ".", as integers; missing parts are 0 and parts after the
    /// third are not read. Throws std::runtime_error when one of the first three parts is not a decimal number.
    static std::array<int, 3> parse_version(const QString& text);
};

/// Owned by the UI controller, which connects updateFound and calls scheduleUpdateCheck once. GUI thread only.
class UpdateChecker : public QObject
{
    Q_OBJECT

public:
    explicit UpdateChecker(std::shared_ptr<IUpdateCheckerBridge> bridge);

    /// The presenter the update popup shows. Asking for it ends the chance of the automatic check of this run.
    std::shared_ptr<UpdateCheckerPresenter> presenter();

    /// Calls runAutomaticUpdateCheck 1000 ms from now, unless this checker is destroyed before.
    void scheduleUpdateCheck();
    /// Sends the query when this is the first automatic check of the run (and the presenter was not asked for) and
    /// updates are not disabled.
    void runAutomaticUpdateCheck();
    /// Sends the query; a query already under way makes this call do nothing.
    void sendUpdateRequest();
    /// Stores today as the day the reminder was postponed.
    void postponeUpdateReminder();
    /// Reads the service's answer (or an error map) into the presenter.
    void onUpdateReply(QVariantMap reply);
    /// Emits updateFound when the user wants to hear of updates and has not postponed within the last 6 days.
    void announceUpdateIfDue();

    /// True when candidate is a higher version than current (numeric comparison of major, minor, patch).
    static bool isNewerVersion(const QString& current, const QString& candidate);

    /// The network request, for its transfer time-out and the computer name it sends.
    NetworkRequest& request();

    /// The day taken as today by postponeUpdateReminder and announceUpdateIfDue; an invalid date (the default)
    /// means the system's date.
    void setToday(const QDate& today);

    /// Makes the next runAutomaticUpdateCheck of the process run again, as at start; for tests that start the
    /// application's checker more than once in one process.
    static void rearmAutomaticCheck();

signals:
    void updateFound();

private:
    QDate today() const;
    bool isOfferedUrl(const QString& url) const;
    void replyFailed();

    QString m_appName;
    QString m_version;
    std::shared_ptr<UpdateCheckerPresenter> m_presenter;
    NetworkRequest m_request;
    std::shared_ptr<IUpdateCheckerBridge> m_bridge;
    QDate m_today;
};
