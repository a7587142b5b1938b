#include "updates/UpdateChecker.h"

#include "tests/updates/UpdatesFixture.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>
#include <stdexcept>

namespace
{

const char* const FAILED_TEXT =
    "Tessara failed to check for updates.\nTry again later or see logs for more information.";

class UpdateCheckerTest : public UpdatesTest
{
protected:
    void SetUp() override
    {
        UpdatesTest::SetUp();
        bridge = std::make_shared<FakeBridge>();
    }

    QString page(const QString& path = QStringLiteral("/release")) const
    {
        return QStringLiteral("https://%1%2").arg(testServer().authority(), path);
    }

    QByteArray offer(const QString& version, int beta = 0) const
    {
        return QJsonDocument(
                   QJsonObject{{"version", version}, {"build-date", "2024-05-01"}, {"url", page()}, {"beta", beta}})
            .toJson();
    }

    // Starts a check as the popup does and waits until its outcome is in the presenter.
    static bool check(UpdateChecker& checker)
    {
        auto presenter = checker.presenter();
        presenter->startChecking();
        return QTest::qWaitFor([&] { return presenter->status() != "checking"; }, 20000);
    }

    std::shared_ptr<FakeBridge> bridge;
};

} // namespace

TEST(VersionChecker, ParsesTheFirstThreeParts)
{
    struct Case
    {
        const char* name;
        QString text;
        std::array<int, 3> expected;
        bool throws;
    };
    const Case cases[] = {
        {"three parts", "2.6.4", {2, 6, 4}, false},
        {"blanks around", " 2.6.10 ", {2, 6, 10}, false},
        {"two parts", "2.6", {2, 6, 0}, false},
        {"one part", "3", {3, 0, 0}, false},
        {"later parts not read", "2.7.0.1.x", {2, 7, 0}, false},
        {"letter in the third part", "2.7.0-beta", {}, true},
        {"empty part", "2..1", {}, true},
        {"empty text", "", {}, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        if (c.throws)
        {
            try
            {
                VersionChecker::parse_version(c.text);
                ADD_FAILURE() << "no exception";
            }
            catch (const std::runtime_error& e)
            {
                EXPECT_STREQ(e.what(), "VersionChecker::parse_version(): can't parse version into number");
            }
        }
        else
            EXPECT_EQ(VersionChecker::parse_version(c.text), c.expected);
    }
}

TEST(VersionChecker, ComparesNumerically)
{
    struct Case
    {
        const char* name;
        QString candidate;
        bool newer;
    };
    const Case cases[] = {
        {"higher patch, two digits", "2.6.10", true},
        {"equal", "2.6.4", false},
        {"missing patch", "2.6", false},
        {"higher major alone", "3", true},
        {"lower minor", "2.5.9", false},
        {"higher minor", "2.7.0", true},
        {"lower major", "1.99.99", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(UpdateChecker::isNewerVersion("2.6.4", c.candidate), c.newer);
    }
}

TEST_F(UpdateCheckerTest, ReadsTheReplyIntoThePresenter)
{
    struct Case
    {
        const char* name;
        int status;
        QByteArray body;
        QString expectedStatus;
        QString expectedVersion; // of a found update
        QString expectedLog;     // the one log line; a trailing "*" matches a prefix
    };
    const QString url = page();
    const QByteArray missingDate =
        QJsonDocument(QJsonObject{{"version", "2.7.0"}, {"build-date", " "}, {"url", url}}).toJson();
    const auto withUrl = [](const QString& offered) {
        return QJsonDocument(QJsonObject{{"version", "2.7.0"}, {"build-date", "2024-05-01"}, {"url", offered}})
            .toJson();
    };
    const Case cases[] = {
        {"newer version", 200, offer("2.7.0"), "free", "2.7.0", ""},
        {"newer beta", 200, offer("2.7.0", 1), "free", "2.7.0 (beta)", ""},
        {"newer by numbers, not text", 200, offer(" 2.6.10 "), "free", "2.6.10", ""},
        {"equal version", 200, offer("2.6.4"), "none", "", ""},
        {"older version", 200, offer("2.6"), "none", "", ""},
        {"version with a letter", 200, offer("2.7.0-beta"), "error", "",
         "Error checking for updates: Update checker failed: VersionChecker::parse_version(): can't parse version "
         "into number"},
        {"build date blank", 200, missingDate, "error", "",
         "Error checking for updates: version = 2.7.0, date = , url = " + url},
        {"JSON array", 200, "[]", "error", "", "Error checking for updates: version = , date = , url = "},
        {"service error", 200, R"({"error": " maintenance ", "version": "9.0.0"})", "error", "",
         "Error checking for updates: maintenance"},
        {"not found", 404, "{}", "error", "", "Error checking for updates: Error code: 203, error message: *"},
        {"local file offered", 200, withUrl("file:///etc/passwd"), "error", "",
         "Error checking for updates: version = 2.7.0, date = 2024-05-01, url = file:///etc/passwd"},
        {"script offered", 200, withUrl("javascript:alert(1)"), "error", "",
         "Error checking for updates: version = 2.7.0, date = 2024-05-01, url = javascript:alert(1)"},
        {"plain http offered", 200, withUrl("http://127.0.0.1/release"), "error", "",
         "Error checking for updates: version = 2.7.0, date = 2024-05-01, url = http://127.0.0.1/release"},
        {"relative page offered", 200, withUrl("/release"), "error", "",
         "Error checking for updates: version = 2.7.0, date = 2024-05-01, url = /release"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        server().setScript(
            QJsonObject{{"/updates", QJsonObject{{"status", c.status}, {"body", QString::fromUtf8(c.body)}}}});
        bridge->log.clear();
        UpdateChecker checker(bridge);
        QSignalSpy found(&checker, &UpdateChecker::updateFound);
        ASSERT_TRUE(check(checker));
        auto presenter = checker.presenter();
        EXPECT_EQ(presenter->status(), c.expectedStatus);
        EXPECT_EQ(presenter->versionNew(), c.expectedVersion);
        EXPECT_EQ(presenter->urlUpdate(), c.expectedStatus == "free" ? url : QString());
        EXPECT_EQ(presenter->error(), c.expectedStatus == "error" ? QString(FAILED_TEXT) : QString());
        EXPECT_EQ(found.size(), c.expectedStatus == "free" ? 1 : 0);
        if (c.expectedLog.isEmpty())
            EXPECT_TRUE(bridge->log.isEmpty());
        else
        {
            ASSERT_EQ(bridge->log.size(), 1);
            if (c.expectedLog.endsWith('*'))
                EXPECT_TRUE(bridge->log[0].startsWith(c.expectedLog.chopped(1))) << bridge->log[0].toStdString();
            else
                EXPECT_EQ(bridge->log[0], c.expectedLog);
        }
    }
}

TEST_F(UpdateCheckerTest, OffersAnAbsoluteHttpsPageOnAnyHostAndNothingElse)
{
    struct Case
    {
        QString offered;
        bool accepted;
    };
    const Case cases[] = {
        {"https://www.example.com/download", true},
        {"https://elsewhere.example.invalid:8443/release?version=2.7.0#notes", true},
        {page(), true},
        {"https://user@www.example.com/download", false},
        {"https://user:secret@www.example.com/download", false},
        {"//www.example.com/download", false},
        {"https:/download", false},
        {"http://www.example.com/download", false},
        {"ftp://www.example.com/download", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"download", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.offered.toStdString());
        server().setUpdatesReply(
            QJsonDocument(QJsonObject{{"version", "2.7.0"}, {"build-date", "2024-05-01"}, {"url", c.offered}})
                .toJson());
        bridge->log.clear();
        UpdateChecker checker(bridge);
        ASSERT_TRUE(check(checker));
        auto presenter = checker.presenter();
        EXPECT_EQ(presenter->status(), c.accepted ? "free" : "error");
        EXPECT_EQ(presenter->urlUpdate(), c.accepted ? c.offered : QString());
        if (c.accepted)
            EXPECT_TRUE(bridge->log.isEmpty());
        else
            EXPECT_EQ(
                bridge->log,
                QStringList{"Error checking for updates: version = 2.7.0, date = 2024-05-01, url = " + c.offered});
    }
}

TEST_F(UpdateCheckerTest, SendsNameVersionBetasAndExtrasOfTheBridge)
{
    server().setUpdatesReply(offer("2.6.4"));
    bridge->betas = true;
    bridge->extrasText = "x y";
    UpdateChecker checker(bridge);
    ASSERT_TRUE(check(checker));
    const QStringList lines = server().requests();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].startsWith("tls GET /updates?product=Tessara&current=2.6.4&host=")) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].endsWith("&beta=1&extras=x%20y HTTP/1.1")) << lines[0].toStdString();
}

