// The update checker's view of the application: names and version from the application object, preferences from
// the settings store, errors to the application log.
#pragma once

#include "updates/IUpdateCheckerBridge.h"

#include <memory>

class Settings;

/// Reads the "UpdateChecker/..." keys on each call, so that changes made on the settings page apply at once.
/// GUI thread.
class UpdateCheckerBridge : public IUpdateCheckerBridge
{
public:
    explicit UpdateCheckerBridge(std::shared_ptr<Settings> settings);

    QString applicationName() override;
    QString applicationVersion() override;
    bool isBetaVersion() override;
    bool updatesDisabled() override;
    bool notifyAboutUpdates() override;
    bool includeBetas() override;
    QDate lastUpdateChecked() override;
    /// Stores the date with Settings::set, which emits Settings::changed.
    void setLastUpdateChecked(QDate date) override;
    QString extras() override;
    void logError(const QString& text) override;

private:
    std::shared_ptr<Settings> m_settings;
};
