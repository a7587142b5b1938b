/*
 * Crashes a helper program in a child process, because the signal would otherwise end the test
 * itself, and inspects what is left behind. runHelper passes the kind of crash and the dump
 * folder, takes the dump path from the helper's output and then waits for the argument recorded by
 * the restarted helper. The test compares these with the expected folder and reads the dump for
 * its signal, registers, stack trace and memory map. Each case has a temporary directory of its
 * own, so a file from an earlier crash cannot satisfy a later one.
 */
#include "platform/Platform.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace
{

// The helper has to be in the same directory as the test executable.
QString helperPath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/tessara_crash_helper");
}

// The restarted helper writes its argument a moment after the crashed one has ended; wait for it, boundedly.
QByteArray waitForFile(const QString& path)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 20000)
    {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
        {
            const QByteArray content = file.readAll();
            // Opening the file for writing creates it before the argument is in it, so an empty
            // file means that the restart is still under way.
            if (!content.isEmpty())
                return content;
        }
        QThread::msleep(20);
    }
    return {};
}

// The initial values describe a run that did not finish: NormalExit and an empty path both fail
// the test's checks.
struct CrashRun
{
    QProcess::ExitStatus status = QProcess::NormalExit;
    QString dumpPath;
    QByteArray restartArgument;
};

CrashRun runHelper(const QString& kind, const QString& folder, const QTemporaryDir& scratch)
{
    const QString restartFile = scratch.filePath(QStringLiteral("restart.txt"));
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TESSARA_CRASH_RESTART_FILE"), restartFile);
    // Qt takes its temporary folder from TMPDIR on Unix, which puts the dumps of the relative
    // folder case below the scratch directory.
    environment.insert(QStringLiteral("TMPDIR"), scratch.path());
    process.setProcessEnvironment(environment);
    process.start(helperPath(), {kind, folder});
    CrashRun run;
    // A helper still running after 60 seconds yields the initial values; the QProcess destructor
    // then kills it.
    if (!process.waitForFinished(60000))
        return run;
    run.status = process.exitStatus();
    // The helper prints and flushes the path before it crashes, so it is available here even
    // though the process ended by a signal. Trimming removes the newline.
    run.dumpPath = QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
    run.restartArgument = waitForFile(restartFile);
    return run;
}

} // namespace

TEST(CrashHandler, WritesADumpAndRestartsWithItsPath)
{
    struct Case
    {
        const char* name;
        const char* kind;
        bool relativeFolder;
        const char* signalLine;
        const char* codeLine; // si_code: SEGV_MAPERR 1 for a fault, SI_TKILL -6 for raise (<asm-generic/siginfo.h>)
        // Null for raised signals, which have no faulting address to compare.
        const char* addressLine;
    };
    const Case cases[] = {
        {"write through a null pointer", "null-write", false, "signal: 11 (SIGSEGV)", "code: 1",
         "address: 0x0000000000000000"},
        {"write through a null pointer in another thread", "null-write-in-thread", false, "signal: 11 (SIGSEGV)",
         "code: 1", "address: 0x0000000000000000"},
        {"raised SIGSEGV", "raise-segv", false, "signal: 11 (SIGSEGV)", "code: -6", nullptr},
        {"raised SIGBUS", "raise-bus", false, "signal: 7 (SIGBUS)", "code: -6", nullptr},
        {"raised SIGFPE", "raise-fpe", false, "signal: 8 (SIGFPE)", "code: -6", nullptr},
        {"raised SIGILL", "raise-ill", false, "signal: 4 (SIGILL)", "code: -6", nullptr},
        {"abort", "abort", false, "signal: 6 (SIGABRT)", "code: -6", nullptr},
        {"relative folder inside the temporary folder", "raise-segv", true, "signal: 11 (SIGSEGV)", "code: -6",
         nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        QTemporaryDir scratch;
        // Neither level of dumps/nested exists yet, so a dump can only appear there if both are
        // created.
        const QString folder = c.relativeFolder ? QStringLiteral("Tessara") : scratch.filePath("dumps/nested");
        const QString expectedFolder = scratch.filePath(c.relativeFolder ? "Tessara" : "dumps/nested");

        const CrashRun run = runHelper(c.kind, folder, scratch);

        EXPECT_EQ(run.status, QProcess::CrashExit);
        ASSERT_FALSE(run.dumpPath.isEmpty());
        EXPECT_EQ(QFileInfo(run.dumpPath).absolutePath(), expectedFolder);
        EXPECT_TRUE(run.dumpPath.endsWith(".dmp"));
        // All access bits of group and others; masking with them must give 0, which leaves access
        // to the owner alone.
        const QFileDevice::Permissions shared = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                                QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                                QFileDevice::WriteOther | QFileDevice::ExeOther;
        if (c.relativeFolder)
        {
            EXPECT_EQ(QFileInfo(expectedFolder).permissions() & shared, 0);
        }
        EXPECT_EQ(run.restartArgument, "--crashdump=" + run.dumpPath.toLocal8Bit());

        QFile dump(run.dumpPath);
        ASSERT_TRUE(dump.open(QIODevice::ReadOnly));
        EXPECT_EQ(dump.permissions() & shared, 0);
        const QByteArray content = dump.readAll();
        // The appended newline makes the match end with the line: "code: 1" would otherwise also
        // be found in "code: 11".
        EXPECT_TRUE(content.contains(QByteArray(c.signalLine) + '\n')) << content.left(400).constData();
        EXPECT_TRUE(content.contains(QByteArray(c.codeLine) + '\n'));
        if (c.addressLine)
        {
            EXPECT_TRUE(content.contains(QByteArray(c.addressLine) + '\n'));
        }
        EXPECT_TRUE(content.contains("registers:\n  rip 0x"));

        // The stack trace names the crashing executable, and the copied memory map lists it as a mapping.
        const int trace = content.indexOf("stack trace:\n");
        const int map = content.indexOf("memory map:\n");
        ASSERT_GE(trace, 0);
        // The map has to follow the trace, since map - trace is the length of the slice searched
        // below. A negative length would make mid return everything up to the end, and the name in
        // the memory map could then pass for one in the trace.
        ASSERT_GT(map, trace);
        EXPECT_TRUE(content.mid(trace, map - trace).contains("tessara_crash_helper("));
        // The kernel lists mappings by their resolved path, so symbolic links in the helper's path
        // are resolved before the search.
        EXPECT_TRUE(content.mid(map).contains(QFile::encodeName(QFileInfo(helperPath()).canonicalFilePath())));
    }
}
