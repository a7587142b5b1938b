// What the update checker asks about the application it runs in: names, version, preferences and the log.
#pragma once

#include <QDate>
#include <QString>

/// Implemented over the settings store by UpdateCheckerBridge, and by test doubles. GUI thread.
class IUpdateCheckerBridge
{
public:
    virtual ~IUpdateCheckerBridge() = default;

    /// The product name sent with the query ("Tessara").
    virtual QString applicationName() = 0;
    /// The running version, "major.minor.patch".
    virtual QString applicationVersion() = 0;
    /// True for a beta build; its version is then shown with " (beta)".
    virtual bool isBetaVersion() = 0;
    /// True when the automatic check at start-up is switched off (a check by hand still runs).
    virtual bool updatesDisabled() = 0;
    /// True when a found update may open the update popup by itself.
    virtual bool notifyAboutUpdates() = 0;
    /// True when beta versions are offered too.
    virtual bool includeBetas() = 0;
    /// The day the user last postponed the reminder ("Later"); invalid when never.
    virtual QDate lastUpdateChecked() = 0;
    /// Stores the day the user postponed the reminder.
    virtual void setLastUpdateChecked(QDate date) = 0;
    /// Free text sent with the query when not empty.
    virtual QString extras() = 0;
    /// Writes one line at error level to the application log.
    virtual void logError(const QString& text) = 0;
};
