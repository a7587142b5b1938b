/*
 * Builds a private folder tree and an environment that points into it, then starts a process there
 * and gathers what it printed and how it ended. The constructor makes the folders, because
 * environment() and runCommand() use their paths and create nothing. run() puts programPath() in
 * front of the arguments and passes on to runCommand(), which does the waiting and collecting.
 * catchesSignal() stands apart and inspects a running process through /proc.
 */
#include "ProgramRun.h"

#include "AppTestPaths.h"

#include <QDir>
#include <QFile>
#include <QProcess>

namespace
{

// The folders a scratch home needs; the runtime folder must be private (as the XDG base directory rules require).
const char* const SCRATCH_FOLDERS[] = {"home", "config", "data", "cache", "runtime", "tmp"};

constexpr int RUN_TIMEOUT_MS = 120000;

} // namespace

ProgramScratch::ProgramScratch()
{
    for (const char* folder : SCRATCH_FOLDERS)
        QDir(m_dir.path()).mkpath(QLatin1String(folder));
    QFile::setPermissions(path("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QString ProgramScratch::path(const QString& relative) const
{
    return m_dir.filePath(relative);
}

QString ProgramScratch::library() const
{
    return path("data/Veltrane/Tessara/Barcodes");
}

QString ProgramScratch::appTemp() const
{
    return path("tmp/Tessara");
}

QProcessEnvironment ProgramScratch::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        env.remove(QLatin1String(name));
    env.insert("HOME", path("home"));
    env.insert("XDG_CONFIG_HOME", path("config"));
    env.insert("XDG_DATA_HOME", path("data"));
    env.insert("XDG_CACHE_HOME", path("cache"));
    env.insert("XDG_RUNTIME_DIR", path("runtime"));
    env.insert("TMPDIR", path("tmp"));
    env.insert("LANG", "C.UTF-8");
    env.insert("LC_ALL", "C.UTF-8");
    return env;
}

ProgramResult ProgramScratch::run(const QStringList& arguments, const QProcessEnvironment& environment) const
{
    return runCommand(QStringList{programPath()} + arguments, environment);
}

ProgramResult ProgramScratch::runCommand(const QStringList& command, const QProcessEnvironment& environment) const
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(path("home"));
    // An empty command gives an empty program name here, so the start fails and the result counts
    // as crashed.
    process.start(command.value(0), command.mid(1));
    ProgramResult result;
    if (!process.waitForFinished(RUN_TIMEOUT_MS))
    {
        // kill() does not wait; the second wait lets the process end before its exit status and
        // output are read.
        process.kill();
        process.waitForFinished();
        result.crashed = true;
    }
    result.crashed = result.crashed || process.exitStatus() != QProcess::NormalExit;
    result.exitCode = process.exitCode();
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

bool catchesSignal(qint64 pid, int signal)
{
    QFile file(QStringLiteral("/proc/%1/status").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray& line : file.readAll().split('\n'))
    {
        // The mask is hexadecimal and signal n is bit n - 1: for SIGSEGV (11) a mask of 400 is
        // shifted by 10 and leaves 1. Signals count from 1, so 0 must not be passed.
        if (line.startsWith("SigCgt:"))
            return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (signal - 1)) & 1U;
    }
    return false;
}

QString programPath()
{
    return QStringLiteral(TESSARA_EXECUTABLE);
}

QString testData(const QString& relative)
{
    return QDir(QStringLiteral(TESSARA_TEST_DATA_DIR)).filePath(relative);
}
