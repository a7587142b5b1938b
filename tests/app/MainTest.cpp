// The program's start-up as a user meets it: the first-run library, the log, the modes, the crash and its report.
#include "ProgramRun.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

QString readText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Polls until `done` holds or the time is up; processes outside our control (the restarted program) need it.
template <typename Condition> bool waitFor(Condition done, int timeoutMs = 60000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done())
    {
        if (timer.elapsed() > timeoutMs)
            return false;
        QThread::msleep(20);
    }
    return true;
}

// Children start with SIGHUP's default action, as from a terminal, also when the tests run under nohup: the program
// keeps a SIGHUP that it inherits ignored as it is.
class DefaultHangUpAction
{
public:
    DefaultHangUpAction()
    {
        struct sigaction action = {};
        action.sa_handler = SIG_DFL;
        sigemptyset(&action.sa_mask);
        ::sigaction(SIGHUP, &action, &m_saved);
    }
    ~DefaultHangUpAction() { ::sigaction(SIGHUP, &m_saved, nullptr); }
    DefaultHangUpAction(const DefaultHangUpAction&) = delete;
    DefaultHangUpAction& operator=(const DefaultHangUpAction&) = delete;

private:
    struct sigaction m_saved = {};
};

// The options of a gdb run that stops the program at the start of `function` (or, with `afterReturn`, where it
// returns), sends it the signal there, lets it run to its end and prints "exit code:<code>" ("void" when a signal ended
// it). Any other signal goes to the program without stopping it.
QStringList gdbSignalAt(const QString& function, bool afterReturn, const QString& signal)
{
    QStringList commands = {
        "set startup-with-shell off",
        "set debuginfod enabled off",
        "handle all nostop noprint pass",
        "set breakpoint pending on",
        "break " + function,
        "run",
        "delete",
    };
    if (afterReturn)
        commands << "finish";
    commands << "signal " + signal << "echo exit code:"
             << "output $_exitcode"
             << "echo \\n";
    QStringList options = {"-nx", "-batch"};
    for (const QString& command : commands)
        options << "-ex" << command;
    return options;
}

const QString NO_DISPLAY = QStringLiteral("Tessara cannot open its window: no display is set");

} // namespace

TEST(Main, FirstRunFillsTheLibraryWithOneBarcodePerSymbology)
{
    ProgramScratch scratch;
    const ProgramResult first = scratch.run({"--symbology=qr-code", "--data=x", "--output=" + scratch.path("x.png")});
    ASSERT_EQ(first.exitCode, 0) << first.out.toStdString();
    EXPECT_TRUE(first.out.contains("[info] Creating default barcodes...\n"));
    EXPECT_TRUE(first.out.contains("[info] Tessara 2.6.4, running on Linux "));
    EXPECT_TRUE(first.out.contains("[info] App is closing\n"));

    const QStringList files = QDir(scratch.library()).entryList({"*.json"}, QDir::Files, QDir::Name);
    // 36 symbologies, each file named after the symbology's display name.
    EXPECT_EQ(files.size(), 36);
    for (const char* name : {"EAN-13.json", "QR Code.json", "Code-128.json", "Data Matrix.json"})
        EXPECT_TRUE(files.contains(QLatin1String(name))) << name;

    // A library with barcodes in it is left as it is.
    QFile::remove(QDir(scratch.library()).filePath("EAN-13.json"));
    const ProgramResult second = scratch.run({"--parse", scratch.path("x.png")});
    EXPECT_EQ(second.exitCode, 0);
    EXPECT_EQ(QDir(scratch.library()).entryList({"*.json"}, QDir::Files).size(), 35);
}

