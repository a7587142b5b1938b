#include "common/FileUtils.h"

#include "common/Exception.h"
#include "platform/Platform.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QUrl>
#include <algorithm>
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

    // A save file writes a temporary file next to the target and renames it; network shares may not allow that,
    // so they are written in place.
    const bool networkShare = QDir::toNativeSeparators(folder.canonicalPath()).startsWith(QLatin1String("\\\\"));
    std::unique_ptr<QFileDevice> file;
    if (networkShare)
        file = std::make_unique<QFile>(path);
    else
        file = std::make_unique<QSaveFile>(path);

    if (!file->open(QIODevice::WriteOnly))
        throw Exception(QStringLiteral("Can't open file '%1' for writing: %2").arg(path, file->errorString()));
    if (file->write(data) != data.size())
    {
        const QString error = file->errorString();
        if (auto* saveFile = qobject_cast<QSaveFile*>(file.get()))
            saveFile->cancelWriting();
        throw Exception(QStringLiteral("Can't write data to '%1': %2").arg(path, error));
    }
    if (auto* saveFile = qobject_cast<QSaveFile*>(file.get()))
    {
        if (!saveFile->commit())
            throw Exception(QStringLiteral("Can't write data to '%1': %2").arg(path, saveFile->errorString()));
        return;
    }
    file->close();
}

namespace
{

/// The first candidate name of reserveFreeName that `take` accepts (take makes it ours or sees it free).
template <typename Take>
QString firstFreeName(const QString& directory, const QString& baseName, const QString& extension, Take take)
{
    const QDir dir(directory);
    if (!dir.exists())
        throw std::runtime_error("Output directory does not exist");

    const QString first = QDir::toNativeSeparators(dir.absoluteFilePath(QStringLiteral("%1.%2").arg(baseName, extension)));
    if (take(first))
        return first;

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

    for (; counter < LIMIT; ++counter)
    {
        const QString candidate =
            QDir::toNativeSeparators(dir.filePath(QStringLiteral("%1 %2.%3").arg(stem).arg(counter).arg(extension)));
        if (take(candidate))
            return candidate;
    }
    throw std::runtime_error("Unable to reserve a free name");
}

} // namespace

QString reserveFreeName(const QString& directory, const QString& baseName, const QString& extension)
{
    return firstFreeName(directory, baseName, extension,
                         [](const QString& candidate) { return !QFileInfo::exists(candidate); });
}

QString claimFreeName(const QString& directory, const QString& baseName, const QString& extension)
{
    return firstFreeName(directory, baseName, extension, createNewFile);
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

namespace
{

void writeAndClose(QFile& file, const QString& path, const QByteArray& data)
{
    if (file.write(data) != data.size() || !file.flush())
        throw Exception(QStringLiteral("Can't write data to '%1': %2").arg(path, file.errorString()));
    file.close();
    if (file.error() != QFileDevice::NoError)
        throw Exception(QStringLiteral("Can't write data to '%1': %2").arg(path, file.errorString()));
}

} // namespace

bool writeNewFile(const QString& path, const QByteArray& data)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
    {
        if (QFileInfo::exists(path) || QFileInfo(path).isSymLink())
            return false;
        throw Exception(QStringLiteral("Unable to reserve the file name '%1'").arg(path));
    }
    try
    {
        writeAndClose(file, path, data);
    }
    catch (...)
    {
        file.remove();
        throw;
    }
    return true;
}

void writeOutputFile(const QString& path, const QByteArray& data, bool created)
{
    if (created)
    {
        QFile file(path);
        // The file is ours and empty: no truncation, so a file swapped in meanwhile is never cut short.
        if (!file.open(QIODevice::WriteOnly | QIODevice::ExistingOnly | QIODevice::Append))
            throw Exception(QStringLiteral("Can't open file '%1' for writing: %2").arg(path, file.errorString()));
        return writeAndClose(file, path, data);
    }
    const QFileInfo target(path);
    QTemporaryFile file(target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".XXXXXX"));
    if (!file.open())
        throw Exception(QStringLiteral("Can't open file '%1' for writing: %2").arg(path, file.errorString()));
    if (file.write(data) != data.size() || !file.flush())
        throw Exception(QStringLiteral("Can't write data to '%1': %2").arg(path, file.errorString()));
    if (target.exists())
        file.setPermissions(target.permissions());
    else
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    file.close();
    std::error_code error;
    std::filesystem::rename(QFile::encodeName(file.fileName()).toStdString(), QFile::encodeName(path).toStdString(),
                            error);
    if (error)
        throw Exception(
            QStringLiteral("Can't write data to '%1': %2").arg(path, QString::fromLocal8Bit(error.message().c_str())));
    file.setAutoRemove(false);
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
