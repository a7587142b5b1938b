// Start-up helpers that run before the application object exists: the argument list, the run mode and the choice
// of a headless platform.
#pragma once

#include <QStringList>

/// The run modes of the one executable.
enum class RunMode
{
    Gui = 1,
    CommandLine = 2,
    Parse = 3,
    CrashReport = 4,
};

/// The arguments as the user gave them, decoded from UTF-8, program path first. Call before the application object
/// is built: Qt removes its own options (such as -platform) from argv.
QStringList argumentsFromArgv(int argc, const char* const* argv);

/// The run mode the option names select: "crashdump" before "symbology" or "output" before "parse"; none of them
/// is the user interface. Names are compared case-sensitively; positional arguments never count.
RunMode detectRunMode(const QStringList& optionNames);

/// True when the mode never shows a window, so that it can run without a display.
bool isHeadlessMode(RunMode mode);

/// Selects Qt's offscreen platform for the headless modes when neither QT_QPA_PLATFORM nor a -platform argument
/// chooses a platform. Must run before the application object is built. Returns true when it chose offscreen.
bool useOffscreenPlatformIfHeadless(RunMode mode, const QStringList& arguments);
