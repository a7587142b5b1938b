// File helpers: whole-file reading and atomic writing, free names, file-name cleaning, the locked flag, reveal in the
// file manager, and the standard folders. No state; reentrant.
#pragma once

#include "platform/Platform.h"

#include <QByteArray>
#include <QFont>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <string>

/// The whole content of the file. Throws Exception "Can't open file '%1' for reading: %2".
QByteArray readFile(const QString& path);

/// Replaces the file's content with data, creating missing folders. Local files are replaced atomically: the data is
/// written into the target's folder as a PendingFile, synced to the disk, each step checked, and then put in place of
/// the target in one step; on any failure nothing of it is left and the old content stays. Failures name the
/// system's reason ("Can't write data to '%1': No space left on device"). A link is written through. A target on a
/// network share (a folder whose native path starts with two backslashes) is written in place. Throws Exception on
/// failure.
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

/// Where the free-name searches of one run got to, per folder, base name and extension: a later search of the same
/// base name starts after the name the last one gave, so that many rows of one name cost no more than rows of
/// different names. Only for searches whose taken names stay taken during the run (the names given out are written
/// or remembered as given).
struct FreeNameMemory
{
    /// For each folder, base name and extension searched: the next number to try (its first name was taken).
    QHash<QString, qint64> next;
};

/// reserveFreeName with `isFree`, starting where `memory` says the previous search of the same base name got to.
QString reserveFreeName(const QString& directory, const QString& baseName, const QString& extension,
                        const std::function<bool(const QString& path)>& isFree, FreeNameMemory& memory);

/// Creates the file when nothing exists at `path` yet and returns true; false when something already exists there.
/// Throws Exception "Unable to reserve the file name '%1'" on any other failure.
bool createNewFile(const QString& path);

/// The content of one file, written whole into the folder of its target before it gets a name there, so that a file
/// appears under its name only complete: a process killed while writing (SIGKILL, a closed terminal, a file-size
/// limit) leaves no cut or empty file under a name that looks finished. The content has no name at all until it is
/// named where the system allows (else a hidden temporary name that removeStaleTemporaryFiles knows); what is not
/// named is removed when the object goes. Not copyable.
class PendingFile
{
public:
    /// Writes data for `target` (synced to the disk with `sync`). `shownPath` names the file in messages (default:
    /// the path named). Throws Exception "Can't open file '%1' for writing: %2" or "Can't write data to '%1': %2"
    /// with the system's reason ("No space left on device").
    PendingFile(const QString& target, const QByteArray& data, const QString& shownPath = QString(), bool sync = false);
    ~PendingFile();
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    /// Gives the content the name `path` in one step when nothing exists there (a dangling symbolic link counts as
    /// something and is never followed); false, keeping the content for another name, when the name is taken.
    /// Throws Exception "Can't write data to '%1': %2" on any other failure.
    bool nameIfFree(const QString& path);
    /// Puts the content in place of `path` in one step, with the permissions of the file it replaces. Throws
    /// Exception "Can't write data to '%1': %2"; the old file then stays as it was.
    void replace(const QString& path);

private:
    QString m_shownPath;
    QString m_template;
    UnnamedFile m_file;
};

/// Makes the file with `data` when nothing exists at `path` yet and returns true; false, leaving nothing, when
/// something already exists there. The file appears only complete. Throws the Exception of PendingFile.
bool writeNewFile(const QString& path, const QByteArray& data);

/// Writes a file for one of many outputs, such as a batch, leaving it to the system when it reaches the disk (no
/// sync for each file, which would take longer than making it): a missing file appears complete under its name, an
/// existing one is replaced in one step keeping its permissions; a failure leaves the old content and no temporary
/// file. Throws the Exception of PendingFile.
void writeOutputFile(const QString& path, const QByteArray& data);

/// Writes `data` under the first name of reserveFreeName's numbering that is free when the complete file takes it
/// (a name someone takes meanwhile is skipped) and returns that path in native separators. Throws
/// std::runtime_error as reserveFreeName does, or the Exception of PendingFile.
QString writeFileUnderFreeName(const QString& directory, const QString& baseName, const QString& extension,
                               const QByteArray& data);

/// The longest file name, in UTF-8 bytes, that sanitizeFileName leaves (NAME_MAX of Linux file systems).
constexpr int MAX_FILE_NAME_BYTES = 255;

/// How long a temporary file of ours must have been left untouched before a later run takes it for the remains of a
/// run that was killed: one hour. A younger one may be another process at work.
constexpr qint64 STALE_TEMPORARY_FILE_SECONDS = 60 * 60;

/// True when names that differ only in case name one file in the folder (FAT, exFAT, SMB shares): found out with a
/// hidden temporary file of ours, made, looked up under its upper-case name and removed. False for a folder that
/// cannot take the file.
bool folderFoldsCase(const QString& directory);

/// True for the names of the temporary files that PendingFile may give content next to its target (".<name>.tessara-"
/// and six letters or digits).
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
