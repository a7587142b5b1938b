/*
 * Checks the read-only flag of a file against its Unix permission bits. One file is given a
 * starting mode with chmod, changed through setFileReadOnlyFlag, and then examined both with stat
 * and through fileReadOnlyFlag. Both functions return 0 or an errno value.
 */
#include "platform/Platform.h"

#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace
{

// Drops the file type and keeps the permission, set-id and sticky bits. A failed stat gives 0,
// because info starts zeroed.
mode_t modeOf(const QString& path)
{
    struct stat info = {};
    stat(QFile::encodeName(path).constData(), &info);
    return info.st_mode & 07777;
}

} // namespace

TEST(FileFlags, ReadOnlyIsTheAbsenceOfWriteBits)
{
    // Works the same for root, whom access(2) lets write any file.
    struct Case
    {
        const char* name;
        mode_t start;
        bool readOnly;
        mode_t expectedMode;
        bool expectedFlag;
    };
    // Locking clears all three write bits (04755 becomes 04555); unlocking adds only the owner's
    // (0440 becomes 0640).
    const Case cases[] = {
        {"lock a shared file", 0664, true, 0444, true},
        {"lock a private file", 0600, true, 0400, true},
        {"lock keeps execute and special bits", 04755, true, 04555, true},
        {"unlock gives the owner write access", 0444, false, 0644, false},
        {"unlock keeps group and others", 0440, false, 0640, false},
        {"unlock an already writable file", 0620, false, 0620, false},
        {"a group write bit alone is not read-only", 0464, true, 0444, true},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath("label.json");
    QFile(path).open(QIODevice::WriteOnly);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(chmod(QFile::encodeName(path).constData(), c.start), 0);
        EXPECT_EQ(setFileReadOnlyFlag(path, c.readOnly), 0);
        EXPECT_EQ(modeOf(path), c.expectedMode);
        // Starts as the opposite of the expected value, so a call that never sets it fails.
        bool readOnly = !c.expectedFlag;
        EXPECT_EQ(fileReadOnlyFlag(path, readOnly), 0);
        EXPECT_EQ(readOnly, c.expectedFlag);
    }
}

TEST(FileFlags, MissingFilesGiveTheSystemError)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath("missing.json");
    bool readOnly = true;
    EXPECT_EQ(fileReadOnlyFlag(missing, readOnly), ENOENT);
    // A failed query must not report the file as writable.
    EXPECT_TRUE(readOnly);
    EXPECT_EQ(setFileReadOnlyFlag(missing, true), ENOENT);
}
