#include "common/FileUtils.h"

#include "common/Exception.h"
#include "platform/Platform.h"

#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QUrl>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <stdexcept>

namespace
{

// Characters that Windows forbids in file names, plus the semicolon, which breaks lists of paths; all become "_".
const QString FORBIDDEN_FILE_NAME_CHARACTERS = QStringLiteral("/\\<>:\"|?*;");

// The C0 controls and DEL (ISO/IEC 6429): invisible, and NUL cuts a path short in every system call.
bool isControl(QChar c)
{
    return c.unicode() < 0x20 || c.unicode() == 0x7F;
}

QString errorCodeText(int code)
{
    return QStringLiteral("%1").arg(static_cast<unsigned>(code), 8, 16, QLatin1Char('0'));
}

// The longest prefix of text whose UTF-8 form fits maxBytes, never splitting a surrogate pair.
QString truncateUtf8(const QString& text, int maxBytes)
{
    int bytes = 0;
    int i = 0;
    while (i < text.size())
    {
        const bool pair = text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        const uint code = pair ? QChar::surrogateToUcs4(text.at(i), text.at(i + 1)) : text.at(i).unicode();
        // UTF-8 lengths (RFC 3629): 1 byte to U+007F, 2 to U+07FF, 3 to U+FFFF, 4 above; a lone surrogate is
        // written as the 3-byte replacement character.
        const int length = code < 0x80 ? 1 : code < 0x800 ? 2 : code < 0x10000 ? 3 : 4;
        if (bytes + length > maxBytes)
            break;
        bytes += length;
        i += pair ? 2 : 1;
    }
    return text.left(i);
}

QString firstStandardLocation(QStandardPaths::StandardLocation location)
{
    const QStringList locations = QStandardPaths::standardLocations(location);
    return locations.isEmpty() ? QString() : locations.constFirst();
}

// Our temporary files: ".<target name>.tessara-XXXXXX" next to the target, hidden, and named so that a later run can
// tell them from anyone else's. The six letters are QTemporaryFile's.
const QString TEMPORARY_TAG = QStringLiteral(".tessara-");
constexpr int TEMPORARY_RANDOM_LENGTH = 6;

QString temporaryTemplate(const QFileInfo& target)
{
    // "." + name + tag + six letters must fit NAME_MAX: a long target name is cut at a character boundary.
    const int room = MAX_FILE_NAME_BYTES - 1 - TEMPORARY_TAG.size() - TEMPORARY_RANDOM_LENGTH;
    return target.absolutePath() + QStringLiteral("/.") + truncateUtf8(target.fileName(), room) + TEMPORARY_TAG +
           QString(TEMPORARY_RANDOM_LENGTH, QLatin1Char('X'));
}

[[noreturn]] void throwWriteError(const QString& path, const QString& error)
{
    throw Exception(QStringLiteral("Can't write data to '%1': %2").arg(path, error));
}

// Writes everything and pushes it to the system; every step is checked, as a full disk shows only in one of them.
void writeAll(QFileDevice& file, const QString& path, const QByteArray& data)
{
    if (file.write(data) != data.size() || !file.flush())
        throwWriteError(path, file.errorString());
}

void closeChecked(QFileDevice& file, const QString& path)
{
    file.close();
    if (file.error() != QFileDevice::NoError)
        throwWriteError(path, file.errorString());
}

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

QByteArray readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Can't open file '%1' for reading: %2").arg(path, file.errorString()));
    return file.readAll();
}

