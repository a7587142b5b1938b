// File helpers: whole-file reading and atomic writing, free names, file-name cleaning, the locked flag, reveal in the
// file manager, and the standard folders. No state; reentrant.
#pragma once

#include <QByteArray>
#include <QFont>
#include <QString>
#include <QStringList>
#include <functional>
#include <string>

/// The whole content of the file. Throws Exception "Can't open file '%1' for reading: %2".
QByteArray readFile(const QString& path);

/// Replaces the file's content with data, creating missing folders. Local files are replaced atomically: the data
/// goes to a temporary file next to the target (a name that always fits NAME_MAX), which is written, flushed,
/// synced to the disk and closed, each step checked, and then renamed over the target; on any failure the
/// temporary file is removed and the old content stays. A link is written through. A target on a network share (a
/// folder whose native path starts with two backslashes) is written in place. Throws Exception on failure.
void writeFile(const QString& path, const QByteArray& data);

/// A path in the directory, in native separators, at which nothing exists yet: "base.ext", else "stem N.ext" with a
/// trailing " N" of the base name counted on; a long stem is cut at a character boundary so that every candidate fits
/// MAX_FILE_NAME_BYTES. Does not create the file. Throws std::runtime_error "Output directory
/// does not exist" or "Unable to reserve a free name".
QString reserveFreeName(const QString& directory, const QString& baseName, const QString& extension);

/// The first name of reserveFreeName's numbering (cut to fit NAME_MAX like it) that `isFree` accepts, whether a file
/// exists there or not; `isFree` gets each candidate as a full path in native separators. Throws std::runtime_error
/// as reserveFreeName does.
QString reserveFreeName(const QString& directory, const QString& baseName, const QString& extension,
                        const std::function<bool(const QString& path)>& isFree);

/// Like reserveFreeName, but creates the free name as an empty file of this process (an exclusive creation, so a
/// name taken by someone else at the same moment is skipped). Returns the path in native separators. Throws
/// std::runtime_error as reserveFreeName does, or Exception "Unable to reserve the file name '%1'" when a candidate
/// can be neither created nor found.
QString claimFreeName(const QString& directory, const QString& baseName, const QString& extension);

/// Creates the file when nothing exists at `path` yet and returns true; false when something already exists there.
/// Throws Exception "Unable to reserve the file name '%1'" on any other failure.
bool createNewFile(const QString& path);

/// Creates the file with `data` when nothing exists at `path` yet and returns true; false, writing nothing, when
/// something already exists there. A failed write removes the new file. Throws Exception "Unable to reserve the
/// file name '%1'" when the file can be neither created nor found, or "Can't write data to '%1': %2".
bool writeNewFile(const QString& path, const QByteArray& data);

/// Writes a file for one of many outputs, such as a batch, leaving it to the system when it reaches the disk (no
/// sync for each file, which would take longer than making it). `created`: the file was just created empty by this
/// process (createNewFile, claimFreeName) and is filled in place; otherwise the content of `path` is replaced
/// atomically through a temporary file next to it, which keeps the old file's permissions, so a failure leaves the old
/// content and no temporary file. Every write, flush and close is checked. Throws Exception "Can't open file '%1' for
/// writing: %2" or "Can't write data to '%1': %2".
void writeOutputFile(const QString& path, const QByteArray& data, bool created);

/// The longest file name, in UTF-8 bytes, that sanitizeFileName leaves (NAME_MAX of Linux file systems).
constexpr int MAX_FILE_NAME_BYTES = 255;

/// How long a temporary file of ours must have been left untouched before a later run takes it for the remains of a
/// run that was killed: one hour. A younger one may be another process at work.
constexpr qint64 STALE_TEMPORARY_FILE_SECONDS = 60 * 60;

/// True for the names of the temporary files that writeFile and writeOutputFile write next to their targets
/// (".<name>.tessara-" and six letters or digits).
bool isTemporaryFileName(const QString& name);

/// Removes the temporary files of ours (isTemporaryFileName) in `directory` that were last modified more than
/// STALE_TEMPORARY_FILE_SECONDS ago: what a killed run left behind. Regular files only, never a link; fresh ones
/// are left alone. Returns the number removed; never throws.
int removeStaleTemporaryFiles(const QString& directory);

/// A text made safe as a file name: / \ < > : " | ? * ; and control characters (U+0000 to U+001F, U+007F) become
/// "_" and outer white space (tabs and line breaks too) is removed. The result is cut at a character boundary so that
/// it, followed by "." and the extension when one is given, fits MAX_FILE_NAME_BYTES UTF-8 bytes.
QString sanitizeFileName(QString name, const QString& extension = QString());

/// Marks the file read-only (a locked barcode) or writable. Throws Exception "Unable to get locked flag for file: %1
/// (error 0x%2)" or "Unable to change permissions for file: %1 (error 0x%2)", the code as 8 hexadecimal digits.
void setFileLocked(const QString& path, bool locked);

/// True when the file exists and is read-only. Unlike QFileInfo::isWritable this also holds for root.
bool isFileLocked(const QString& path);

/// Moves the file into the user's trash, from where a file manager can restore it. Returns the path it has in the
/// trash, or "" when the trash cannot take it (another file system, no trash folder to be had); `reason` then gets the
/// system's message and the file stays where it was. Throws nothing.
QString moveToTrash(const QString& path, QString* reason = nullptr);

/// Shows the file selected in its folder in the file manager, or opens the folder; falls back to opening the folder
/// with the desktop's default handler. Never fails.
void revealInExplorer(const QString& path);

/// Index of the first entry equal to text ignoring case, or -1.
int indexOfIgnoreCase(const QStringList& list, const QString& text);

/// A font of the UTF-8 family and style at pointSize points (fractions kept), outline preferred, no hinting; bold
/// and italic as the font database says the style is. Needs a QGuiApplication.
QFont makeFont(const std::string& family, const std::string& style, float pointSize, bool underline);

/// The first application-local data folder of QStandardPaths, or "" (not created).
QString appLocalDataPath();
/// The first desktop folder of QStandardPaths, or "" (not created).
QString desktopPath();
/// The first temporary folder of QStandardPaths, or "" (not created).
QString tempPath();
/// The name of the application's folder inside the temporary folder; main hands it to setCrashDumpFolder too.
constexpr char APP_TEMP_FOLDER_NAME[] = "Tessara";
/// The application's own temporary folder `<temp>/Tessara`, home of the log file and the crash dumps: created private
/// to the user (mode 0700) and used only when it is a real directory of the user, else a per-user folder
/// (privateTempFolder in platform/Platform.h); "" when none can be made.
QString appTempPath();
