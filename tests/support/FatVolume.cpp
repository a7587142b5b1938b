/*
 * Builds the volume in steps that each need the one before: probe /dev/fuse, create the image
 * file, format it, mount it. The constructor stops at the first failure and leaves the reason in
 * m_noFuse or m_error, so callers have to check those before using the path. The external programs
 * go through one helper whose empty result means success, and the destructor unmounts only if
 * m_mounted was set.
 */
#include "tests/support/FatVolume.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Testing
{

namespace
{

constexpr qint64 IMAGE_BYTES = 16 << 20;

// Runs a program to its end; "" on success, else what went wrong.
QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    // Error output is merged into standard output, so that the readAll below puts the program's
    // own complaint into the message.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForStarted(30000))
        return QStringLiteral("%1 cannot be started: %2").arg(program, process.errorString());
    if (!process.waitForFinished(60000))
    {
        // The wait after the kill collects the child before the QProcess is destroyed.
        process.kill();
        process.waitForFinished();
        return QStringLiteral("%1 did not finish").arg(program);
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QStringLiteral("%1 failed: %2").arg(program, QString::fromLocal8Bit(process.readAll()).trimmed());
    return QString();
}

// The id of the device that holds the path, or 0 if stat fails.
dev_t deviceOf(const QString& path)
{
    struct stat info = {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_dev : 0;
}

} // namespace

FatVolume::FatVolume(const QString& folder)
    : m_image(QDir(folder).filePath(QStringLiteral("fat.img"))),
      m_mountPoint(QDir(folder).filePath(QStringLiteral("volume")))
{
    // Opening the device, rather than looking for its name, also catches missing permission or a
    // missing driver.
    const int fuse = ::open("/dev/fuse", O_RDWR | O_CLOEXEC);
    if (fuse < 0)
    {
        m_noFuse = QStringLiteral("FUSE file systems cannot be mounted here: /dev/fuse: %1")
                       .arg(QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    ::close(fuse);
    QDir().mkpath(m_mountPoint);
    QFile image(m_image);
    // Growing the empty file sets its length without writing 16 MiB of data; mkfs.vfat takes the
    // volume's size from that length.
    if (!image.open(QIODevice::WriteOnly) || !image.resize(IMAGE_BYTES))
    {
        m_error = QStringLiteral("cannot make %1: %2").arg(m_image, image.errorString());
        return;
    }
    image.close();
    // mkfs.vfat lives in sbin, which a user's PATH may lack.
    QString mkfs = QStandardPaths::findExecutable(QStringLiteral("mkfs.vfat"));
    if (mkfs.isEmpty())
        mkfs = QStandardPaths::findExecutable(QStringLiteral("mkfs.vfat"), {"/usr/sbin", "/sbin"});
    m_error = mkfs.isEmpty() ? QStringLiteral("mkfs.vfat is not installed (dosfstools)") : run(mkfs, {m_image});
    if (!m_error.isEmpty())
        return;
    // fusefat returns once the volume is mounted and its server runs in the background.
    m_error = run(QStringLiteral("fusefat"), {QStringLiteral("-o"), QStringLiteral("rw+"), m_image, m_mountPoint});
    if (!m_error.isEmpty())
        return;
    // A mounted file system has a device id of its own, so equal ids mean that m_mountPoint is
    // still a plain directory in the folder, even though fusefat reported success.
    m_mounted = deviceOf(m_mountPoint) != deviceOf(folder);
    if (!m_mounted)
        m_error = QStringLiteral("fusefat did not mount %1").arg(m_mountPoint);
}

FatVolume::~FatVolume()
{
    if (!m_mounted)
        return;
    // A lazy unmount as the fallback, so that nothing stays mounted after the test, whatever it left open.
    if (!run(QStringLiteral("fusermount"), {QStringLiteral("-u"), m_mountPoint}).isEmpty())
        run(QStringLiteral("fusermount"), {QStringLiteral("-u"), QStringLiteral("-z"), m_mountPoint});
}

QString FatVolume::path(const QString& relative) const
{
    return relative.isEmpty() ? m_mountPoint : QDir(m_mountPoint).filePath(relative);
}

} // namespace Testing
