#include "reading/PictureFile.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// How often a wait asks whether the reading was cancelled.
constexpr long long CANCEL_POLL_MS = 50;

// Closes the file when reading ends.
class Handle
{
public:
    explicit Handle(int handle) : m_handle(handle) {}
    ~Handle()
    {
        if (m_handle >= 0)
            close(m_handle);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    int get() const { return m_handle; }

private:
    const int m_handle;
};

} // namespace

PictureFileRead readPictureFile(const QString& path, QByteArray& bytes, qint64 maxBytes, int waitSeconds,
                                const std::function<bool()>& cancelled)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(waitSeconds);
    bytes.clear();
    const Handle file(open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    struct stat status = {};
    if (file.get() < 0 || fstat(file.get(), &status) != 0 || S_ISDIR(status.st_mode))
        return PictureFileRead::NotRead;
    if (S_ISREG(status.st_mode) && status.st_size > maxBytes)
        return PictureFileRead::TooLong;
    constexpr qint64 BLOCK = 1 << 20;
    for (;;)
    {
        if (cancelled && cancelled())
            return PictureFileRead::Cancelled;
        // One deadline for the whole of a FIFO or a pipe, however its bytes come; a regular file is never waited on.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (!S_ISREG(status.st_mode) && left <= 0)
            return PictureFileRead::TimedOut;
        // Waiting first: a FIFO that no writer has opened yet reads as ended, but polls as silent until one writes.
        pollfd ready = {file.get(), POLLIN, 0};
        const int polled = poll(&ready, 1, int(std::clamp<long long>(left, 0, CANCEL_POLL_MS)));
        if ((polled < 0 && errno == EINTR) || polled == 0)
            continue;
        const qint64 at = bytes.size();
        const qint64 room = std::min(BLOCK, maxBytes + 1 - at);
        bytes.resize(int(at + room));
        const ssize_t got = read(file.get(), bytes.data() + at, size_t(room));
        bytes.resize(int(at + std::max<ssize_t>(got, 0)));
        if (got < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (got < 0)
            return PictureFileRead::NotRead;
        if (got == 0)
            return PictureFileRead::Read;
        if (bytes.size() > maxBytes)
            return PictureFileRead::TooLong;
    }
}