TEST_F(UpdateCheckerTest, BetaBuildShowsItsVersionAsBeta)
{
    bridge->beta = true;
    UpdateChecker checker(bridge);
    EXPECT_EQ(checker.presenter()->versionCurrent(), "2.6.4 (beta)");
    EXPECT_EQ(checker.presenter()->appName(), "Tessara");
}

TEST_F(UpdateCheckerTest, NoneKeepsAnEarlierFoundVersion)
{
    UpdateChecker checker(bridge);
    auto presenter = checker.presenter();
    checker.onUpdateReply(QJsonDocument::fromJson(offer("2.7.0")).toVariant().toMap());
    checker.onUpdateReply(QJsonDocument::fromJson(offer("2.6.4")).toVariant().toMap());
    EXPECT_EQ(presenter->status(), "none");
    EXPECT_EQ(presenter->versionNew(), "2.7.0");
    EXPECT_EQ(presenter->urlUpdate(), page());
}

TEST_F(UpdateCheckerTest, AnnouncesAFoundUpdateUnlessPostponedWithinSixDays)
{
    struct Case
    {
        const char* name;
        bool notify;
        int postponedDaysAgo; // -1: never postponed
        bool announced;
    };
    const Case cases[] = {
        {"never postponed", true, -1, true},         {"postponed today", true, 0, false},
        {"postponed yesterday", true, 1, false},     {"postponed six days ago", true, 6, false},
        {"postponed seven days ago", true, 7, true}, {"notifications off", false, -1, false},
    };
    const QDate today(2024, 3, 10);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        bridge->notify = c.notify;
        bridge->lastChecked = c.postponedDaysAgo < 0 ? QDate() : today.addDays(-c.postponedDaysAgo);
        UpdateChecker checker(bridge);
        checker.setToday(today);
        QSignalSpy found(&checker, &UpdateChecker::updateFound);
        checker.onUpdateReply(QJsonDocument::fromJson(offer("2.7.0")).toVariant().toMap());
        EXPECT_EQ(checker.presenter()->status(), "free"); // shown when the popup is opened by hand
        EXPECT_EQ(found.size(), c.announced ? 1 : 0);
    }
}

