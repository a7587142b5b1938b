/*
 * Checks moving files to the trash in the user's data folder: where the file lands, the
 * information file written beside it, the folder permissions, and the error code when the move
 * can't happen. The fixture points XDG_DATA_HOME at one temporary folder and keeps the files to be
 * trashed in another, so each test starts without a trash. On failure the tests also check that
 * the source file and the output argument are unchanged.
 */
#include "platform/Platform.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>
#include <cerrno>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// A data folder of its own ($XDG_DATA_HOME), so that the trash under test is a fresh one.
class TrashTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_data.isValid());
        ASSERT_TRUE(m_files.isValid());
        // The old value has to be read before the next line overwrites it, since TearDown puts it
        // back.
        m_oldDataHome = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_data.path()));
    }

    void TearDown() override { qputenv("XDG_DATA_HOME", m_oldDataHome); }

    QString trash() const { return m_data.filePath("Trash"); }

    // The file closes on return, so the content is on disk before the caller moves it.
    QString makeFile(const QString& name, const QByteArray& content)
    {
        const QString path = m_files.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }

    // A missing file and an empty one both give an empty array, so callers compare with text that
    // is not empty.
    static QByteArray contentOf(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir m_data;
    QTemporaryDir m_files;
    QByteArray m_oldDataHome;
};

mode_t modeOf(const QString& path)
{
    struct stat info = {};
    ::lstat(QFile::encodeName(path).constData(), &info);
    // The mask keeps the set-user, set-group and sticky bits too, so a comparison with 0700 also
    // demands that none of them is set.
    return info.st_mode & 07777;
}

} // namespace

TEST_F(TrashTest, TheFileGoesToTheTrashWithWhatRestoresIt)
{
    EXPECT_EQ(homeTrashFolder(), trash());
    struct Case
    {
        const char* name;
        QString file;
        QString inTrash;
        QByteArray pathLine; // the former path, relative to the files' folder, as the information file encodes it
    };
    // A second file of a name the trash holds already gets a number; nothing in the trash is replaced.
    const Case cases[] = {
        {"a plain name", "Label.json", "Label.json", "Label.json"},
        {"the same name again", "Label.json", "Label 2.json", "Label.json"},
        {"and once more", "Label.json", "Label 3.json", "Label.json"},
        {"blanks, percent signs and letters beyond ASCII", "50% caf\u00e9 #1.json", "50% caf\u00e9 #1.json",
         "50%25%20caf%C3%A9%20%231.json"},
        {"no suffix", "notes", "notes", "notes"},
        {"no suffix, taken", "notes", "notes 2", "notes"},
    };
    // Gives each file its own content, "barcode 1", "barcode 2" and so on, so a file that replaced
    // an earlier one of the same name would be noticed.
    int number = 0;
    // The cases build on each other: the trash isn't emptied between them, so the second
    // Label.json meets the first and becomes "Label 2.json", while its information file still
    // records Label.json as the former name.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const QByteArray content = "barcode " + QByteArray::number(++number);
        const QString path = makeFile(c.file, content);
        QString trashed;
        ASSERT_EQ(moveFileToTrash(path, trashed), 0);
        EXPECT_FALSE(QFile::exists(path));
        EXPECT_EQ(trashed, trash() + "/files/" + c.inTrash);
        EXPECT_EQ(contentOf(trashed), content);
        const QString info = contentOf(trash() + "/info/" + c.inTrash + ".trashinfo");
        const QStringList lines = info.split('\n');
        // Three lines that each end in a newline split into four parts, the last of them empty.
        ASSERT_EQ(lines.size(), 4) << info.toStdString();
        EXPECT_EQ(lines.at(0), "[Trash Info]");
        // The slash is exempt from encoding, so the folder separators stay readable while blanks
        // and other special characters become percent codes.
        EXPECT_EQ(lines.at(1), "Path=" + QUrl::toPercentEncoding(m_files.path(), "/") + "/" + c.pathLine);
        EXPECT_TRUE(QRegularExpression("^DeletionDate=\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d$")
                        .match(lines.at(2))
                        .hasMatch())
            << lines.at(2).toStdString();
        EXPECT_EQ(lines.at(3), "");
    }
    // The trash was made for this user alone.
    for (const QString& folder : {trash(), trash() + "/files", trash() + "/info"})
        EXPECT_EQ(modeOf(folder), 0700u) << folder.toStdString();
}

TEST_F(TrashTest, ATrashThatCannotBeHadLeavesTheFileWhereItWas)
{
    struct Case
    {
        const char* name;
        std::function<void(const QString& trash)> spoil;
        int error;
    };
    // Lies beside the test files, outside the data folder, so a move through the link would leave
    // a trace there.
    const QString elsewhere = m_files.filePath("elsewhere");
    const Case cases[] = {
        {"the trash is a plain file", [](const QString& t) { QFile(t).open(QIODevice::WriteOnly); }, ENOTDIR},
        {"its files folder is a plain file",
         [](const QString& t) {
             QDir().mkpath(t);
             QFile(t + "/files").open(QIODevice::WriteOnly);
         },
         ENOTDIR},
        {"the trash is a link to another folder",
         [elsewhere](const QString& t) {
             QDir().mkpath(elsewhere);
             QFile::link(elsewhere, t);
         },
         ENOTDIR},
    };
    const QString cwd = QDir::currentPath();
    // A relative path such as "files/Label.json", used by mistake after the trash failed to open,
    // would now land in m_files, where the check below finds it.
    ASSERT_TRUE(QDir::setCurrent(m_files.path()));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // What the previous case left may be a directory, which this call removes, or a plain
        // file, which the next one does.
        QDir(trash()).removeRecursively();
        QFile::remove(trash());
        c.spoil(trash());
        const QString path = makeFile("Label.json", "kept");
        // A marker value, to show that a failed move does not write to the output argument.
        QString trashed = "untouched";
        EXPECT_EQ(moveFileToTrash(path, trashed), c.error);
        EXPECT_EQ(trashed, "untouched");
        EXPECT_EQ(contentOf(path), "kept");
        // Nothing went to a folder named after the trash's parts anywhere else.
        EXPECT_FALSE(QFile::exists(m_files.filePath("files/Label.json")));
        EXPECT_FALSE(QFile::exists(elsewhere + "/files/Label.json"));
    }
    // Leaves the scratch folder before the fixture deletes it, so later tests don't run in a
    // folder that is gone.
    QDir::setCurrent(cwd);
}

TEST_F(TrashTest, AMissingFileGivesTheSystemError)
{
    QString trashed;
    // Here the source is what's missing, so the caller gets ENOENT, distinct from the ENOTDIR of
    // an unusable trash.
    EXPECT_EQ(moveFileToTrash(m_files.filePath("gone.json"), trashed), ENOENT);
    EXPECT_TRUE(trashed.isEmpty());
}
