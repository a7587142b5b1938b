// The operating-system layer: the few services that differ between systems, as plain functions.
#pragma once

#include <QString>

class QWidget;

/// The name of the operating system, for the start-up log line and the update query ("Linux").
QString osName();

/// The system's version and word size, "%1 (%2 bit)", for example "Debian GNU/Linux 12 (bookworm) (64 bit)".
/// The word size is that of the running kernel's processor architecture, not of this build.
QString osVersionText();

/// The bits of a processor architecture name as QSysInfo::currentCpuArchitecture gives it: 32 for the 32-bit
/// architectures, 64 for every other name.
int architectureBits(const QString& architecture);

/// True when the running system is Windows at least of that version; always false on other systems.
bool isWindowsVersionOrGreater(unsigned major, unsigned minor, unsigned servicePackMajor);

/// The text of an error box: header, an empty line and details; either alone when the other is empty.
QString joinMessage(const QString& header, const QString& details);

/// Shows a modal error box with one OK button and returns when the user has closed it. Without a display (no
/// QApplication, or the offscreen or minimal platform) the caption and text go to standard error and the call
/// returns at once. GUI thread (or the main thread before the application object exists).
void showError(const QString& caption, const QString& header, const QString& details, QWidget* owner);

/// Reads whether the file is read-only (none of its write permission bits is set). Returns 0 on success, otherwise
/// the system's error code (errno), leaving readOnly untouched.
int fileReadOnlyFlag(const QString& path, bool& readOnly);

/// Makes the file read-only (clears every write permission bit) or writable by its owner, keeping the other mode
/// bits. Returns 0 on success, otherwise the system's error code (errno).
int setFileReadOnlyFlag(const QString& path, bool readOnly);

/// Asks the desktop's file manager to show the file selected in its folder, or to open the folder. Returns false
/// when no file manager answered; nothing is started through a shell.
bool showInFileManager(const QString& path, bool isFolder);