TEST_F(UpdateCheckerTest, LaterStoresTodayAndClosesWithoutANewQuery)
{
    UpdateChecker checker(bridge);
    checker.setToday(QDate(2024, 3, 10));
    auto presenter = checker.presenter();
    checker.onUpdateReply(QJsonDocument::fromJson(offer("2.7.0")).toVariant().toMap());
    QSignalSpy closed(presenter.get(), &UpdateCheckerPresenter::closed);
    presenter->later();
    EXPECT_EQ(bridge->lastChecked, QDate(2024, 3, 10));
    EXPECT_EQ(closed.size(), 1);
    EXPECT_EQ(presenter->status(), "unknown");
    EXPECT_FALSE(checker.request().isBusy());
}

TEST_F(UpdateCheckerTest, SecondCheckWhileBusySendsNothing)
{
    server().setUpdatesReply(offer("2.7.0"));
    UpdateChecker checker(bridge);
    auto presenter = checker.presenter();
    QSignalSpy statusSpy(presenter.get(), &UpdateCheckerPresenter::statusChanged);
    QSignalSpy checkSpy(presenter.get(), &UpdateCheckerPresenter::checkForUpdates);
    presenter->startChecking();
    presenter->startChecking();
    EXPECT_EQ(checkSpy.size(), 2);
    EXPECT_EQ(statusSpy.size(), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return presenter->status() == "free"; }, 20000));
    // A check after the outcome is sent; by its end a second query of the first would have arrived too.
    presenter->startChecking();
    ASSERT_TRUE(QTest::qWaitFor([&] { return presenter->status() == "free"; }, 20000));
    EXPECT_EQ(server().requests().size(), 2);
}

