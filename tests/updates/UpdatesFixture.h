// Shared pieces of the update tests: the one test server of the run, a settings reset, a bridge double.
#pragma once

#include "tests/updates/UpdateServer.h"
#include "updates/IUpdateCheckerBridge.h"

#include <QStringList>
#include <gtest/gtest.h>

/// The server of this test run, started on first use and ended after the last test.
UpdateServer& testServer();

/// Clears every "UpdateChecker/..." setting.
void resetUpdateSettings();

/// Starts the server when needed, clears the settings and the server's log, and points the settings at it.
class UpdatesTest : public ::testing::Test
{
protected:
    void SetUp() override;
    UpdateServer& server();
};

/// The application as a test describes it; log lines are kept.
class FakeBridge : public IUpdateCheckerBridge
{
public:
    QString name = QStringLiteral("Tessara");
    QString version = QStringLiteral("2.6.4");
    bool beta = false;
    bool disabled = false;
    bool notify = true;
    bool betas = false;
    QDate lastChecked;
    QString extrasText;
    QStringList log;

    QString applicationName() override { return name; }
    QString applicationVersion() override { return version; }
    bool isBetaVersion() override { return beta; }
    bool updatesDisabled() override { return disabled; }
    bool notifyAboutUpdates() override { return notify; }
    bool includeBetas() override { return betas; }
    QDate lastUpdateChecked() override { return lastChecked; }
    void setLastUpdateChecked(QDate date) override { lastChecked = date; }
    QString extras() override { return extrasText; }
    void logError(const QString& text) override { log.append(text); }
};
