#include "tests/support/FullDisk.h"

#include "tests/support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <csignal>
#include <sys/mount.h>
#include <sys/resource.h>

namespace Testing
{

namespace
{

// Room for a library of barcodes once freed, small enough to fill at once; the filler takes every block, the
// inodes stay free.
constexpr char TMPFS_OPTIONS[] = "size=1m,mode=0777";
const QString FILLER = QStringLiteral(".filler");

void fill(const QString& folder, qint64 room)
{
    QFile filler(QDir(folder).filePath(FILLER));
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return;
    const QByteArray block(4096, 'f');
    while (filler.write(block) == block.size())
    {
    }
    // Whole blocks are given back, so that exactly `room` bytes of data fit.
    if (room > 0)
        filler.resize(std::max<qint64>(0, filler.size() - room));
}

} // namespace

FullDisk::FullDisk(const QString& folder) : m_mountPoint(QDir(folder).absolutePath())
{
    QDir().mkpath(m_mountPoint);
    const QByteArray native = QFile::encodeName(m_mountPoint);
    m_mounted = ::mount("tmpfs", native.constData(), "tmpfs", 0, TMPFS_OPTIONS) == 0;
    // The tests' files go into a folder of their own, apart from the filler.
    m_folder = QDir(m_mountPoint).filePath(QStringLiteral("files"));
    QDir().mkpath(m_folder);
}

FullDisk::~FullDisk()
{
    if (m_mounted)
        ::umount2(QFile::encodeName(m_mountPoint).constData(), MNT_DETACH);
}

QString FullDisk::path(const QString& relative) const
{
    return relative.isEmpty() ? m_folder : QDir(m_folder).filePath(relative);
}

QStringList FullDisk::command(const QString& program, const QStringList& arguments) const
{
    if (m_mounted || !m_full)
        return QStringList{program} + arguments;
    // SIG_IGN survives exec, so the program sees EFBIG instead of being killed by SIGXFSZ. The limit is in blocks
    // of 1024 bytes.
    return QStringList{"bash", "-c",
                       QStringLiteral("ulimit -f %1 && trap '' XFSZ && exec \"$0\" \"$@\"").arg(m_room / 1024),
                       program} +
           arguments;
}

std::shared_ptr<void> FullDisk::failWritesHere() const
{
    if (m_mounted || !m_full)
        return nullptr;
    return std::make_shared<FileSizeLimit>(static_cast<rlim_t>(m_room));
}

void FullDisk::makeFull(qint64 room)
{
    m_room = room;
    if (m_mounted)
        fill(m_mountPoint, room);
    m_full = true;
}

void FullDisk::makeRoom()
{
    if (m_mounted)
        QFile::remove(QDir(m_mountPoint).filePath(FILLER));
    m_full = false;
}

} // namespace Testing
