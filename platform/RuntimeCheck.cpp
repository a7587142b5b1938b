#include "platform/Platform.h"

#include <QApplication>
#include <QDesktopServices>
#include <QStringList>
#include <QUrl>
#include <QtGlobal>
#include <algorithm>
#include <array>
#include <memory>

namespace
{

// The runtime this build is made for: Qt 5.15 or a later 5.x, whose binary compatibility promise covers us.
constexpr int REQUIRED_MAJOR = 5;
constexpr int MINIMUM_MINOR = 15;

constexpr int EXIT_CODE_RUNTIME_MISSING = 100;

const QString FATAL_ERROR_CAPTION = QStringLiteral("Fatal Error");
const QString RUNTIME_MISSING_TEXT =
    QStringLiteral("You need to reinstall Qt Runtime Libraries in order to use the application.\n\nDo you want to "
                   "open the web page with instructions?");
const QString RUNTIME_HELP_URL = QStringLiteral("https://www.veltrane.com/tessara/help/runtime-libraries");

// Environment variables through which a graphical session is reached (X11, Wayland).
constexpr std::array<const char*, 2> DISPLAY_VARIABLES = {"DISPLAY", "WAYLAND_DISPLAY"};
// Platform plugins without a screen.
constexpr std::array<const char*, 2> HEADLESS_PLATFORMS = {"offscreen", "minimal"};

bool sessionHasDisplay()
{
    const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM");
    for (const char* name : HEADLESS_PLATFORMS)
    {
        if (platform.startsWith(QLatin1String(name)))
            return false;
    }
    for (const char* variable : DISPLAY_VARIABLES)
    {
        if (!qEnvironmentVariableIsEmpty(variable))
            return true;
    }
    return false;
}

// The check runs before main has built its application object; a box needs one, so a short-lived one is made when
// a display is there to show it on.
std::unique_ptr<QApplication> temporaryApplication()
{
    if (QCoreApplication::instance() || !sessionHasDisplay())
        return nullptr;
    static int argc = 1;
    static char name[] = "tessara";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QApplication>(argc, argv);
}

// Digits only: no sign, no space, no suffix such as "15rc".
bool isDecimal(const QString& text)
{
    return !text.isEmpty() && std::all_of(text.cbegin(), text.cend(),
                                          [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

} // namespace

QString runtimeLibraryVersion()
{
    return QString::fromLatin1(qVersion());
}

bool isSupportedRuntimeVersion(const QString& version)
{
    const QStringList parts = version.split(QLatin1Char('.'));
    if (parts.size() < 2 || !isDecimal(parts.at(0)) || !isDecimal(parts.at(1)))
        return false;
    bool majorFits = false;
    bool minorFits = false;
    const int major = parts.at(0).toInt(&majorFits);
    const int minor = parts.at(1).toInt(&minorFits);
    return majorFits && minorFits && major == REQUIRED_MAJOR && minor >= MINIMUM_MINOR;
}

int checkRuntimeLibrary(const QString& version)
{
    if (isSupportedRuntimeVersion(version))
        return 0;
    const std::unique_ptr<QApplication> application = temporaryApplication();
    if (askErrorQuestion(FATAL_ERROR_CAPTION, RUNTIME_MISSING_TEXT, nullptr))
        QDesktopServices::openUrl(QUrl(RUNTIME_HELP_URL));
    return EXIT_CODE_RUNTIME_MISSING;
}