void writeFile(const QString& path, const QByteArray& data)
{
    const QDir folder = QFileInfo(path).absoluteDir();
    if (!folder.exists())
    {
        QDir().mkpath(folder.absolutePath());
        if (!folder.exists())
            throw Exception(QStringLiteral("Can't create directory '%1'").arg(folder.absolutePath()));
    }

    // A network share may not allow the rename of a temporary file, so it is written in place.
    const bool networkShare = QDir::toNativeSeparators(folder.canonicalPath()).startsWith(QLatin1String("\\\\"));
    if (networkShare)
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            throw Exception(QStringLiteral("Can't open file '%1' for writing: %2").arg(path, file.errorString()));
        writeAll(file, path, data);
        return closeChecked(file, path);
    }

    // A link is written through, so that it stays a link to the new content.
    QFileInfo target(path);
    if (target.isSymLink())
        target = QFileInfo(target.symLinkTarget());
    if (target.isDir())
        throw Exception(QStringLiteral("Can't open file '%1' for writing: Is a directory").arg(path));
    if (target.exists() && !target.isWritable())
        throw Exception(QStringLiteral("Can't open file '%1' for writing: Existing file %2 is not writable")
                            .arg(path, target.absoluteFilePath()));
    PendingFile file(target.absoluteFilePath(), data, path, true);
    file.replace(target.absoluteFilePath());
}

namespace
{

/// stem + ending, the stem cut at a character boundary where the whole would not fit NAME_MAX: a numbered name
/// of a long base name must still be a name the system accepts.
QString fittingName(const QString& stem, const QString& ending)
{
    return truncateUtf8(stem, std::max(0, MAX_FILE_NAME_BYTES - int(ending.toUtf8().size()))) + ending;
}

/// The first candidate name of reserveFreeName that `take` accepts (take makes it ours or sees it free). With a
/// memory, the candidates that an earlier search of the same base name found taken are not asked again.
template <typename Take>
QString firstFreeName(const QString& directory, const QString& baseName, const QString& extension, Take take,
                      FreeNameMemory* memory = nullptr)
{
    const QDir dir(directory);
    if (!dir.exists())
        throw std::runtime_error("Output directory does not exist");

    QString key;
    qint64* reached = nullptr;
    if (memory)
    {
        key = directory + QChar(0) + baseName + QChar(0) + extension;
        const auto found = memory->next.find(key);
        if (found != memory->next.end())
            reached = &found.value();
    }
    if (!reached)
    {
        const QString first =
            QDir::toNativeSeparators(dir.absoluteFilePath(fittingName(baseName, QStringLiteral(".%1").arg(extension))));
        const bool free = take(first);
        if (memory)
            reached = &memory->next.insert(key, 0).value();
        if (free)
            return first;
    }

    // "Label 7" counts on from 8; "Label7" and "Label" start a new count at 1.
    static const QRegularExpression numbered(QStringLiteral("^(.*) (\\d+)$"));
    constexpr qint64 LIMIT = std::numeric_limits<qint32>::max();
    QString stem = baseName;
    qint64 counter = 1;
    const QRegularExpressionMatch match = numbered.match(baseName);
    if (match.hasMatch())
    {
        stem = match.captured(1);
        bool fits = false;
        const qint32 number = match.captured(2).toInt(&fits);
        counter = fits ? qint64(number) + 1 : 1;
    }
    // Where an earlier search got to: every name before it was taken then, and stays taken within the run.
    if (reached)
        counter = std::max(counter, *reached);

    const QString ending = QStringLiteral(".%1").arg(extension);
    for (; counter < LIMIT; ++counter)
    {
        const QString candidate = QDir::toNativeSeparators(
            dir.filePath(fittingName(stem, QLatin1Char(' ') + QString::number(counter) + ending)));
        if (take(candidate))
        {
            if (reached)
                *reached = counter + 1;
            return candidate;
        }
    }
    if (reached)
        *reached = LIMIT;
    throw std::runtime_error("Unable to reserve a free name");
}

} // namespace

QString reserveFreeName(const QString& directory, const QString& baseName, const QString& extension)
{
    return firstFreeName(directory, baseName, extension,
                         [](const QString& candidate) { return !QFileInfo::exists(candidate); });
}

QString reserveFreeName(const QString& directory, const QString& baseName, const QString& extension,
                        const std::function<bool(const QString& path)>& isFree)
{
    return firstFreeName(directory, baseName, extension, isFree);
}

QString reserveFreeName(const QString& directory, const QString& baseName, const QString& extension,
                        const std::function<bool(const QString& path)>& isFree, FreeNameMemory& memory)
{
    return firstFreeName(directory, baseName, extension, isFree, &memory);
}