TEST_F(UpdateCheckerTest, TimedOutCheckEndsInErrorAndTheNextCheckGoesOut)
{
    server().setScript(QJsonObject{{"/updates", QJsonObject{{"silent", true}}}});
    UpdateChecker checker(bridge);
    checker.request().setTransferTimeout(1000);
    ASSERT_TRUE(check(checker));
    EXPECT_EQ(checker.presenter()->status(), "error");
    ASSERT_EQ(bridge->log.size(), 1);
    EXPECT_TRUE(bridge->log[0].startsWith("Error checking for updates: Error code: ")) << bridge->log[0].toStdString();
    EXPECT_TRUE(bridge->log[0].contains("Timed out: no answer from the update service within 1 s"))
        << bridge->log[0].toStdString();

    server().setUpdatesReply(offer("2.7.0"));
    ASSERT_TRUE(check(checker));
    EXPECT_EQ(checker.presenter()->status(), "free");
    EXPECT_EQ(server().requests().size(), 2);
}

TEST_F(UpdateCheckerTest, AutomaticCheckRunsOnceAboutASecondAfterStart)
{
    server().setUpdatesReply(offer("2.7.0"));
    UpdateChecker::rearmAutomaticCheck();
    UpdateChecker checker(bridge);
    QSignalSpy found(&checker, &UpdateChecker::updateFound);
    QElapsedTimer clock;
    clock.start();
    checker.scheduleUpdateCheck();
    EXPECT_FALSE(checker.request().isBusy());
    ASSERT_TRUE(found.wait(20000));
    // A coarse timer may fire up to 5 % early.
    EXPECT_GE(clock.elapsed(), 950);
    EXPECT_EQ(server().requests().size(), 1);

    // Once per run: neither this checker nor another one sends again.
    checker.runAutomaticUpdateCheck();
    EXPECT_FALSE(checker.request().isBusy());
    UpdateChecker another(bridge);
    another.runAutomaticUpdateCheck();
    EXPECT_FALSE(another.request().isBusy());
}

TEST_F(UpdateCheckerTest, AutomaticCheckSkipped)
{
    struct Case
    {
        const char* name;
        bool disabled;
        bool presenterAsked;
    };
    const Case cases[] = {
        {"updates disabled", true, false},
        {"popup opened first", false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        UpdateChecker::rearmAutomaticCheck();
        bridge->disabled = c.disabled;
        UpdateChecker checker(bridge);
        if (c.presenterAsked)
            checker.presenter();
        checker.runAutomaticUpdateCheck();
        EXPECT_FALSE(checker.request().isBusy());
        // The chance is gone for the run.
        bridge->disabled = false;
        checker.runAutomaticUpdateCheck();
        EXPECT_FALSE(checker.request().isBusy());
        // A check by hand still goes out.
        checker.presenter()->startChecking();
        EXPECT_TRUE(checker.request().isBusy());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !checker.request().isBusy(); }, 20000));
    }
}