TEST(Main, ChoosesTheModeFromTheOptionNames)
{
    // No display and no platform: the user interface stops with one line, the other modes run without one.
    ProgramScratch scratch;
    struct Case
    {
        const char* name;
        QStringList arguments;
        QString expected; // a line of standard output or error
        int exitCode;
    };
    const Case cases[] = {
        {"no options: the user interface, which needs a display", {}, NO_DISPLAY, 1},
        {"names are case-sensitive", {"--Symbology=qr-code"}, NO_DISPLAY, 1},
        {"a path before --parse makes it positional", {"image.png", "--parse"}, NO_DISPLAY, 1},
        {"parse and output: the export",
         {"--parse", "--output=" + scratch.path("o.png")},
         "Symbology parameter (--symbology) is not defined",
         1},
        {"crash dump wins over symbology",
         {"--crashdump=" + scratch.path("tmp/abc.dmp"), "--symbology=qr-code"},
         "Something went wrong and Tessara has crashed.",
         0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const ProgramResult result = scratch.run(c.arguments);
        EXPECT_FALSE(result.crashed);
        EXPECT_EQ(result.exitCode, c.exitCode);
        EXPECT_TRUE((result.out + result.err).contains(c.expected)) << (result.out + result.err).toStdString();
    }
    // The one line of a start without a display is all the user interface says: nothing is set up before it.
    EXPECT_EQ(scratch.run({}).err.count(QLatin1Char('\n')), 1);
    EXPECT_FALSE(QFile::exists(QDir(scratch.appTemp()).filePath("tessara_log.txt")));
}

TEST(Main, TheUserInterfaceEndsInOrderOnAStopSignalAndKeepsAFreshLogFileEachRun)
{
    const DefaultHangUpAction fromATerminal;
    ProgramScratch scratch;
    QProcessEnvironment windowed = scratch.environment();
    windowed.insert("QT_QPA_PLATFORM", "offscreen");
    windowed.insert("QT_QUICK_BACKEND", "software");
    const QString log = QDir(scratch.appTemp()).filePath("tessara_log.txt");
    const QString settings = scratch.path("config/Veltrane/Tessara.conf");
    struct Case
    {
        const char* name;
        int signal;
    };
    const Case cases[] = {
        {"SIGTERM, as a session ending", SIGTERM},
        {"SIGINT, as Ctrl+C in a terminal", SIGINT},
        {"SIGHUP, as the terminal the window was started from closing", SIGHUP},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        QFile::remove(settings);
        QProcess process;
        process.setProcessEnvironment(windowed);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(programPath(), QStringList());
        ASSERT_TRUE(process.waitForStarted());
        // From the moment the program catches the signal, a stop request closes it in order, the window built or not.
        ASSERT_TRUE(waitFor([&] { return catchesSignal(process.processId(), c.signal); }));
        ::kill(static_cast<pid_t>(process.processId()), c.signal);
        ASSERT_TRUE(process.waitForFinished(60000));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 0) << process.readAll().toStdString();
        EXPECT_TRUE(readText(log).contains("[info] App is closing")) << readText(log).toStdString();
        EXPECT_TRUE(readText(settings).contains("WindowFrame=@ByteArray(")) << readText(settings).toStdString();
        // Truncated at each start: one start-up line, not two.
        EXPECT_EQ(readText(log).count("Tessara 2.6.4, running on Linux"), 1) << readText(log).toStdString();
    }
    EXPECT_EQ(QFileInfo(scratch.appTemp()).permissions() & (QFile::ReadOther | QFile::ReadGroup), 0);

    // The command-line modes log to the console only.
    QFile::remove(log);
    scratch.run({"--symbology=qr-code", "--data=x", "--output=" + scratch.path("x.png")});
    EXPECT_FALSE(QFile::exists(log));
}

