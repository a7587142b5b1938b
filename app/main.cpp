// The program's entry: the runtime check, the application object, the crash report or the guarded run of a mode.
#include "app/Application.h"
#include "app/CrashReport.h"
#include "app/ParametersParser.h"
#include "app/StartUp.h"
#include "common/FileUtils.h"
#include "common/QStringFormatter.h"
#include "platform/Platform.h"
#include "rendering/EmbeddedFonts.h"

#include <cstdio>
#include <spdlog/spdlog.h>

namespace
{

// The caption of the fatal-error box.
const QString FATAL_CAPTION = QStringLiteral("Kestrune");

// A stop request caught while the program started: the mode does not begin its work. The window's promise is exit
// code 0 for any stop request; the command-line modes end as a stopped batch does, with 1.
int endStoppedStart(const Application& app)
{
    stopRequestedBeforeWork();
    return app.isGui() ? 0 : 1;
}

int runGuarded(Application& app)
{
    try
    {
        setCrashDumpFolder(QLatin1String(APP_TEMP_FOLDER_NAME));
        app.setupLogging();
        const int stopSignal = app.handleStopSignals();
        app.logStartup();
        if (stopSignal != 0)
            return endStoppedStart(app);
        Rendering::registerEmbeddedFonts();
        app.createServices();
        if (app.isGui())
            return app.dispatch();
        // A first run fills the library meanwhile; the modes look for a request again where their work begins.
        if (stopRequestedBeforeWork())
            return 1;
        return exitCodeAfterWork(app.dispatch());
    }
    catch (const std::exception& e)
    {
        spdlog::error("Fatal error: {}", e.what());
        if (app.isGui())
            showError(FATAL_CAPTION, QStringLiteral("Fatal Error"), QString::fromUtf8(e.what()), nullptr);
        return -1;
    }
}

} // namespace

int main(int argc, char* argv[])
{
    // SIGTERM, SIGINT and SIGHUP are only recorded from here on (no memory is taken for that, so the heap is still set
    // up before the first allocation): a stop request while Qt starts ends the program in order once the mode takes
    // the signals over (Application::handleStopSignals), not by the signal's default action. The modes without a
    // window keep this catch to the end of the process.
    catchStopRequests();
    configureHeap();
    const int runtimeCheck = checkRuntimeLibrary(runtimeLibraryVersion());
    if (runtimeCheck != 0)
        return runtimeCheck;

    // Copied before QApplication removes its own options (such as -platform) from argv.
    const QStringList arguments = argumentsFromArgv(argc, argv);
    const RunMode mode = detectRunMode(ParametersParser(arguments).optionNames());
    // Without a display, or with one that cannot be opened, Qt would abort while building the application object:
    // say why and stop.
    QString refusal = noDisplayMessage(mode, arguments);
    if (refusal.isEmpty())
        refusal = unreachableDisplayMessage(mode, arguments);
    if (!refusal.isEmpty())
    {
        std::fprintf(stderr, "%s\n", refusal.toLocal8Bit().constData());
        return 1;
    }
    // The command-line and parse modes need no display, and a run without one reports through standard error: the
    // platform is chosen before the application exists.
    if (!useOffscreenPlatformIfHeadless(mode, arguments))
        useOffscreenPlatformIfDisplayUnreachable(mode, arguments);

    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps, true);
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling, true);
    Application app(argc, argv, arguments);
    // Qt has its own connection to the display now: the probe's may go without the server resetting in between.
    closeKeptX11Display();

    if (app.isCrashReport())
    {
        // A stop request while starting ends the program before the notice is shown; one while it is shown closes it.
        if (app.handleStopSignals() != 0 || stopSignalReceived())
            return 0;
        showCrashNotice(app.parametersParser()->value(QStringLiteral("crashdump"), QString()), CRASH_REPORT_PRODUCT,
                        CRASH_REPORT_LOG_NAME, CRASH_REPORT_SUPPORT_ADDRESS);
        return 0;
    }
    return runGuarded(app);
}
