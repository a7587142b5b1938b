#include "platform/Platform.h"
#include "platform/WriteAll.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <random>
#include <stdio.h>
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

namespace
{

// A path in native form, with the six trailing "X" of a template replaced by letters and digits.
QByteArray randomName(const QByteArray& pattern)
{
    static const char LETTERS[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937 random(std::random_device{}() ^ static_cast<unsigned>(::getpid()));
    std::uniform_int_distribution<int> letter(0, int(sizeof LETTERS) - 2);
    QByteArray name = pattern;
    for (int i = std::max(0, name.size() - 6); i < name.size(); ++i)
        name[i] = LETTERS[letter(random)];
    return name;
}

int closeHandle(int& handle)
{
    if (handle < 0)
        return 0;
    const int result = ::close(handle);
    handle = -1;
    // Linux releases the descriptor even when close reports an error; EINTR is no failure of the data.
    return result == 0 || errno == EINTR ? 0 : errno;
}

// The answers of a file system that does not offer a call at all (no hard links, no rename flags).
bool refusesCall(int error)
{
    return error == EPERM || error == EOPNOTSUPP || error == ENOSYS;
}

// Links the nameless file's content under `target`; EEXIST when something is there already.
int linkNameless(int handle, const QByteArray& target)
{
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(handle);
    if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, target.constData(), AT_SYMLINK_FOLLOW) == 0)
        return 0;
    const int error = errno;
    // Without /proc the descriptor itself is linked, which the system allows to some processes only.
    if (error == ENOENT && ::linkat(handle, "", AT_FDCWD, target.constData(), AT_EMPTY_PATH) == 0)
        return 0;
    return error;
}

// Gives the content a free name made from `pattern`; returns 0 and the name, or errno.
int linkUnderTemporaryName(int handle, const QByteArray& pattern, QByteArray& name)
{
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        name = randomName(pattern);
        const int error = linkNameless(handle, name);
        if (error != EEXIST)
            return error;
    }
    return EEXIST;
}

} // namespace

int writeUnnamedFile(const QString& folder, const QString& temporaryTemplate, const QByteArray& data, bool sync,
                     UnnamedFile& file)
{
    closeUnnamedFile(file);
    const QByteArray native = QFile::encodeName(folder);
    // The content has no name until it is complete: a process killed meanwhile leaves nothing behind.
    int handle = -1;
    do
        handle = ::open(native.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    while (handle < 0 && errno == EINTR);
    // File systems without nameless files (and kernels that do not know them) say so with one of these.
    const bool nameless = handle >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL);
    if (handle < 0 && nameless)
        return errno;
    if (!nameless)
    {
        const QByteArray pattern = QFile::encodeName(temporaryTemplate);
        for (int attempt = 0; attempt < 100 && handle < 0; ++attempt)
        {
            file.temporaryPath = randomName(pattern);
            do
                handle = ::open(file.temporaryPath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            while (handle < 0 && errno == EINTR);
            if (handle < 0 && errno != EEXIST)
                break;
        }
        if (handle < 0)
        {
            const int error = errno;
            file.temporaryPath.clear();
            return error;
        }
    }
    file.handle = handle;
    int error = writeAll(handle, data);
    if (error == 0 && sync)
        error = syncFileToDisk(handle);
    // A named temporary file is closed now, so that an error the close reports is seen before the name is given.
    if (error == 0 && !nameless)
        error = closeHandle(file.handle);
    if (error != 0)
        closeUnnamedFile(file);
    return error;
}

int linkUnnamedFile(UnnamedFile& file, const QString& path)
{
    const QByteArray target = QFile::encodeName(path);
    if (file.temporaryPath.isEmpty())
    {
        if (file.handle < 0)
            return EBADF;
        if (const int error = linkNameless(file.handle, target))
            return error;
        // The content is under its name now; a close that fails would leave it in doubt, so it goes again.
        if (const int error = closeHandle(file.handle))
        {
            ::unlink(target.constData());
            return error;
        }
        return 0;
    }
    // link() takes only a free name; a dangling symbolic link counts as taken and is never followed.
    if (::link(file.temporaryPath.constData(), target.constData()) != 0)
    {
        const int error = errno;
        if (!refusesCall(error))
            return error;
        // File systems without hard links may still rename without replacing.
        if (::renameat2(AT_FDCWD, file.temporaryPath.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) != 0)
        {
            const int renameError = errno;
            if (!refusesCall(renameError) && renameError != EINVAL)
                return renameError;
            // Neither (FAT through FUSE, some network mounts): the name is taken only when nothing is there now. A
            // file that another program makes under it between the look and the rename is replaced.
            struct stat existing = {};
            if (::lstat(target.constData(), &existing) == 0)
                return EEXIST;
            if (errno != ENOENT)
                return errno;
            if (::rename(file.temporaryPath.constData(), target.constData()) != 0)
                return errno;
            file.temporaryPath.clear();
            return 0;
        }
    }
    ::unlink(file.temporaryPath.constData());
    file.temporaryPath.clear();
    return 0;
}

int replaceWithUnnamedFile(UnnamedFile& file, const QString& path, const QString& temporaryTemplate)
{
    const QByteArray target = QFile::encodeName(path);
    if (file.temporaryPath.isEmpty())
    {
        if (file.handle < 0)
            return EBADF;
        QByteArray name;
        if (const int error = linkUnderTemporaryName(file.handle, QFile::encodeName(temporaryTemplate), name))
            return error;
        file.temporaryPath = name;
        if (const int error = closeHandle(file.handle))
        {
            closeUnnamedFile(file);
            return error;
        }
    }
    // A replacement keeps the permissions of the file it replaces.
    struct stat old = {};
    if (::stat(target.constData(), &old) == 0 && S_ISREG(old.st_mode))
        ::chmod(file.temporaryPath.constData(), old.st_mode & 07777);
    if (::rename(file.temporaryPath.constData(), target.constData()) != 0)
    {
        const int error = errno;
        closeUnnamedFile(file);
        return error;
    }
    file.temporaryPath.clear();
    return 0;
}

int closeUnnamedFile(UnnamedFile& file)
{
    const int error = closeHandle(file.handle);
    if (!file.temporaryPath.isEmpty())
    {
        ::unlink(file.temporaryPath.constData());
        file.temporaryPath.clear();
    }
    return error;
}

int writeAll(int handle, const QByteArray& data)
{
    const char* next = data.constData();
    qint64 left = data.size();
    while (left > 0)
    {
        const ssize_t written = ::write(handle, next, static_cast<size_t>(left));
        if (written < 0 && errno == EINTR)
            continue;
        // A regular file takes at least one byte of a write or says why not.
        if (written <= 0)
            return written < 0 ? errno : EIO;
        next += written;
        left -= written;
    }
    return 0;
}