bool createNewFile(const QString& path)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return true;
    // A dangling symbolic link counts as taken too: the name is not free, and it is never followed.
    if (QFileInfo::exists(path) || QFileInfo(path).isSymLink())
        return false;
    throw Exception(QStringLiteral("Unable to reserve the file name '%1'").arg(path));
}

PendingFile::PendingFile(const QString& target, const QByteArray& data, const QString& shownPath, bool sync)
    : m_shownPath(shownPath), m_template(temporaryTemplate(QFileInfo(target)))
{
    const QString folder = QFileInfo(target).absolutePath();
    if (const int error = writeUnnamedFile(folder, m_template, data, sync, m_file))
    {
        const QString shown = shownPath.isEmpty() ? target : shownPath;
        // Errors of the data itself (a full disk, a file-size limit) are write errors; the rest is the folder's.
        if (error == ENOSPC || error == EFBIG || error == EDQUOT || error == EIO)
            throwWriteError(shown, systemReason(error));
        throw Exception(QStringLiteral("Can't open file '%1' for writing: %2").arg(shown, systemReason(error)));
    }
}

PendingFile::~PendingFile()
{
    closeUnnamedFile(m_file);
}

bool PendingFile::nameIfFree(const QString& path)
{
    const int error = linkUnnamedFile(m_file, path);
    if (error == 0)
        return true;
    if (error == EEXIST)
        return false;
    throwWriteError(m_shownPath.isEmpty() ? path : m_shownPath, systemReason(error));
}

void PendingFile::replace(const QString& path)
{
    if (const int error = replaceWithUnnamedFile(m_file, path, m_template))
        throwWriteError(m_shownPath.isEmpty() ? path : m_shownPath, systemReason(error));
}

bool writeNewFile(const QString& path, const QByteArray& data)
{
    PendingFile file(path, data);
    return file.nameIfFree(path);
}

void writeOutputFile(const QString& path, const QByteArray& data)
{
    // A batch writes a file for every row: a missing file takes its name at once, an existing one is replaced.
    PendingFile file(path, data);
    if (!file.nameIfFree(path))
        file.replace(path);
}

QString writeFileUnderFreeName(const QString& directory, const QString& baseName, const QString& extension,
                               const QByteArray& data)
{
    // The name is taken only by the complete file: a free name that someone else takes meanwhile is skipped.
    const QDir dir(directory);
    if (!dir.exists())
        throw std::runtime_error("Output directory does not exist");
    PendingFile file(dir.absoluteFilePath(fittingName(baseName, QStringLiteral(".%1").arg(extension))), data);
    return firstFreeName(directory, baseName, extension,
                         [&](const QString& candidate) { return file.nameIfFree(candidate); });
}

