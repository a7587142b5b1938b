#include "platform/Platform.h"

#include <QDBusConnection>
#include <QDir>
#include <QObject>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

namespace
{

// Stands in for a desktop file manager on a private session bus: records the calls of the freedesktop.org
// FileManager1 interface.
class FakeFileManager : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

public:
    QStringList calls;

public slots:
    void ShowItems(const QStringList& uris, const QString& startupId)
    {
        calls << "ShowItems " + uris.join(' ') + startupId;
    }
    void ShowFolders(const QStringList& uris, const QString& startupId)
    {
        calls << "ShowFolders " + uris.join(' ') + startupId;
    }
};

// A dbus-daemon of this test alone, set as the session bus before the process first connects to one.
class RevealInFileManagerTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        if (QStandardPaths::findExecutable("dbus-daemon").isEmpty())
            return;
        s_daemon = new QProcess();
        s_daemon->start("dbus-daemon", {"--session", "--nofork", "--print-address=1"});
        if (!s_daemon->waitForStarted() || !s_daemon->waitForReadyRead(10000))
            return;
        const QByteArray address = s_daemon->readLine().trimmed();
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);
    }

    static void TearDownTestSuite()
    {
        if (!s_daemon)
            return;
        s_daemon->kill();
        s_daemon->waitForFinished();
        delete s_daemon;
        s_daemon = nullptr;
    }

    void SetUp() override
    {
        if (!QDBusConnection::sessionBus().isConnected())
            GTEST_SKIP() << "no private session bus (dbus-daemon missing)";
    }

    static QProcess* s_daemon;
};

QProcess* RevealInFileManagerTest::s_daemon = nullptr;

} // namespace

TEST_F(RevealInFileManagerTest, AsksTheFileManagerOverDBus)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("Label 1.json");
    QFile(file).open(QIODevice::WriteOnly);

    // Nobody on the bus offers the interface yet: the caller falls back to opening the folder.
    EXPECT_FALSE(showInFileManager(file, false));

    QDBusConnection bus = QDBusConnection::sessionBus();
    FakeFileManager manager;
    ASSERT_TRUE(bus.registerObject("/org/freedesktop/FileManager1", &manager, QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(bus.registerService("org.freedesktop.FileManager1"));

    struct Case
    {
        const char* name;
        QString path;
        bool isFolder;
        QString expectedCall;
    };
    // URIs as QUrl::fromLocalFile encodes them (RFC 8089 file URIs, a blank as %20).
    const Case cases[] = {
        {"file is selected", file, false, "ShowItems " + QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded)},
        {"folder is opened", dir.path(), true,
         "ShowFolders " + QUrl::fromLocalFile(dir.path()).toString(QUrl::FullyEncoded)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        manager.calls.clear();
        EXPECT_TRUE(showInFileManager(c.path, c.isFolder));
        EXPECT_EQ(manager.calls, QStringList{c.expectedCall});
    }
    EXPECT_TRUE(cases[0].expectedCall.contains("Label%201.json"));

    bus.unregisterService("org.freedesktop.FileManager1");
    bus.unregisterObject("/org/freedesktop/FileManager1");
}

#include "RevealInFileManagerTest.moc"
