// Start-up helpers: the argument list, the run mode and the choice of a headless platform, which come before the
// application object exists, and the end of a mode without a window that a stop request asks for.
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

/// True when the environment names a display server (DISPLAY or WAYLAND_DISPLAY).
bool hasDisplay();

/// Selects Qt's offscreen platform when neither QT_QPA_PLATFORM nor a -platform argument chooses a platform and
/// either the mode is headless or no display server is named: the windowed modes then report through standard error
/// instead of aborting for want of a display (a crash in a command-line run on a server restarts into the crash
/// report there). Must run before the application object is built. Returns true when it chose offscreen.
bool useOffscreenPlatformIfHeadless(RunMode mode, const QStringList& arguments);

/// The one-line message for a start of the user interface that cannot open a window because no display server is
/// named (DISPLAY, WAYLAND_DISPLAY) and no platform is chosen (QT_QPA_PLATFORM or a -platform argument); "" for
/// every other mode and whenever a window can be tried. Qt itself would abort in that case.
QString noDisplayMessage(RunMode mode, const QStringList& arguments);

/// The one-line message for a start of the user interface on an X display that cannot be opened (no server answers
/// at the display that DISPLAY or a -display argument names, or it refuses the connection), when Qt's X11 platform is
/// the one that will start; "" for every other mode and whenever the display answers, whose connection is then kept
/// open until closeKeptX11Display. Qt itself would abort there.
QString unreachableDisplayMessage(RunMode mode, const QStringList& arguments);

/// Selects Qt's offscreen platform for the crash report when no platform is chosen and the X display named cannot be
/// opened: the report then goes to standard error, as without a display. Must run before the application object is
/// built. Returns true when it chose offscreen.
bool useOffscreenPlatformIfDisplayUnreachable(RunMode mode, const QStringList& arguments);

/// For the command-line and parse modes, at each point where their work is about to begin (the services made, then
/// before a batch's first row, a single export, the decoding of an image): true when a stop request (SIGTERM, SIGINT
/// or SIGHUP) has been caught since the start of main, after logging "<SIG> received while starting: the program ends
/// before its work". The mode then ends with exit code 1 without beginning that work.
bool stopRequestedBeforeWork();

/// The exit code of the command-line and parse modes once their work is done: `result`, or 1 when a stop request
/// was caught during the work that did not already fail the run (a stopped batch), after logging "<SIG> received:
/// the work in hand is done, the program ends".
int exitCodeAfterWork(int result);
