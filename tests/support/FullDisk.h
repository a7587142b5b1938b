// A folder on a full disk, for tests of what writing does when the disk is full.
#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <memory>

namespace Testing
{

/// A folder in which, after makeFull, every write fails as on a full disk. Where the test may mount file systems (root
/// with CAP_SYS_ADMIN), it is a small tmpfs filled to its last block: creating an empty file still works there, writing
/// data fails with ENOSPC. Elsewhere (a container without the capability) the failure is injected instead: processes
/// started through `command` get a file-size limit of 0 with SIGXFSZ ignored, so that every write of data fails with
/// EFBIG, and `failWritesHere` does the same for the test process for one scope. The given folder must be empty and
/// must not be removed before this object is destroyed (it unmounts); the test's files go into `path()`, a folder
/// inside it.
class FullDisk
{
public:
    explicit FullDisk(const QString& folder);
    ~FullDisk();
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    /// True when the folder is a full tmpfs; false when writes fail through the injected limit.
    bool mounted() const { return m_mounted; }
    /// The folder for the test's files (empty at the start), or a path in it.
    QString path(const QString& relative = QString()) const;

    /// The program and arguments that start `program` so that its writes into the folder fail: unchanged on the
    /// tmpfs, else wrapped in bash with "ulimit -f 0" and SIGXFSZ ignored. Unchanged while the disk is not full.
    QStringList command(const QString& program, const QStringList& arguments) const;

    /// Lets the test process's writes fail until the returned object is destroyed: nothing to do on the tmpfs, else
    /// a file-size limit of 0 with SIGXFSZ ignored. Hold it only around the call under test.
    std::shared_ptr<void> failWritesHere() const;

    /// Fills the disk (or sets the limit) but for `room` bytes, a multiple of 4096: a write of more data than that
    /// is cut short by the full disk (or the limit) part way. Files put into the folder before stay readable.
    void makeFull(qint64 room = 0);
    /// Frees the disk (or lifts the limit): later writes succeed.
    void makeRoom();

private:
    QString m_mountPoint;
    QString m_folder;
    bool m_mounted = false;
    bool m_full = false;
    qint64 m_room = 0;
};

} // namespace Testing
