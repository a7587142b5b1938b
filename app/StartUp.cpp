#include "app/StartUp.h"

#include <QByteArray>
#include <QString>
#include <array>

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
