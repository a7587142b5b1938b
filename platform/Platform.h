// The operating-system layer: the few services that differ between systems, as plain functions.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdio>

class QWidget;

/// The name of the operating system, for the start-up log line and the update query ("Linux").
QString osName();

/// The system's version and word size, "%1 (%2 bit)", for example "Debian GNU/Linux 12 (bookworm) (64 bit)".
/// The word size is that of the running kernel's processor architecture, not of this build.
QString osVersionText();

/// The bits of a processor architecture name as QSysInfo::currentCpuArchitecture gives it: 32 for the 32-bit
/// architectures, 64 for every other name.
int architectureBits(const QString& architecture);

/// The number of processors this thread may run on: those of its affinity mask (narrowed by "taskset -c N" or a
/// container's CPU set), at least 1. Falls back to the processors the system has when the mask cannot be read.
int availableProcessorCount();

/// Sets the memory allocator up for a program that renders many similar pictures one after another: memory freed
/// at the top of a heap is kept for the next one instead of going back to the system at once (glibc; elsewhere
/// nothing changes). Returns true when the settings were made; false where the allocator has no such settings or
/// the user tuned it through its environment variables, which then hold. Called at the start of main, before anything
/// allocates.
bool configureHeap();

/// True when the running system is Windows at least of that version; always false on other systems.
bool isWindowsVersionOrGreater(unsigned major, unsigned minor, unsigned servicePackMajor);

/// The text of an error box: header, an empty line and details; either alone when the other is empty.
QString joinMessage(const QString& header, const QString& details);

/// Shows a modal error box with one OK button and returns when the user has closed it. Without a display (no
/// QApplication, or the offscreen or minimal platform) the caption and text go to standard error and the call
/// returns at once. GUI thread (or the main thread before the application object exists).
void showError(const QString& caption, const QString& header, const QString& details, QWidget* owner);

/// Asks a question in an error box with the buttons Yes and No and returns true for Yes. Without a display (as for
/// showError) the caption and text go to standard error and the answer is No.
bool askErrorQuestion(const QString& caption, const QString& text, QWidget* owner);

/// True when a box can be shown: a QApplication exists on a platform with a screen.
bool canShowBoxes();

/// Reads whether the file is read-only (none of its write permission bits is set). Returns 0 on success, otherwise
/// the system's error code (errno), leaving readOnly untouched.
int fileReadOnlyFlag(const QString& path, bool& readOnly);

/// Makes the file read-only (clears every write permission bit) or writable by its owner, keeping the other mode
/// bits. Returns 0 on success, otherwise the system's error code (errno).
int setFileReadOnlyFlag(const QString& path, bool readOnly);

/// A file's content written whole into a folder before the file has its name there (writeUnnamedFile).
struct UnnamedFile
{
    /// Open while the content has no name at all; -1 otherwise.
    int handle = -1;
    /// Where the folder's file system makes no nameless files: the temporary name the content was written under.
    QByteArray temporaryPath;
};

/// Writes `data` into a new file of `folder` that has no name yet (Linux: O_TMPFILE), so that a process killed
/// meanwhile leaves nothing behind; where the file system cannot make such files, under a free name made from
/// `temporaryTemplate`, a path in the folder whose last six characters become letters and digits. With `sync` the
/// data is also written to the disk (fsync), so that an error still waiting there is seen now. Returns 0 on success,
/// otherwise the system's error code (errno), leaving nothing (file closed, temporary name removed).
int writeUnnamedFile(const QString& folder, const QString& temporaryTemplate, const QByteArray& data, bool sync,
                     UnnamedFile& file);

/// Gives the written content the name `path` in one step, only where nothing exists: EEXIST when any entry of that
/// name is there (a dangling symbolic link too, which is never followed); the content is then kept for another name.
/// Where the file system can neither link nor rename without replacing (FAT through FUSE, some network mounts), the
/// name is looked at and then renamed to: a file that another program makes there in between is replaced. Returns 0
/// on success, otherwise the system's error code (errno).
int linkUnnamedFile(UnnamedFile& file, const QString& path);

