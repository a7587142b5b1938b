#include "app/Application.h"

#include "app/BarcodeStorage.h"
#include "app/Logging.h"
#include "app/MainWindow.h"
#include "app/ParametersParser.h"
#include "app/UiController.h"
#include "barcodeslib/GeneratorsFactory.h"
#include "barcodeslib/ZintBridge.h"
#include "common/ColorConverter.h"
#include "common/QStringFormatter.h"
#include "common/Settings.h"
#include "platform/Platform.h"

#include <QOpenGLContext>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <spdlog/spdlog.h>
#include <stdexcept>

namespace
{

constexpr int VERSION_MAJOR = 2;
constexpr int VERSION_MINOR = 6;
constexpr int VERSION_PATCH = 4;

// Qt Quick draws with OpenGL unless told otherwise; where no OpenGL context can be made (a platform without OpenGL,
// such as offscreen, or a display without a driver for it) it would end the process when the window first draws.
// There the scene is drawn by Qt Quick's software renderer instead. A renderer the user chose is kept.
void useSoftwareRendererWithoutOpenGl()
{
    if (!qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND") || !qEnvironmentVariableIsEmpty("QMLSCENE_DEVICE"))
        return;
    QOpenGLContext context;
    if (context.create())
        return;
    spdlog::info("No OpenGL context can be made here: the window is drawn by the software renderer");
    QQuickWindow::setSceneGraphBackend(QSGRendererInterface::Software);
}

} // namespace

const QString Application::VERSION =
    QStringLiteral("%1.%2").arg(VERSION_MAJOR).arg(VERSION_MINOR) + QStringLiteral(".%1").arg(VERSION_PATCH);
const QString Application::ORGANIZATION_NAME = QStringLiteral("Veltrane");
const QString Application::ORGANIZATION_DOMAIN = QStringLiteral("veltrane.com");
const QString Application::APPLICATION_NAME = QStringLiteral("Tessara");

Application::Application(int& argc, char** argv, const QStringList& arguments)
    : QApplication(argc, argv), m_parser(std::make_shared<ParametersParser>(arguments))
{
    detectMode();
    setApplicationVersion(VERSION);
    setOrganizationName(ORGANIZATION_NAME);
    setOrganizationDomain(ORGANIZATION_DOMAIN);
    setApplicationName(APPLICATION_NAME);
    setAttribute(Qt::AA_DontShowIconsInMenus);
    // The converter keeps no lock for its creation: it must exist before any worker thread converts a colour.
    ColorConverter::instance();
    // QSettings reads the organisation and application names set above.
    m_settings = std::make_shared<Settings>();
}

Application::~Application()
{
    ColorConverter::destroyInstance();
    spdlog::info("App is closing");
    qInstallMessageHandler(nullptr);
    spdlog::default_logger()->flush();
    m_storage.reset();
    m_factory.reset();
    m_settings.reset();
    m_parser.reset();
}

void Application::detectMode()
{
    m_mode = detectRunMode(m_parser->optionNames());
}

void Application::setupLogging()
{
    ::setupLogging(m_mode, isGui() ? logFilePath() : QString());
}

void Application::logStartup()
{
    spdlog::info("Tessara {}, running on {} {}", applicationVersion(), osName(), osVersionText());
}

void Application::createServices()
{
    // The lock is made on first use; making it here, before any thread encodes, keeps that first use single.
    BarcodesLib::zintLock();
    m_factory = std::make_shared<BarcodesLib::GeneratorsFactory>();
    m_storage = std::make_shared<BarcodeStorage>(m_factory);
}

int Application::dispatch()
{
    switch (m_mode)
    {
    case Mode::CommandLine:
        return runCommandLine();
    case Mode::Parse:
        return runParse();
    case Mode::Gui:
        return runGui();
    case Mode::CrashReport:
        break;
    }
    throw std::runtime_error("Unsupported application mode");
}

int Application::handleStopSignals()
{
    if (isGui() || isCrashReport())
    {
        // A stop request from the session or the terminal closes the window as its Quit command does: the open
        // editor saves, a batch run left going stops after the rows in hand, the geometry is stored and the exit code
        // is the event loop's. The crash notice's box closes as its button does.
        if (quitEventLoopOnStopSignals())
            return 0;
        spdlog::warn("Stop signals will end the program without closing its window first");
        releaseStopRequests();
        return stopRequest();
    }
    // The modes without a window keep the catch of main to the end of the process: a request is read where the work
    // is about to begin and between a batch's rows, and never ends the process by the signal's default action.
    return stopRequest();
}

int Application::runGui()
{
    useSoftwareRendererWithoutOpenGl();
    UiController::registerTypes();
    MainWindow window(this);
    window.show();
    // A stop request during the start (caught since the start of main) may have found no event loop to end: the loop
    // then ends as soon as it runs, and the window closes as after Quit.
    if (stopSignalReceived())
        QMetaObject::invokeMethod(this, &QCoreApplication::quit, Qt::QueuedConnection);
    return exec();
}
