// The application object: the run mode, the program's identity and the services shared for the whole run.
#pragma once

#include "app/StartUp.h"

#include <QApplication>
#include <QStringList>
#include <memory>

class BarcodeStorage;
class ParametersParser;
class Settings;

namespace BarcodesLib
{
class GeneratorsFactory;
}

/// One per process, on the thread that runs main. The mode is fixed by the constructor; the factory and the storage
/// exist once createServices has run and live until the object is destroyed.
class Application : public QApplication
{
    Q_OBJECT

public:
    using Mode = RunMode;

    /// The identity every part of the program reads through QCoreApplication.
    static const QString VERSION;
    static const QString ORGANIZATION_NAME;
    static const QString ORGANIZATION_DOMAIN;
    static const QString APPLICATION_NAME;

    /// `arguments` is the command line as the user gave it (program path first), copied from argv before the
    /// QApplication base removes Qt's own options (argumentsFromArgv). Throws Exception when the colour profile
    /// cannot be read.
    Application(int& argc, char** argv, const QStringList& arguments);
    ~Application() override;

    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    std::shared_ptr<ParametersParser> parametersParser() const { return m_parser; }
    std::shared_ptr<Settings> settings() const { return m_settings; }
    std::shared_ptr<BarcodesLib::GeneratorsFactory> generatorsFactory() const { return m_factory; }
    std::shared_ptr<BarcodeStorage> barcodeStorage() const { return m_storage; }

    Mode mode() const { return m_mode; }
    bool isGui() const { return m_mode == Mode::Gui; }
    bool isCommandLine() const { return m_mode == Mode::CommandLine; }
    bool isParse() const { return m_mode == Mode::Parse; }
    bool isCrashReport() const { return m_mode == Mode::CrashReport; }

    /// The default logger of the mode (console always, the log file in the user-interface mode) and Qt's messages
    /// routed into it. Never throws.
    void setupLogging();
    /// Logs "Tessara <version>, running on <system> <version text>".
    void logStartup();
    /// Hands the stop requests that main has caught from its start (catchStopRequests) over to the mode. The user
    /// interface and the crash report handle SIGTERM, SIGINT and SIGHUP from here on by ending their event loops: a
    /// request closes the window in order (exit code 0) or the crash notice as its button does, also one caught
    /// before or one that arrives before the window is built or its event loop runs; the result is then 0 (where the
    /// handler cannot be installed, the signals get their actions from before main back and the result is as below).
    /// The command-line and parse modes keep the catch of main to the end of the process, so that a request is only
    /// recorded (stopRequestedBeforeWork, the batch between rows, exitCodeAfterWork read it); the result is the
    /// signal of a request caught while starting, which ends the mode before its work, or 0.
    int handleStopSignals();
    /// The encoder lock, the shared generator registry and the barcode library (filled on the first run).
    void createServices();

    /// The command-line export: 0 on success, 1 on failure (logged).
    int runCommandLine();
    /// Decodes the one image named on the command line and prints "<type>:<text>" per barcode found: 0 when one
    /// was found, else 1.
    int runParse();
    /// The chosen mode's work; its result is the exit code. Throws std::runtime_error "Unsupported application
    /// mode" for the crash-report mode, which main handles before.
    int dispatch();

private:
    void detectMode();
    int runGui();

    Mode m_mode = Mode::Gui;
    std::shared_ptr<ParametersParser> m_parser;
    std::shared_ptr<Settings> m_settings;
    std::shared_ptr<BarcodesLib::GeneratorsFactory> m_factory;
    std::shared_ptr<BarcodeStorage> m_storage;
};