/// Puts the written content in place of `path` in one step (rename), with the permissions of the regular file it
/// replaces; nameless content first gets a temporary name made from `temporaryTemplate`. Returns 0 on success,
/// otherwise the system's error code (errno), after which nothing is left of the content.
int replaceWithUnnamedFile(UnnamedFile& file, const QString& path, const QString& temporaryTemplate);

/// Drops what is left of the content that was not named: closes the file and removes its temporary name. Returns the
/// error code of the close, or 0.
int closeUnnamedFile(UnnamedFile& file);

/// Makes the system write the open file's data to the disk (fsync), so that an error still waiting there (a full
/// disk, an I/O error) is seen now. Returns 0 on success, otherwise the system's error code (errno).
int syncFileToDisk(int fileHandle);

/// The user's trash of the freedesktop.org desktops: "Trash" in the user's data folder ($XDG_DATA_HOME, else
/// ~/.local/share).
QString homeTrashFolder();

/// Moves the file (or link) into the user's trash, from where a file manager can restore it: the file goes to
/// "<trash>/files" under its own name, or "name N.ext" when the trash holds that name already, beside an information
/// file "<trash>/info/<name>.trashinfo" with its former absolute path and the time. The trash's folders are made
/// private when missing and must be real directories of this user. Nothing in the trash is overwritten. Returns 0 on
/// success with `trashedPath` set, otherwise the system's error code (errno: EXDEV when the file lies on another file
/// system than the trash, ENOTDIR when the trash is not a folder), leaving the file where it was.
int moveFileToTrash(const QString& path, QString& trashedPath);

/// Asks the desktop's file manager to show the file selected in its folder, or to open the folder. Returns false
/// when no file manager answered; nothing is started through a shell.
bool showInFileManager(const QString& path, bool isFolder);

/// The version text of the loaded runtime library the program depends on: for this build the Qt runtime, as
/// qVersion() reports it ("5.15.8").
QString runtimeLibraryVersion();

/// True when the version text names a runtime the program works with: major version 5, minor version at least 15.
/// Any text that is not "major.minor[.more]" with decimal numbers fails.
bool isSupportedRuntimeVersion(const QString& version);

/// The runtime-library check that main runs first, with the version text of runtimeLibraryVersion (injected by
/// tests). Returns 0 when the version is supported. Otherwise asks, in an error box with Yes and No, whether to open
/// the web page with instructions (opened on Yes), and returns 100 whatever the answer. Without a display the text
/// goes to standard error and the answer is No. Main thread; builds a temporary application object for the box when
/// none exists.
int checkRuntimeLibrary(const QString& version);

/// A folder `<temp>/<name>` private to the user, for the log and crash dumps: created with mode 0700 when missing,
/// and used only when it is a real directory (not a symbolic link) owned by the user with no access for others (an
/// own folder with wider permissions is narrowed to 0700). When `<temp>/<name>` fails the check, `<temp>/<name>-<uid>`
/// is tried, then `<name>` in the user's cache folder. Returns the absolute path, or "" when no candidate passes.
/// <temp> is QDir::tempPath() (TMPDIR, else /tmp).
QString privateTempFolder(const QString& name);

/// True when `path` is a real directory (lstat, no symbolic link) owned by the user with no group or other access
/// bits, after creating it with mode 0700 when missing and narrowing an own folder's mode.
bool ensurePrivateFolder(const QString& path);

/// Opens the file for writing, truncated and created with mode 0600 when missing, without following a symbolic link
/// in its last component and refusing anything but a regular file. Returns the open stream (closed with fclose by
/// the caller), or null with errno set.
std::FILE* openFileNoFollow(const QString& path);

/// Installs the crash handler, with dumps written into `folder`: a relative name is taken inside the system's
/// temporary folder through privateTempFolder, an absolute path is used as it is (native separators) and created when
/// missing. Returns false, changing nothing, when a folder was set before or no private folder can be made. Main
/// thread, before any other thread exists; the alternate signal stack serves this thread.
bool setCrashDumpFolder(const QString& folder);

/// The folder that crash dumps go to; "" until setCrashDumpFolder succeeded.
QString crashDumpFolder();

