/*
 * Calls setupLogging for several modes and paths, then reads the log file back to check levels,
 * contents and location. The default logger and Qt's message handler belong to the whole process,
 * so the tests that log flush before they read and reset Qt's handler at the end.
 */
#include "app/Logging.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <spdlog/spdlog.h>

namespace
{

QByteArray readText(const QString& path)
{
    QFile file(path);
    // A missing file reads as empty, so "no file" and "line not in the file" look the same to
    // callers.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(Logging, EachModeLogsAtItsLevelAndOnlyTheUserInterfaceKeepsAFile)
{
    struct Case
    {
        const char* name;
        RunMode mode;
        spdlog::level::level_enum level;
        bool fileWritten;
    };
    const Case cases[] = {
        {"user interface", RunMode::Gui, spdlog::level::info, true},
        {"command line", RunMode::CommandLine, spdlog::level::info, false},
        {"parse: warnings and errors only", RunMode::Parse, spdlog::level::warn, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString log = dir.filePath("tessara_log.txt");
        setupLogging(c.mode, log);
        spdlog::info("information line");
        // This line reaches the file only through the installed Qt message handler, which turns a
        // Qt warning into a "[warning]" entry.
        qWarning("routed from Qt");
        spdlog::default_logger()->flush();

        EXPECT_EQ(spdlog::default_logger()->level(), c.level);
        const QByteArray text = readText(log);
        EXPECT_EQ(text.contains("[info] information line"), c.fileWritten);
        EXPECT_EQ(text.contains("[warning] routed from Qt"), c.fileWritten);
    }
    qInstallMessageHandler(nullptr);
}

TEST(Logging, ANewRunEmptiesTheLogAndALinkIsNotFollowed)
{
    QTemporaryDir dir;
    const QString log = dir.filePath("tessara_log.txt");
    setupLogging(RunMode::Gui, log);
    spdlog::info("first run");
    // A second setup on the same path stands for the next start of the program.
    setupLogging(RunMode::Gui, log);
    spdlog::info("second run");
    spdlog::default_logger()->flush();
    EXPECT_FALSE(readText(log).contains("first run"));
    EXPECT_TRUE(readText(log).contains("second run"));

    const QString target = dir.filePath("target.txt");
    // The name must be free, because QFile::link does not replace an existing file.
    QFile::remove(log);
    {
        // The inner scope closes the file, so "keep" is on disk before logging starts.
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("keep");
    }
    ASSERT_TRUE(QFile::link(target, log));
    setupLogging(RunMode::Gui, log);
    spdlog::warn("not into the link's target");
    spdlog::default_logger()->flush();
    // Exact equality shows that the target was neither emptied nor appended to.
    EXPECT_EQ(readText(target), "keep");
    qInstallMessageHandler(nullptr);
}

TEST(Logging, TheLogFileLivesInThePrivateTemporaryFolder)
{
    QTemporaryDir temp;
    const QByteArray saved = qgetenv("TMPDIR");
    // The variable must be set before logFilePath runs, and the new folder holds nothing yet, so
    // the call itself creates "Tessara".
    qputenv("TMPDIR", QFile::encodeName(temp.path()));
    const QString path = logFilePath();
    qputenv("TMPDIR", saved);

    // The folder is the one the crash handler writes its dumps into, so the crash notice finds the log there.
    EXPECT_EQ(path, temp.filePath("Tessara/tessara_log.txt"));
    // Qt reports the owner's rights a second time as the current user's. Equality means mode 0700:
    // one group or other bit fails.
    EXPECT_EQ(QFileInfo(temp.filePath("Tessara")).permissions(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                                     QFileDevice::ExeOwner | QFileDevice::ReadUser |
                                                                     QFileDevice::WriteUser | QFileDevice::ExeUser);
}
