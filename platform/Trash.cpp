#include "platform/Platform.h"
#include "platform/WriteAll.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// How many names are tried in the trash before giving up ("label.json", "label 2.json", ...).
constexpr int MAX_TRASH_NAMES = 10000;

// A folder of the trash: a real directory (a symbolic link is not followed) that this user owns, made private when
// missing.
int ensureTrashFolder(const QByteArray& path)
{
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return errno;
    struct stat info = {};
    if (::lstat(path.constData(), &info) != 0)
        return errno;
    if (!S_ISDIR(info.st_mode))
        return ENOTDIR;
    if (info.st_uid != ::geteuid())
        return EACCES;
    return 0;
}

// Creates "<info>/<name>.trashinfo" as a new file; EEXIST when the name is taken, which is how the trash hands
// out names.
int writeTrashInfo(const QByteArray& infoPath, const QByteArray& content)
{
    int handle = -1;
    do
        handle = ::open(infoPath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    while (handle < 0 && errno == EINTR);
    if (handle < 0)
        return errno;
    int error = writeAll(handle, content);
    if (::close(handle) != 0 && error == 0)
        error = errno;
    if (error != 0)
        ::unlink(infoPath.constData());
    return error;
}

// Moves without replacing anything at the target.
int moveNoReplace(const QByteArray& from, const QByteArray& to)
{
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // A file system without the flag: the target was checked free and its information file holds the name.
    struct stat info = {};
    if (::lstat(to.constData(), &info) == 0)
        return EEXIST;
    return ::rename(from.constData(), to.constData()) == 0 ? 0 : errno;
}

QString candidateName(const QFileInfo& file, int number)
{
    if (number == 1)
        return file.fileName();
    const QString suffix = file.suffix();
    const QString base = suffix.isEmpty() ? file.fileName() : file.completeBaseName();
    return suffix.isEmpty() ? QStringLiteral("%1 %2").arg(base).arg(number)
                            : QStringLiteral("%1 %2.%3").arg(base).arg(number).arg(suffix);
}

} // namespace

QString homeTrashFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)).filePath(QStringLiteral("Trash"));
}

int moveFileToTrash(const QString& path, QString& trashedPath)
{
    const QFileInfo file(path);
    const QByteArray source = QFile::encodeName(file.absoluteFilePath());
    struct stat sourceInfo = {};
    if (::lstat(source.constData(), &sourceInfo) != 0)
        return errno;

    const QString trash = homeTrashFolder();
    const QString files = trash + QStringLiteral("/files");
    const QString infos = trash + QStringLiteral("/info");
    if (!QDir().mkpath(QFileInfo(trash).absolutePath()))
        return ENOENT;
    for (const QString& folder : {trash, files, infos})
    {
        if (const int error = ensureTrashFolder(QFile::encodeName(folder)))
            return error;
    }
    // The home trash takes only files of its own file system: a move to another one would be a copy.
    struct stat trashInfo = {};
    if (::stat(QFile::encodeName(files).constData(), &trashInfo) != 0)
        return errno;
    if (trashInfo.st_dev != sourceInfo.st_dev)
        return EXDEV;

    // What a file manager needs to put the file back: where it was (a URL path, percent-encoded) and since when.
    const QByteArray content =
        QByteArrayLiteral("[Trash Info]\nPath=") + QUrl::toPercentEncoding(file.absoluteFilePath(), "/") +
        QByteArrayLiteral("\nDeletionDate=") +
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddThh:mm:ss")).toLatin1() + '\n';
    for (int number = 1; number <= MAX_TRASH_NAMES; ++number)
    {
        const QString name = candidateName(file, number);
        const QByteArray infoPath = QFile::encodeName(infos + QLatin1Char('/') + name + QStringLiteral(".trashinfo"));
        const QByteArray target = QFile::encodeName(files + QLatin1Char('/') + name);
        const int infoError = writeTrashInfo(infoPath, content);
        if (infoError == EEXIST)
            continue;
        if (infoError != 0)
            return infoError;
        const int moveError = moveNoReplace(source, target);
        if (moveError == 0)
        {
            trashedPath = QFile::decodeName(target);
            return 0;
        }
        ::unlink(infoPath.constData());
        // A file left in the trash without its information file still holds its name.
        if (moveError != EEXIST)
            return moveError;
    }
    return EEXIST;
}