TEST(Main, AStopRequestWhileQtStartsEndsTheProgramInOrder)
{
    // gdb sends the signal at a known point of the run: the request arrives there on every run, however busy the
    // machine. Qt's platform plugin loads inside the application object's constructor, long before the start-up line;
    // a batch reads its data file and makes its file names before its first row; the work of a mode is done when
    // dispatch returns. No such request ends the program by the signal's default action.
    const QString gdb = QStandardPaths::findExecutable(QStringLiteral("gdb"));
    ASSERT_FALSE(gdb.isEmpty()) << "gdb (scripts/packages.txt) runs this test";
    const DefaultHangUpAction fromATerminal;
    ProgramScratch scratch;
    QProcessEnvironment environment = scratch.environment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("QT_QUICK_BACKEND", "software");
    environment.remove("DEBUGINFOD_URLS");
    const QString log = QDir(scratch.appTemp()).filePath("tessara_log.txt");
    const QString settings = scratch.path("config/Veltrane/Tessara.conf");
    const QString output = scratch.path("x.png");
    const QString image = scratch.path("image.png");
    ASSERT_EQ(scratch.run({"--symbology=qr-code", "--data=x", "--output=" + image}).exitCode, 0);
    const QString folder = scratch.path("out");
    const QStringList batch = {"--symbology=ean-13", "--source=" + testData("app/products.csv"),
                               "--output=" + folder + "/.png"};
    const QString qtStarts = QStringLiteral("QGuiApplicationPrivate::createPlatformIntegration");
    const auto beforeWork = [](const char* signal) {
        return QStringLiteral("[warning] %1 received while starting: the program ends before its work\n").arg(signal);
    };
    const auto afterWork = [](const char* signal) {
        return QStringLiteral("[warning] %1 received: the work in hand is done, the program ends\n").arg(signal);
    };
    struct Case
    {
        const char* name;
        const char* signal;
        QString function;
        bool afterReturn;
        QStringList arguments; // empty: the window
        int exitCode;
        QString said; // a line of the output
        int files;    // written into the output folder or file
    };
    const Case cases[] = {
        // The window closes as after Quit: its geometry is stored.
        {"SIGTERM to the window", "SIGTERM", qtStarts, false, {}, 0, {}, 0},
        {"SIGHUP to the window", "SIGHUP", qtStarts, false, {}, 0, {}, 0},
        // A command-line export ends as a stopped batch does: nothing is written, exit code 1.
        {"SIGINT to a command-line export",
         "SIGINT",
         qtStarts,
         false,
         {"--symbology=qr-code", "--data=x", "--output=" + output},
         1,
         beforeWork("SIGINT"),
         0},
        {"SIGTERM while a batch reads its data file", "SIGTERM", "Batch::readGridFile", false, batch, 1,
         beforeWork("SIGTERM"), 0},
        {"SIGHUP while a batch makes its file names", "SIGHUP", "Batch::makeFileNamesFromData", false, batch, 1,
         beforeWork("SIGHUP"), 0},
        {"SIGINT before an image is parsed",
         "SIGINT",
         "Application::runParse",
         false,
         {"--parse", image},
         1,
         beforeWork("SIGINT"),
         0},
        // Every row is written; the request still makes the exit code 1.
        {"SIGINT once a batch is done", "SIGINT", "Application::dispatch", true, batch, 1, afterWork("SIGINT"), 3},
        // Without a display the notice goes to standard error; with one, the request closes its box.
        {"SIGTERM while the crash notice is shown",
         "SIGTERM",
         "showCrashNotice",
         false,
         {"--crashdump=" + scratch.path("tmp/abc.dmp")},
         0,
         "Sorry about that.\n",
         0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        QFile::remove(log);
        QFile::remove(settings);
        QFile::remove(output);
        QDir(folder).removeRecursively();
        const QStringList command = QStringList{gdb} + gdbSignalAt(c.function, c.afterReturn, c.signal) +
                                    QStringList{"--args", programPath()} + c.arguments;
        const ProgramResult result = scratch.runCommand(command, environment);
        const QString said = result.out + result.err;
        ASSERT_TRUE(said.contains("Breakpoint 1, ")) << said.toStdString();
        EXPECT_TRUE(said.contains(QStringLiteral("exit code:%1\n").arg(c.exitCode))) << said.toStdString();
        if (c.arguments.isEmpty())
        {
            EXPECT_TRUE(readText(log).contains("[info] App is closing")) << readText(log).toStdString();
            EXPECT_TRUE(readText(settings).contains("WindowFrame=@ByteArray(")) << readText(settings).toStdString();
            continue;
        }
        EXPECT_TRUE(said.contains(c.said)) << said.toStdString();
        if (c.arguments.first().startsWith("--symbology="))
        {
            EXPECT_TRUE(said.contains("[info] App is closing")) << said.toStdString();
        }
        EXPECT_EQ(int(QFile::exists(output)) + QDir(folder).entryList(QDir::Files).size(), c.files);
    }
}

TEST(Main, WithoutOpenGlTheWindowIsDrawnInSoftware)
{
    // The offscreen platform makes no OpenGL context, and no scene graph renderer is chosen.
    ProgramScratch scratch;
    QProcessEnvironment environment = scratch.environment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.remove("QT_QUICK_BACKEND");
    environment.remove("QMLSCENE_DEVICE");
    // The automatic update check, a second after the window is built, fails at once on a closed port: its log line
    // shows that the window's event loop has been running for that second.
    const QString settings = scratch.path("config/Veltrane/Tessara.conf");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(settings).path()));
    QFile file(settings);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[UpdateChecker]\nHost=127.0.0.1:1\n");
    file.close();
    const QString log = QDir(scratch.appTemp()).filePath("tessara_log.txt");

    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(programPath(), QStringList());
    ASSERT_TRUE(process.waitForStarted());
    const bool running = waitFor([&] {
        return readText(log).contains("Error checking for updates") || process.state() == QProcess::NotRunning;
    });
    ASSERT_TRUE(running);
    ASSERT_EQ(process.state(), QProcess::Running) << readText(log).toStdString();
    ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0) << process.readAll().toStdString();
    EXPECT_TRUE(readText(log).contains("[info] App is closing")) << readText(log).toStdString();
    EXPECT_TRUE(QDir(scratch.appTemp()).entryList({"*.dmp"}, QDir::Files).isEmpty());
    EXPECT_TRUE(readText(settings).contains("WindowFrame=@ByteArray(")) << readText(settings).toStdString();
}

