#include "platform/Platform.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// A file counts as read-only when nobody may write it: the three write permission bits of its mode are clear. The
// bits are tested directly because QFileInfo::isWritable asks access(2), which always answers yes to root.
constexpr mode_t WRITE_BITS = S_IWUSR | S_IWGRP | S_IWOTH;

int readMode(const QByteArray& path, mode_t& mode)
{
    struct stat info = {};
    if (::stat(path.constData(), &info) != 0)
        return errno;
    mode = info.st_mode;
    return 0;
}

} // namespace

int fileReadOnlyFlag(const QString& path, bool& readOnly)
{
    mode_t mode = 0;
    if (const int error = readMode(QFile::encodeName(path), mode))
        return error;
    readOnly = (mode & WRITE_BITS) == 0;
    return 0;
}

int setFileReadOnlyFlag(const QString& path, bool readOnly)
{
    const QByteArray native = QFile::encodeName(path);
    mode_t mode = 0;
    if (const int error = readMode(native, mode))
        return error;
    // Unlocking gives write access back to the owner only; group and others keep what they had.
    const mode_t wanted = readOnly ? (mode & ~WRITE_BITS) : (mode | S_IWUSR);
    if (::chmod(native.constData(), wanted & 07777) != 0)
        return errno;
    return 0;
}

int syncFileToDisk(int fileHandle)
{
    int result = 0;
    do
        result = ::fsync(fileHandle);
    while (result != 0 && errno == EINTR);
    // A file system that cannot sync (a pipe, some special file systems) has nothing waiting to fail.
    return result == 0 || errno == EINVAL || errno == EROFS ? 0 : errno;
}

int writeNewFileAtOnce(const QString& path, const QByteArray& data, bool& created)
{
    created = false;
    const QByteArray native = QFile::encodeName(path);
    int handle = -1;
    do
        handle = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    while (handle < 0 && errno == EINTR);
    if (handle < 0)
        return errno;
    created = true;
    int error = 0;
    const char* next = data.constData();
    qint64 left = data.size();
    while (left > 0)
    {
        const ssize_t written = ::write(handle, next, static_cast<size_t>(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
        {
            // A regular file takes at least one byte of a write or says why not.
            error = written < 0 ? errno : EIO;
            break;
        }
        next += written;
        left -= written;
    }
    // Some file systems report a full disk only here.
    if (::close(handle) != 0 && error == 0)
        error = errno;
    if (error != 0)
        ::unlink(native.constData());
    return error;
}
