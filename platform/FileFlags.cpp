#include "platform/Platform.h"

#include <QFile>
#include <cerrno>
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
