#include "updates/UpdateCheckerBridge.h"

#include "common/Settings.h"
#include "tests/updates/UpdatesFixture.h"
#include "updates/UpdateChecker.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QSignalSpy>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>
#include <sstream>

namespace
{

class UpdateCheckerBridgeTest : public UpdatesTest
{
protected:
    std::shared_ptr<Settings> settings = std::make_shared<Settings>();
};

} // namespace

TEST_F(UpdateCheckerBridgeTest, ReadsTheApplicationAndTheSettings)
{
    struct Case
    {
        const char* name;
        QVariantMap stored;
        bool disabled;
        bool notify;
        bool betas;
        QDate lastChecked;
    };
    const Case cases[] = {
        {"defaults", {}, false, true, false, QDate()},
        {"all set",
         {{"UpdateChecker/Disabled", true},
          {"UpdateChecker/CheckForUpdates", false},
          {"UpdateChecker/IncludingBetas", true},
          {"UpdateChecker/LastUpdateChecked", QDate(2024, 2, 29)}},
         true,
         false,
         true,
         QDate(2024, 2, 29)},
        {"written as text",
         {{"UpdateChecker/Disabled", "true"},
          {"UpdateChecker/CheckForUpdates", "false"},
          {"UpdateChecker/IncludingBetas", "true"}},
         true,
         false,
         true,
         QDate()},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        resetUpdateSettings();
        for (auto it = c.stored.begin(); it != c.stored.end(); ++it)
            settings->set(it.key(), it.value());
        UpdateCheckerBridge bridge(settings);
        EXPECT_EQ(bridge.applicationName(), QCoreApplication::applicationName());
        EXPECT_EQ(bridge.applicationVersion(), QCoreApplication::applicationVersion());
        EXPECT_FALSE(bridge.isBetaVersion());
        EXPECT_EQ(bridge.extras(), "");
        EXPECT_EQ(bridge.updatesDisabled(), c.disabled);
        EXPECT_EQ(bridge.notifyAboutUpdates(), c.notify);
        EXPECT_EQ(bridge.includeBetas(), c.betas);
        EXPECT_EQ(bridge.lastUpdateChecked(), c.lastChecked);
    }
}

TEST_F(UpdateCheckerBridgeTest, StoresThePostponingDate)
{
    UpdateCheckerBridge bridge(settings);
    QSignalSpy changed(settings.get(), &Settings::changed);
    bridge.setLastUpdateChecked(QDate(2024, 3, 10));
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed[0][0].toString(), "UpdateChecker/LastUpdateChecked");
    // Another instance reads the same store.
    EXPECT_EQ(UpdateCheckerBridge(std::make_shared<Settings>()).lastUpdateChecked(), QDate(2024, 3, 10));
}

TEST_F(UpdateCheckerBridgeTest, LogsOneErrorLine)
{
    std::ostringstream out;
    auto previous = spdlog::default_logger();
    auto logger = std::make_shared<spdlog::logger>("", std::make_shared<spdlog::sinks::ostream_sink_st>(out));
    logger->set_pattern("%l|%v");
    spdlog::set_default_logger(logger);
    UpdateCheckerBridge(settings).logError(QString::fromUtf8("Error checking for updates: {} \xc3\xa9"));
    spdlog::set_default_logger(previous);
    EXPECT_EQ(out.str(), "error|Error checking for updates: {} \xc3\xa9\n");
}

TEST_F(UpdateCheckerBridgeTest, LaterHoldsTheAnnouncementForSixDays)
{
    // The checker takes the running version from the application object.
    const QString version = QCoreApplication::applicationVersion();
    QCoreApplication::setApplicationVersion("2.6.4");
    auto bridge = std::make_shared<UpdateCheckerBridge>(settings);
    UpdateChecker checker(bridge);
    QCoreApplication::setApplicationVersion(version);
    QSignalSpy found(&checker, &UpdateChecker::updateFound);
    const QVariantMap offer{{"version", "2.7.0"},
                            {"build-date", "2024-05-01"},
                            {"url", QStringLiteral("https://%1/release").arg(server().authority())}};

    const QDate today(2024, 3, 10);
    checker.setToday(today);
    checker.presenter()->later();
    EXPECT_EQ(settings->get("UpdateChecker/LastUpdateChecked", QDate()).toDate(), today);
    struct Case
    {
        const char* name;
        int daysLater;
        int announcements; // in total so far
    };
    const Case cases[] = {{"next day", 1, 0}, {"six days later", 6, 0}, {"seven days later", 7, 1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        checker.setToday(today.addDays(c.daysLater));
        checker.onUpdateReply(offer);
        EXPECT_EQ(checker.presenter()->status(), "free");
        EXPECT_EQ(found.size(), c.announcements);
    }
}
