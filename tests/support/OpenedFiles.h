// Which of some files a process opened or read, seen through inotify, for tests that a reader leaves files alone.
#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

namespace Testing
{

/// Watches files (regular files and FIFOs: inotify watches the inode, and adding the watch opens nothing) for being
/// opened or read by any process from construction on. The events wait in the kernel until opened() reads them, so it
/// sees every one, also after the process that caused them has ended. A FIFO counts as opened once its open completes;
/// an open still waiting for a writer gives no event, so opened() also counts a FIFO that a reader waits on: it opens
/// the FIFO for writing without blocking, which only succeeds while a reader is there, and lets that reader go on to
/// the end of the data. An open that waited until a signal ended its process leaves no trace: to catch one, call
/// opened() while the process still runs.
class OpenedFiles
{
public:
    /// Watches the paths, which must exist; those that cannot be watched are in unwatched().
    explicit OpenedFiles(const QStringList& paths);
    ~OpenedFiles();
    OpenedFiles(const OpenedFiles&) = delete;
    OpenedFiles& operator=(const OpenedFiles&) = delete;

    /// The watched paths that saw IN_OPEN or IN_ACCESS since construction, in the order given to the constructor.
    QStringList opened() const;
    /// The paths given that are not watched (missing, or no inotify): a test that relies on opened() checks that
    /// this is empty.
    QStringList unwatched() const { return m_unwatched; }

private:
    void readEvents() const;

    int m_fd = -1;
    QStringList m_paths;
    QStringList m_unwatched;
    QHash<int, QString> m_watches;
    mutable QSet<QString> m_opened;
};

} // namespace Testing
