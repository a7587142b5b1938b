// A FAT volume mounted through FUSE, for tests of writing where the file system has no hard links, cannot rename
// without replacing, and takes names that differ only in case for one file.
#pragma once

#include <QString>

namespace Testing
{

/// A 16 MiB FAT image made with mkfs.vfat inside the given folder and mounted read-write with fusefat at a folder
/// beside it, as a USB stick or a memory card is mounted through FUSE. Unmounted when destroyed. The given folder must
/// be empty and must outlive this object.
class FatVolume
{
public:
    explicit FatVolume(const QString& folder);
    ~FatVolume();
    FatVolume(const FatVolume&) = delete;
    FatVolume& operator=(const FatVolume&) = delete;

    /// Why no FUSE file system can be mounted here at all (no usable /dev/fuse), or "": a test skips only then.
    QString noFuse() const { return m_noFuse; }
    /// True when the volume is mounted; otherwise error() says why.
    bool mounted() const { return m_mounted; }
    QString error() const { return m_error; }
    /// The volume's root folder, or a path in it.
    QString path(const QString& relative = QString()) const;

private:
    QString m_image;
    QString m_mountPoint;
    QString m_noFuse;
    QString m_error;
    bool m_mounted = false;
};

} // namespace Testing
