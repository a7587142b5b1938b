/*
 * Checks that privateTempFolder yields a directory closed to other users and that openFileNoFollow
 * creates or empties a file without being led elsewhere by a link. The folder tests redirect the
 * temporary path through ScopedTemp, plant something under the wanted name, then compare the
 * returned path and its permission bits. The file tests use a scratch folder of their own and read
 * back what is on disk.
 */
#include "platform/Platform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// Points QDir::tempPath at a scratch folder for one scope.
class ScopedTemp
{
public:
    // m_dir is declared before m_old, so the scratch folder is created while TMPDIR still has its
    // former value, and that value is saved before the body replaces it.
    ScopedTemp() : m_old(qgetenv("TMPDIR")) { qputenv("TMPDIR", QFile::encodeName(m_dir.path())); }
    ~ScopedTemp() { qputenv("TMPDIR", m_old); }
    QString path(const QString& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
    QByteArray m_old;
};

mode_t modeOf(const QString& path)
{
    // A failed lstat leaves the zeroed mode, which matches neither 0700 nor 0600. Using lstat
    // instead of stat keeps a link from passing with the permissions of its target.
    struct stat status = {};
    lstat(QFile::encodeName(path).constData(), &status);
    return status.st_mode & 0777;
}

} // namespace

TEST(PrivateFolder, UsesTheNamedFolderOnlyWhenItIsAPrivateDirectoryOfTheUser)
{
    // The fallback name carries the effective user id, for example Tessara-1000 for user 1000.
    const QString perUser = QStringLiteral("Tessara-%1").arg(geteuid());
    struct Case
    {
        const char* name;
        std::function<void(const ScopedTemp&)> prepare;
        QString expected; // name inside the scratch temporary folder
    };
    // The umask cuts mkdir's 0777, to 0755 under 022 for instance, so the 0700 expected below
    // shows that the folder was narrowed.
    const Case cases[] = {
        {"missing: created", [](const ScopedTemp&) {}, "Tessara"},
        {"own folder with wide permissions: narrowed",
         [](const ScopedTemp& t) { mkdir(QFile::encodeName(t.path("Tessara")).constData(), 0777); }, "Tessara"},
        {"symbolic link to an own folder: refused",
         [](const ScopedTemp& t) {
             QDir().mkpath(t.path("elsewhere"));
             QFile::link(t.path("elsewhere"), t.path("Tessara"));
         },
         perUser},
        {"a regular file of that name: refused",
         [](const ScopedTemp& t) {
             QFile file(t.path("Tessara"));
             file.open(QIODevice::WriteOnly);
         },
         perUser},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const ScopedTemp temp;
        // The obstacle must be in place before privateTempFolder runs, and inside the scratch
        // folder that temp has just made the temporary path.
        c.prepare(temp);
        const QString folder = privateTempFolder("Tessara");
        EXPECT_EQ(folder, temp.path(c.expected));
        EXPECT_EQ(modeOf(folder), 0700u);
        EXPECT_FALSE(QFileInfo(folder).isSymLink());
    }
}

TEST(PrivateFolder, RefusesAFolderOfAnotherUser)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "giving a folder away needs root";
    const ScopedTemp temp;
    const QString planted = temp.path("Tessara");
    QDir().mkpath(planted);
    // 65534 is "nobody" on Debian (base-passwd).
    ASSERT_EQ(chown(QFile::encodeName(planted).constData(), 65534, 65534), 0);
    EXPECT_FALSE(ensurePrivateFolder(planted));
    EXPECT_EQ(privateTempFolder("Tessara"), temp.path(QStringLiteral("Tessara-%1").arg(geteuid())));
}

TEST(PrivateFolder, OpensFilesWithoutFollowingLinks)
{
    struct Case
    {
        const char* name;
        bool plantLink;
        bool opens;
        int error;
    };
    const Case cases[] = {
        {"new file", false, true, 0},
        {"symbolic link to another file", true, false, ELOOP},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString target = dir.filePath("target.txt");
        const QString log = dir.filePath("tessara_log.txt");
        {
            QFile file(target);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("keep");
        }
        // The link takes the log's name, so an open that followed it would truncate target.txt.
        if (c.plantLink)
            QFile::link(target, log);

        // Cleared so that an error left by an earlier call cannot satisfy the ELOOP check.
        errno = 0;
        std::FILE* file = openFileNoFollow(log);
        EXPECT_EQ(file != nullptr, c.opens);
        if (file)
        {
            std::fputs("line\n", file);
            std::fclose(file);
            EXPECT_EQ(modeOf(log), 0600u);
        }
        else
        {
            EXPECT_EQ(errno, c.error);
        }
        // In the link case this shows that the refused open did not empty the target on its way to
        // failing.
        QFile kept(target);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), "keep");
    }
}

TEST(PrivateFolder, OpeningTruncatesTheFormerContent)
{
    QTemporaryDir dir;
    const QString log = dir.filePath("tessara_log.txt");
    // The second line is shorter than the first on purpose: without truncation the file would end
    // up as "second\nun\n".
    for (const char* line : {"first run\n", "second\n"})
    {
        std::FILE* file = openFileNoFollow(log);
        ASSERT_NE(file, nullptr);
        std::fputs(line, file);
        std::fclose(file);
    }
    QFile file(log);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "second\n");
}
