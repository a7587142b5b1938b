#include "app/Logging.h"

#include "app/LogFileSink.h"
#include "common/FileUtils.h"
#include "common/QStringFormatter.h"

#include <QDir>
#include <array>
#include <chrono>
#include <memory>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>
#include <stdexcept>

namespace
{

struct MessageLevel
{
    QtMsgType type;
    spdlog::level::level_enum level;
};

// Qt's message types and the log level each is written at; critical, fatal and unknown types are errors.
constexpr std::array<MessageLevel, 3> MESSAGE_LEVELS = {{
    {QtDebugMsg, spdlog::level::debug},
    {QtInfoMsg, spdlog::level::info},
    {QtWarningMsg, spdlog::level::warn},
}};

spdlog::level::level_enum levelOf(QtMsgType type)
{
    for (const MessageLevel& entry : MESSAGE_LEVELS)
    {
        if (entry.type == type)
            return entry.level;
    }
    return spdlog::level::err;
}

struct ModeLogging
{
    RunMode mode;
    spdlog::level::level_enum level;
    bool logFile;
};

// Per run mode: the lowest level written, and whether the log file is kept. The crash report sets up no logger.
constexpr std::array<ModeLogging, 3> MODE_LOGGING = {{
    {RunMode::Gui, spdlog::level::info, true},
    {RunMode::CommandLine, spdlog::level::info, false},
    {RunMode::Parse, spdlog::level::warn, false},
}};

const ModeLogging& loggingOf(RunMode mode)
{
    for (const ModeLogging& entry : MODE_LOGGING)
    {
        if (entry.mode == mode)
            return entry;
    }
    throw std::invalid_argument("No logging for this run mode");
}

void makeDefaultLogger(RunMode mode, const QString& logFile)
{
    const ModeLogging& settings = loggingOf(mode);
    auto logger = std::make_shared<spdlog::logger>(std::string());
    logger->flush_on(spdlog::level::warn);
    logger->set_level(settings.level);
    logger->sinks().push_back(std::make_shared<spdlog::sinks::stdout_color_sink_mt>(spdlog::color_mode::automatic));
    // A log file that cannot be opened costs the file only; the console keeps logging and says why.
    std::string fileError;
    if (settings.logFile && !logFile.isEmpty())
    {
        try
        {
            logger->sinks().push_back(std::make_shared<LogFileSink>(logFile));
        }
        catch (const spdlog::spdlog_ex& e)
        {
            fileError = e.what();
        }
    }
    spdlog::set_default_logger(logger);
    spdlog::flush_every(std::chrono::seconds(1));
    if (!fileError.empty())
        spdlog::warn("Log file not written: {}", fileError);
}

} // namespace

QString logFilePath()
{
    const QString folder = appTempPath();
    return folder.isEmpty() ? QString() : QDir(folder).filePath(QStringLiteral("tessara_log.txt"));
}

void setupLogging(RunMode mode, const QString& logFile)
{
    try
    {
        makeDefaultLogger(mode, logFile);
    }
    catch (const std::exception& e)
    {
        // Logging is a help, not a condition for running: the logger in place stays and reports why.
        spdlog::warn("Logging not set up: {}", e.what());
    }
    qInstallMessageHandler(qtMessageToLog);
}

void qtMessageToLog(QtMsgType type, const QMessageLogContext& /*context*/, const QString& message)
{
    spdlog::log(levelOf(type), "{}", message);
}