/// Installs the handlers of SIGSEGV, SIGBUS, SIGFPE, SIGILL and SIGABRT for the current dump folder, on an
/// alternate signal stack. On a crash, using only async-signal-safe calls, the handler writes "<folder>/<id>.dmp"
/// (signal, fault address, registers, stack trace, memory map), starts this executable again with the one argument
/// "--crashdump=<dump>" (no shell involved) and lets the signal end the process.
void installCrashHandler();

/// The dump file a crash of this process will write, prepared when the handler is installed; "" before.
QString pendingCrashDumpPath();

/// Turns SIGTERM, SIGINT and SIGHUP (the terminal the window was started from being closed) into an orderly end of
/// the event loop: the signal handler writes into a self-pipe whose read end a socket notifier (a child of the
/// application object) watches, and the notifier calls QCoreApplication::quit on the thread of the application object,
/// so that the program closes as after its Quit command. A SIGHUP that is ignored (a start through nohup) stays
/// ignored. A second signal while the first is still being handled ends the process the default way. Takes over from
/// catchStopRequests without a moment in which a signal would end the process: a request it recorded counts as
/// received here. Call once on the GUI thread after the application object exists; returns false, changing nothing,
/// without an application object, when called before, or when the pipe cannot be made.
bool quitEventLoopOnStopSignals();

/// True once SIGTERM, SIGINT or SIGHUP has arrived since quitEventLoopOnStopSignals installed its handler, or was
/// recorded by catchStopRequests before. A request that arrives before the event loop runs is seen here even when
/// the notifier's quit found no loop to end. Any thread.
bool stopSignalReceived();

/// True when a connection to the X display of that name (as in DISPLAY, for example ":0"; empty: the DISPLAY
/// variable) can be opened, the server's authorisation included. The connection stays open until closeKeptX11Display
/// (or a later call, which keeps its own), so that an X server with no other client does not reset (which closes the
/// connections it took meanwhile) before the program has opened its own. A local server that closes the connection
/// without an answer is resetting after another client left: it is tried again, a few times at most, while it takes
/// connections; a display where nothing takes a connection is reported at once. Main thread.
bool canOpenX11Display(const QByteArray& display);

/// Closes the connection that canOpenX11Display keeps open; nothing when none is. Call once the program's own
/// connection to the display is open (after the application object is built).
void closeKeptX11Display();

/// What the native OpenGL driver says of itself: the answers for GL_VERSION, GL_VENDOR and GL_RENDERER.
struct GlInfo
{
    QString version;
    QString vendor;
    QString renderer;
};

/// Asks the system's native OpenGL driver, through a hidden window of its own, for its version, vendor and renderer
/// and fills `info`; true when the strings were read. The driver it asks is the Windows one (opengl32.dll with
/// WGL contexts), which this system lacks: on Linux the probe logs the error "GPUBlacklist: can't load native OpenGL
/// implementation" and returns false, leaving `info` untouched.
bool probeOpenGl(GlInfo& info);

/// Stop requests from outside: SIGTERM (a service manager, kill), SIGINT (Ctrl+C) and SIGHUP (the terminal was closed).
/// From catchStopRequests on, the first such signal no longer ends the process at once but is only recorded, so that a
/// long run can stop at its next safe point; the handler then gives way to the default action, so a second signal ends
/// the process as usual. A stop signal that is ignored (a background job's SIGINT) stays ignored; other signals are not
/// touched. Clears a request recorded before. Main thread.
void catchStopRequests();

/// Gives the stop signals the actions they had before catchStopRequests. A request already recorded stays readable.
void releaseStopRequests();

/// Ends the catch of catchStopRequests for a caller that has just put handlers of its own on the stop signals: the
/// actions from before the catch are not given back. Returns the request recorded so far, or 0. Main thread.
int takeOverStopRequests();

/// The signal number of the stop request recorded since the last catchStopRequests (SIGTERM, SIGINT or SIGHUP), or 0.
/// Any thread; lock-free.
int stopRequest();

/// The name of a signal for the log: "SIGTERM", "SIGINT", "SIGHUP", or "signal N" for another.
QString signalName(int signal);
