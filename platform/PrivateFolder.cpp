#include "platform/Platform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

constexpr mode_t PRIVATE_FOLDER_MODE = 0700;
constexpr mode_t PRIVATE_FILE_MODE = 0600;
// Group and other permission bits: a private folder has none of them.
constexpr mode_t SHARED_BITS = 077;

QStringList candidateFolders(const QString& name)
{
    const QString temp = QDir::tempPath();
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    QStringList candidates = {temp + QLatin1Char('/') + name,
                              QStringLiteral("%1/%2-%3").arg(temp, name).arg(static_cast<qulonglong>(geteuid()))};
    if (!cache.isEmpty())
        candidates.append(cache + QLatin1Char('/') + name);
    return candidates;
}

} // namespace

bool ensurePrivateFolder(const QString& path)
{
    const QFileInfo info(path);
    QDir().mkpath(info.absolutePath());
    const QByteArray native = QFile::encodeName(info.absoluteFilePath());
    if (mkdir(native.constData(), PRIVATE_FOLDER_MODE) != 0 && errno != EEXIST)
        return false;

    // lstat, so that a symbolic link planted in a shared folder such as /tmp is refused, not followed.
    struct stat status = {};
    if (lstat(native.constData(), &status) != 0)
        return false;
    if (!S_ISDIR(status.st_mode) || status.st_uid != geteuid())
        return false;
    if ((status.st_mode & SHARED_BITS) != 0 && chmod(native.constData(), PRIVATE_FOLDER_MODE) != 0)
        return false;
    return true;
}

QString privateTempFolder(const QString& name)
{
    for (const QString& candidate : candidateFolders(name))
    {
        if (ensurePrivateFolder(candidate))
            return QDir::cleanPath(QFileInfo(candidate).absoluteFilePath());
    }
    return QString();
}

std::FILE* openFileNoFollow(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    // O_NONBLOCK keeps the open of a named pipe from waiting for a reader; it is cleared again below.
    const int fd =
        open(native.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, PRIVATE_FILE_MODE);
    if (fd < 0)
        return nullptr;
    struct stat status = {};
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))
    {
        close(fd);
        errno = EINVAL;
        return nullptr;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    std::FILE* file = fdopen(fd, "w");
    if (!file)
        close(fd);
    return file;
}