bool folderFoldsCase(const QString& directory)
{
    // ".case.tessara-" and six random lower-case letters: a name of ours that removeStaleTemporaryFiles knows, should
    // a killed run leave it behind.
    const QDir dir(directory);
    for (int attempt = 0; attempt < 10; ++attempt)
    {
        QString name = QStringLiteral(".case") + TEMPORARY_TAG;
        for (int i = 0; i < TEMPORARY_RANDOM_LENGTH; ++i)
            name += QChar(u'a' + QRandomGenerator::global()->bounded(26));
        const QString lower = dir.filePath(name);
        const QString upper = dir.filePath(name.toUpper());
        // Only a name that is free in both forms tells anything.
        if (QFileInfo(upper).exists() || QFileInfo(upper).isSymLink())
            continue;
        QFile probe(lower);
        if (!probe.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        {
            if (QFileInfo(lower).exists() || QFileInfo(lower).isSymLink())
                continue;
            return false;
        }
        probe.close();
        const bool folds = QFileInfo::exists(upper);
        probe.remove();
        return folds;
    }
    return false;
}

bool isTemporaryFileName(const QString& name)
{
    static const QRegularExpression pattern(QStringLiteral("^\\..+%1[A-Za-z0-9]{%2}$")
                                                .arg(QRegularExpression::escape(TEMPORARY_TAG))
                                                .arg(TEMPORARY_RANDOM_LENGTH));
    return pattern.match(name).hasMatch();
}

int removeStaleTemporaryFiles(const QString& directory)
{
    const QDir dir(directory);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    int removed = 0;
    // Links are never followed nor removed: only regular files of our naming, untouched for long.
    const QFileInfoList entries = dir.entryInfoList({QStringLiteral(".*") + TEMPORARY_TAG + QStringLiteral("*")},
                                                    QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QFileInfo& entry : entries)
    {
        if (!isTemporaryFileName(entry.fileName()) || entry.isSymLink())
            continue;
        if (entry.lastModified().toUTC().secsTo(now) <= STALE_TEMPORARY_FILE_SECONDS)
            continue;
        if (QFile::remove(entry.absoluteFilePath()))
            ++removed;
    }
    return removed;
}

QString sanitizeFileName(QString name, const QString& extension)
{
    for (QChar& c : name)
    {
        if (FORBIDDEN_FILE_NAME_CHARACTERS.contains(c))
            c = QLatin1Char('_');
    }
    // Outer tabs and line breaks (a CSV cell's "\r") are trimmed as white space before the controls left inside
    // are replaced.
    name = name.trimmed();
    for (QChar& c : name)
    {
        if (isControl(c))
            c = QLatin1Char('_');
    }
    const int extensionBytes = extension.isEmpty() ? 0 : 1 + extension.toUtf8().size();
    return truncateUtf8(name, std::max(0, MAX_FILE_NAME_BYTES - extensionBytes)).trimmed();
}

void setFileLocked(const QString& path, bool locked)
{
    bool readOnly = false;
    if (const int error = fileReadOnlyFlag(path, readOnly))
        throw Exception(
            QStringLiteral("Unable to get locked flag for file: %1 (error 0x%2)").arg(path, errorCodeText(error)));
    if (const int error = setFileReadOnlyFlag(path, locked))
        throw Exception(
            QStringLiteral("Unable to change permissions for file: %1 (error 0x%2)").arg(path, errorCodeText(error)));
}

bool isFileLocked(const QString& path)
{
    bool readOnly = false;
    return fileReadOnlyFlag(path, readOnly) == 0 && readOnly;
}

QString moveToTrash(const QString& path, QString* reason)
{
    QString trashed;
    if (const int error = moveFileToTrash(path, trashed))
    {
        if (reason)
            *reason = QString::fromLocal8Bit(std::strerror(error));
        return QString();
    }
    return trashed;
}

void revealInExplorer(const QString& path)
{
    const QFileInfo info(path);
    const bool isFolder = info.isDir();
    if (showInFileManager(info.absoluteFilePath(), isFolder))
        return;
    const QString folder = isFolder ? info.absoluteFilePath() : info.absolutePath();
    QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

int indexOfIgnoreCase(const QStringList& list, const QString& text)
{
    for (int i = 0; i < list.size(); ++i)
    {
        if (list.at(i).compare(text, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QFont makeFont(const std::string& family, const std::string& style, float pointSize, bool underline)
{
    const QString familyName = QString::fromStdString(family);
    const QString styleName = QString::fromStdString(style);
    QFont font(familyName);
    font.setStyleName(styleName);
    font.setStyleStrategy(QFont::PreferOutline);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setPointSizeF(pointSize);
    font.setUnderline(underline);
    const QFontDatabase database;
    font.setBold(database.bold(familyName, styleName));
    font.setItalic(database.italic(familyName, styleName));
    return font;
}

QString appLocalDataPath()
{
    return firstStandardLocation(QStandardPaths::AppLocalDataLocation);
}

QString desktopPath()
{
    return firstStandardLocation(QStandardPaths::DesktopLocation);
}

QString tempPath()
{
    return firstStandardLocation(QStandardPaths::TempLocation);
}

QString appTempPath()
{
    return privateTempFolder(QLatin1String(APP_TEMP_FOLDER_NAME));
}
