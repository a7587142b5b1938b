#include "tests/support/OpenedFiles.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Testing
{

namespace
{

constexpr uint32_t EVENTS = IN_OPEN | IN_ACCESS;

bool isFifo(const QString& path)
{
    struct stat status = {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 && S_ISFIFO(status.st_mode);
}

// True when a reader waits on the FIFO (or has it open): only then does an open for writing without blocking succeed
// (fifo(7)); otherwise it fails with ENXIO. The open and the close let a waiting reader go on and see the end.
bool readerWaits(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

} // namespace

OpenedFiles::OpenedFiles(const QStringList& paths) : m_paths(paths)
{
    m_fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    for (const QString& path : paths)
    {
        const int watch = m_fd < 0 ? -1 : inotify_add_watch(m_fd, QFile::encodeName(path).constData(), EVENTS);
        if (watch < 0)
            m_unwatched += path;
        else
            m_watches.insert(watch, path);
    }
}

OpenedFiles::~OpenedFiles()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void OpenedFiles::readEvents() const
{
    if (m_fd < 0)
        return;
    // Drained without blocking until the queue is empty, into a buffer aligned for inotify_event that also holds an
    // event with the longest name (watched files give none).
    alignas(inotify_event) char buffer[4096];
    for (;;)
    {
        const ssize_t length = ::read(m_fd, buffer, sizeof buffer);
        if (length < 0 && errno == EINTR)
            continue;
        if (length <= 0)
            return;
        for (ssize_t at = 0; at < length;)
        {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            if (event->mask & EVENTS)
                m_opened.insert(m_watches.value(event->wd));
            // Events were lost, so any file may have been opened.
            if (event->mask & IN_Q_OVERFLOW)
            {
                for (const QString& path : m_watches)
                    m_opened.insert(path);
            }
            at += ssize_t(sizeof(inotify_event)) + event->len;
        }
    }
}

QStringList OpenedFiles::opened() const
{
    readEvents();
    QStringList opened;
    for (const QString& path : m_paths)
    {
        if (m_unwatched.contains(path))
            continue;
        if (!m_opened.contains(path) && isFifo(path) && readerWaits(path))
            m_opened.insert(path);
        if (m_opened.contains(path))
            opened += path;
    }
    return opened;
}

} // namespace Testing
