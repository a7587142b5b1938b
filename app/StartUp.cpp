#include "app/StartUp.h"

#include "common/QStringFormatter.h"
#include "platform/Platform.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <spdlog/spdlog.h>

namespace
{

struct ModeRule
{
    const char* option;
    RunMode mode;
};

// The options that select a mode, tested in this order; the first one present wins, so a crash report wins over an
// export and an export over a parse.
constexpr std::array<ModeRule, 4> MODE_RULES = {{
    {"crashdump", RunMode::CrashReport},
    {"symbology", RunMode::CommandLine},
    {"output", RunMode::CommandLine},
    {"parse", RunMode::Parse},
}};

const QByteArray PLATFORM_VARIABLE = QByteArrayLiteral("QT_QPA_PLATFORM");
// Qt's own command-line option that names the platform plugin (QGuiApplication documentation).
const QString PLATFORM_ARGUMENT = QStringLiteral("-platform");

// True when the environment or Qt's own command-line option names the platform plugin.
bool isPlatformChosen(const QStringList& arguments)
{
    if (!qEnvironmentVariableIsEmpty(PLATFORM_VARIABLE.constData()))
        return true;
    return arguments.contains(PLATFORM_ARGUMENT) || arguments.contains(QLatin1Char('-') + PLATFORM_ARGUMENT);
}

// Qt's own command-line option that names the X display, in place of DISPLAY.
const QString DISPLAY_ARGUMENT = QStringLiteral("-display");
const QString X11_PLATFORM = QStringLiteral("xcb");

// The value after a Qt option given as "-name value" or "--name value"; null when the option is absent.
QString qtOptionValue(const QStringList& arguments, const QString& name)
{
    for (int i = 1; i + 1 < arguments.size(); ++i)
    {
        if (arguments.at(i) == name || arguments.at(i) == QLatin1Char('-') + name)
            return arguments.at(i + 1);
    }
    return QString();
}

// The platform plugin Qt will load first: the -platform argument, else QT_QPA_PLATFORM (the first of a list,
// without its options); "" when neither names one.
QString chosenPlatform(const QStringList& arguments)
{
    QString platform = qtOptionValue(arguments, PLATFORM_ARGUMENT);
    if (platform.isNull())
        platform = qEnvironmentVariable(PLATFORM_VARIABLE.constData());
    return platform.section(QLatin1Char(';'), 0, 0).section(QLatin1Char(':'), 0, 0).trimmed();
}

// The X display Qt's X11 platform will open: the -display argument, else DISPLAY. Null when the platform will not be
// X11: another one is chosen, or none is and the session is a Wayland one or names no X display.
QByteArray x11Display(const QStringList& arguments)
{
    const QString platform = chosenPlatform(arguments);
    if (platform.isEmpty() ? qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
                           : platform != X11_PLATFORM)
        return QByteArray();
    const QString argument = qtOptionValue(arguments, DISPLAY_ARGUMENT);
    return argument.isNull() ? qgetenv("DISPLAY") : argument.toLocal8Bit();
}

// True when the X display Qt will open for a window cannot be opened.
bool isX11DisplayUnreachable(const QStringList& arguments)
{
    const QByteArray display = x11Display(arguments);
    return !display.isNull() && !canOpenX11Display(display);
}

} // namespace

QStringList argumentsFromArgv(int argc, const char* const* argv)
{
    QStringList arguments;
    for (int i = 0; i < argc && argv[i]; ++i)
        arguments.append(QString::fromUtf8(argv[i]));
    return arguments;
}

RunMode detectRunMode(const QStringList& optionNames)
{
    for (const ModeRule& rule : MODE_RULES)
    {
        if (optionNames.contains(QLatin1String(rule.option), Qt::CaseSensitive))
            return rule.mode;
    }
    return RunMode::Gui;
}

bool isHeadlessMode(RunMode mode)
{
    return mode == RunMode::CommandLine || mode == RunMode::Parse;
}

bool hasDisplay()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

bool useOffscreenPlatformIfHeadless(RunMode mode, const QStringList& arguments)
{
    if (!isHeadlessMode(mode) && hasDisplay())
        return false;
    if (isPlatformChosen(arguments))
        return false;
    qputenv(PLATFORM_VARIABLE.constData(), QByteArrayLiteral("offscreen"));
    return true;
}

QString noDisplayMessage(RunMode mode, const QStringList& arguments)
{
    if (mode != RunMode::Gui || hasDisplay() || isPlatformChosen(arguments))
        return QString();
    return QStringLiteral("Tessara cannot open its window: no display is set (DISPLAY or WAYLAND_DISPLAY). Start it "
                          "in a desktop session, or use the command-line options (--symbology, --output, --parse).");
}

QString unreachableDisplayMessage(RunMode mode, const QStringList& arguments)
{
    if (mode != RunMode::Gui || !isX11DisplayUnreachable(arguments))
        return QString();
    return QStringLiteral("Tessara cannot open its window: the display \"%1\" cannot be opened (no X server answers "
                          "there, or it refuses the connection). Start it in a desktop session, or use the "
                          "command-line options (--symbology, --output, --parse).")
        .arg(QString::fromLocal8Bit(x11Display(arguments)));
}

bool useOffscreenPlatformIfDisplayUnreachable(RunMode mode, const QStringList& arguments)
{
    if (mode != RunMode::CrashReport || isPlatformChosen(arguments) || !isX11DisplayUnreachable(arguments))
        return false;
    qputenv(PLATFORM_VARIABLE.constData(), QByteArrayLiteral("offscreen"));
    return true;
}

bool stopRequestedBeforeWork()
{
    const int signal = stopRequest();
    if (signal == 0)
        return false;
    spdlog::warn("{} received while starting: the program ends before its work", signalName(signal));
    return true;
}

int exitCodeAfterWork(int result)
{
    const int signal = stopRequest();
    if (signal == 0 || result != 0)
        return result;
    spdlog::warn("{} received: the work in hand is done, the program ends", signalName(signal));
    return 1;
}