TEST(Main, ADisplayThatCannotBeOpenedStopsTheUserInterfaceWithOneLine)
{
    // A display number no X server of this machine uses: neither its socket nor its lock file exists.
    int number = 77;
    while (QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number)) ||
           QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(number)))
        ++number;
    const QString display = QStringLiteral(":%1").arg(number);
    ProgramScratch scratch;
    struct Case
    {
        const char* name;
        QString platform; // QT_QPA_PLATFORM; empty: unset
        QStringList arguments;
        QString expected; // standard error
        int exitCode;
    };
    const QString refusal =
        QStringLiteral("Tessara cannot open its window: the display \"%1\" cannot be opened").arg(display);
    const Case cases[] = {
        {"DISPLAY alone", {}, {}, refusal, 1},
        {"the X11 platform chosen", "xcb", {}, refusal, 1},
        {"the crash report writes to standard error instead",
         {},
         {"--crashdump=" + scratch.path("tmp/abc.dmp")},
         "Something went wrong and Tessara has crashed.",
         0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        QProcessEnvironment environment = scratch.environment();
        environment.insert("DISPLAY", display);
        if (!c.platform.isEmpty())
            environment.insert("QT_QPA_PLATFORM", c.platform);
        const ProgramResult result = scratch.run(c.arguments, environment);
        EXPECT_FALSE(result.crashed);
        EXPECT_EQ(result.exitCode, c.exitCode);
        EXPECT_TRUE(result.err.contains(c.expected)) << result.err.toStdString();
        if (c.exitCode == 1)
            EXPECT_EQ(result.err.count(QLatin1Char('\n')), 1) << result.err.toStdString();
    }
    EXPECT_FALSE(QFile::exists(QDir(scratch.appTemp()).filePath("tessara_log.txt")));
}

TEST(Main, ACrashLeavesADumpAndRestartsIntoTheCrashReport)
{
    ProgramScratch scratch;
    // The program blocks reading the pipe as its image, which gives the test a live process to crash.
    const QString fifo = scratch.path("image.png");
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QProcess process;
    process.setProcessEnvironment(scratch.environment());
    process.setStandardOutputFile(scratch.path("stdout.txt"));
    process.setStandardErrorFile(scratch.path("stderr.txt"));
    process.start(programPath(), {"--parse", fifo});
    ASSERT_TRUE(process.waitForStarted());

    // A non-blocking writer can open the pipe only once the program has it open for reading.
    int writer = -1;
    ASSERT_TRUE(waitFor([&] {
        writer = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
        return writer >= 0;
    }));
    ASSERT_EQ(::kill(static_cast<pid_t>(process.processId()), SIGSEGV), 0);
    ASSERT_TRUE(process.waitForFinished(60000));
    ::close(writer);
    EXPECT_EQ(process.exitStatus(), QProcess::CrashExit);

    // The dump names the signal; the restarted program shows the notice (on standard error without a display).
    QStringList dumps;
    ASSERT_TRUE(waitFor([&] {
        dumps = QDir(scratch.appTemp()).entryList({"*.dmp"}, QDir::Files);
        return !dumps.isEmpty();
    }));
    ASSERT_EQ(dumps.size(), 1);
    const QString dump = QDir(scratch.appTemp()).filePath(dumps.first());
    EXPECT_TRUE(waitFor([&] { return readText(dump).contains("memory map:"); }));
    EXPECT_TRUE(readText(dump).contains("signal: 11 (SIGSEGV)")) << readText(dump).left(300).toStdString();

    const QString base = QFileInfo(dump).completeBaseName();
    ASSERT_TRUE(waitFor([&] { return readText(scratch.path("stderr.txt")).contains("Sorry about that."); }))
        << readText(scratch.path("stderr.txt")).toStdString();
    const QString notice = readText(scratch.path("stderr.txt"));
    EXPECT_TRUE(notice.contains("Fatal Error: Something went wrong and Tessara has crashed."));
    EXPECT_TRUE(notice.contains(QDir::toNativeSeparators(scratch.appTemp())));
    EXPECT_TRUE(notice.contains(dumps.first() + "\n" + base + "_log.txt\n"));
}
