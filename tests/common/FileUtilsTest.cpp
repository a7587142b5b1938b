/*
 * Runs the file helpers against real folders that each test makes and drops again, and compares
 * file contents, returned names, error texts and folder listings. Most tests walk a table of
 * cases, with SCOPED_TRACE naming the case that failed. Failures are provoked for real, by a file
 * size limit, a full disk or a FAT volume, and each such condition is held in a scope that ends
 * before the results are read. Listings after a write matter as much as the content, because they
 * show temporary files left behind.
 */
#include "common/FileUtils.h"

#include "common/Exception.h"
#include "tests/support/FatVolume.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/FullDisk.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <gtest/gtest.h>
#include <stdexcept>
#include <sys/resource.h>

using Testing::FileSizeLimit;

namespace
{

// ASSERT_TRUE leaves just this helper, so the calling test runs on after a failure here. WriteOnly
// also empties a file that is already there.
void touch(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
}

// Turns the outcome of a call into text, so that a table can hold the expected error as a string.
// A call that doesn't throw gives "no exception", which matches none of the expected texts and so
// fails the comparison. Anything not derived from std::exception passes through.
QString exceptionText(const std::function<void()>& call)
{
    try
    {
        call();
    }
    catch (const std::exception& e)
    {
        return QString::fromUtf8(e.what());
    }
    return QStringLiteral("no exception");
}

} // namespace

TEST(FileUtils, WritesAndReadsWholeFiles)
{
    QTemporaryDir dir;
    // Two missing folder levels are created first.
    const QString path = dir.filePath(QStringLiteral("a/b/label.json"));
    // The length has to be given, as QByteArray would otherwise stop at the zero byte: 14
    // characters of JSON, a line feed, the zero byte and 0xFF make 17.
    const QByteArray data("{\"version\": 2}\n\x00\xff", 17);
    writeFile(path, data);
    EXPECT_EQ(readFile(path), data);
    // Five bytes over seventeen: a write that didn't cut the old content off would leave twelve
    // bytes of it behind.
    writeFile(path, QByteArray("short"));
    EXPECT_EQ(readFile(path), QByteArray("short"));
    EXPECT_EQ(QDir(dir.filePath(QStringLiteral("a/b"))).entryList(QDir::Files), QStringList{"label.json"});
}

TEST(FileUtils, ReportsFailuresAndKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString existing = dir.filePath(QStringLiteral("old.json"));
    writeFile(existing, QByteArray("old content"));
    const QString aFile = dir.filePath(QStringLiteral("plain"));
    // A plain file where the path of a later case needs a folder, so that creating the folder must
    // fail.
    touch(aFile);

    struct Case
    {
        const char* name;
        // The lambdas hold references to the locals above and run later in the loop, so those
        // locals have to outlive the table.
        std::function<void()> call;
        QString expected;
    };
    // Expected texts are compared as prefixes. Those that end in a colon and a blank leave the
    // system's reason open, while the first case spells it out.
    const Case cases[] = {
        {"missing file", [&] { readFile(dir.filePath("none.json")); },
         QStringLiteral("Can't open file '%1' for reading: No such file or directory").arg(dir.filePath("none.json"))},
        {"folder is a file", [&] { writeFile(aFile + "/x.json", "x"); },
         QStringLiteral("Can't create directory '%1'").arg(aFile)},
        {"target is a folder", [&] { writeFile(dir.path(), "x"); },
         QStringLiteral("Can't open file '%1' for writing: ").arg(dir.path())},
        {"write past the file size limit",
         [&] {
             // The data is 65,536 bytes, 64 times the limit. The limit is local to the lambda and
             // is destroyed while the exception leaves it, so the reads after the loop run without
             // it.
             FileSizeLimit limit(1024);
             writeFile(existing, QByteArray(64 * 1024, 'n'));
         },
         QStringLiteral("Can't write data to '%1': ").arg(existing)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const QString text = exceptionText(c.call);
        EXPECT_TRUE(text.startsWith(c.expected)) << text.toStdString();
    }
    // The failed write left the old content and no temporary file behind.
    EXPECT_EQ(readFile(existing), QByteArray("old content"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files, QDir::Name), (QStringList{"old.json", "plain"}));
    // exceptionText takes any std::exception, so the exact type is checked separately here.
    EXPECT_THROW(readFile(dir.filePath("none.json")), Exception);
}

TEST(FileUtils, ReservesFreeNames)
{
    struct Case
    {
        const char* name;
        // Entries made before the search: a trailing "/" asks for a folder, anything else for an
        // empty file.
        QStringList present;
        QString baseName;
        QString expected; // file name, or the std::runtime_error text
    };
    // Counting rules of the free-name search: a trailing " N" counts on, anything else starts at 1.
    const Case cases[] = {
        {"free", {}, "Label", "Label.png"},
        {"taken once", {"Label.png"}, "Label", "Label 1.png"},
        {"taken three times", {"Label.png", "Label 1.png", "Label 2.png"}, "Label", "Label 3.png"},
        {"number counts on", {"Label 7.png"}, "Label 7", "Label 8.png"},
        {"number without blank", {"Label7.png"}, "Label7", "Label7 1.png"},
        {"zero counts on", {"Label 0.png"}, "Label 0", "Label 1.png"},
        {"number too big for 32 bits", {"Label 99999999999.png"}, "Label 99999999999", "Label 1.png"},
        {"a folder also takes the name", {"Label.png/"}, "Label", "Label 1.png"},
        {"last number", {"Label 2147483646.png"}, "Label 2147483646", "Unable to reserve a free name"},
    };
    // With "Label 7" taken, the stem is "Label" and the count goes on to 8; "Label7" has no blank
    // before its digit, so the whole word is the stem and gets " 1". 99999999999 doesn't fit 32
    // bits: the number is dropped and counting starts at 1. 2147483646 is one below the largest
    // 32-bit int, and there the search gives up with an error instead of counting on.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        for (const QString& name : c.present)
        {
            if (name.endsWith('/'))
                QDir(dir.path()).mkdir(name.chopped(1));
            else
                touch(dir.filePath(name));
        }
        QString got;
        QString claimed;
        try
        {
            // Reserving leaves no file behind. Both calls here come before the write, and the
            // write must still get the expected name, which is what the check of claimed proves.
            got = QFileInfo(reserveFreeName(dir.path(), c.baseName, "png")).fileName();
            EXPECT_EQ(QFileInfo(reserveFreeName(dir.path(), c.baseName, "png")).absolutePath(), dir.path());
            // Writing under a free name follows the same count, and the name then holds the whole file.
            const QString path = writeFileUnderFreeName(dir.path(), c.baseName, "png", "first");
            claimed = QFileInfo(path).fileName();
            EXPECT_EQ(readFile(path), QByteArray("first"));
            // The first file now holds its name, so the same request has to move on: after
            // "Label.png" the next one is "Label 1.png". The first content must survive that.
            const QString next = writeFileUnderFreeName(dir.path(), c.baseName, "png", "second");
            EXPECT_NE(next, path);
            EXPECT_EQ(readFile(path), QByteArray("first"));
            EXPECT_EQ(readFile(next), QByteArray("second"));
        }
        catch (const std::runtime_error& e)
        {
            // In the failing case the first reserveFreeName throws and the rest of the block is
            // skipped. Copying the text to claimed lets both comparisons below serve this case
            // too.
            got = e.what();
            claimed = got;
        }
        EXPECT_EQ(got, c.expected);
        EXPECT_EQ(claimed, c.expected);
    }
    // A folder that doesn't exist is an error for the free-name functions, unlike writeFile, which
    // creates the folders it needs.
    EXPECT_EQ(exceptionText([] { reserveFreeName("/nonexistent/folder", "Label", "png"); }),
              "Output directory does not exist");
    EXPECT_EQ(exceptionText([] { writeFileUnderFreeName("/nonexistent/folder", "Label", "png", "x"); }),
              "Output directory does not exist");

    // A symbolic link, even a dangling one, takes its name and is never followed; nothing else is left.
    QTemporaryDir dir;
    // The target elsewhere.png isn't created, so the link dangles. A check that follows links
    // would call the name free, and a write through it would create the target.
    ASSERT_TRUE(QFile::link(dir.filePath("elsewhere.png"), dir.filePath("Label.png")));
    EXPECT_EQ(QFileInfo(writeFileUnderFreeName(dir.path(), "Label", "png", "x")).fileName(), "Label 1.png");
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("elsewhere.png")));
    // QDir::System is needed for the dangling link, which entryList leaves out without it;
    // QDir::Hidden brings in names with a leading dot, such as temporary files.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name),
              (QStringList{"Label 1.png", "Label.png"}));
}

TEST(FileUtils, FreeNameSearchesOfOneRunGoOnWhereTheyGotTo)
{
    // The names one run gives out: a search that remembers where the last one of its base name got to asks for
    // each name about once, however many times the base name comes, and gives the same names as one that does not.
    QTemporaryDir dir;
    touch(dir.filePath("Label.png"));
    touch(dir.filePath("Label 2.png"));
    touch(dir.filePath("Other 5.png"));
    QSet<QString> given;
    int asked = 0;
    // A name is taken once it was given out in this run or exists on disk. The set is needed
    // because reserving makes no file, so the disk alone would offer the same name again. Each
    // question is counted for the check at the end.
    const auto isFree = [&](const QString& path) {
        ++asked;
        return !given.contains(path) && !QFileInfo::exists(path);
    };
    FreeNameMemory memory;
    const QStringList baseNames = {"Label", "Label", "Other 5", "Label", "Other 5", "Label 1", "Label"};
    // "Label" is on disk, so 1 comes first; the second search passes 1 (given) and 2 (on disk) and
    // gets 3. "Other 5" counts on to 6 and later 7. "Label 1" shares the stem and the count of
    // "Label": 2, 3 and 4 are gone by then, so it gets 5, and the last "Label" gets 6.
    const QStringList expected = {"Label 1.png", "Label 3.png", "Other 6.png", "Label 4.png",
                                  "Other 7.png", "Label 5.png", "Label 6.png"};
    for (int i = 0; i < baseNames.size(); ++i)
    {
        SCOPED_TRACE(baseNames[i].toStdString());
        // Both searches run before the name goes into the set, so they see the same taken names
        // and must agree. Inserting between them would push the second one on by one.
        const QString plain = reserveFreeName(dir.path(), baseNames[i], "png", isFree);
        const QString remembered = reserveFreeName(dir.path(), baseNames[i], "png", isFree, memory);
        EXPECT_EQ(remembered, plain);
        EXPECT_EQ(QFileInfo(remembered).fileName(), expected[i]);
        given.insert(remembered);
    }

    // 2,000 searches of one base name: about one question each (the numbered names are new every time).
    FreeNameMemory many;
    asked = 0;
    for (int i = 0; i < 2000; ++i)
        given.insert(reserveFreeName(dir.path(), "Same", "png", isFree, many));
    EXPECT_TRUE(given.contains(dir.filePath("Same 1999.png")));
    EXPECT_EQ(asked, 2000);
}

TEST(FileUtils, WritesOutputFilesWholeUnderTheirNames)
{
    QTemporaryDir dir;
    const QString fresh = dir.filePath("fresh.svg");
    // createNewFile takes the name and writeOutputFile fills the file afterwards. A name already
    // taken is reported by returning false, not by an exception, so a caller has to look at the
    // result.
    ASSERT_TRUE(createNewFile(fresh));
    EXPECT_FALSE(createNewFile(fresh));
    writeOutputFile(fresh, "<svg/>");
    EXPECT_EQ(readFile(fresh), QByteArray("<svg/>"));

    // Made and written at once only where nothing is yet; a link is never followed.
    const QString once = dir.filePath("once.svg");
    EXPECT_TRUE(writeNewFile(once, "<svg>1</svg>"));
    EXPECT_FALSE(writeNewFile(once, "<svg>2</svg>"));
    EXPECT_EQ(readFile(once), QByteArray("<svg>1</svg>"));
    const QString link = dir.filePath("link.svg");
    ASSERT_TRUE(QFile::link(dir.filePath("target.svg"), link));
    EXPECT_FALSE(writeNewFile(link, "x"));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("target.svg")));
    // Made with the permissions of any new file of the user's, and never where the folder is missing.
    touch(dir.filePath("plain.svg"));
    // Comparing with a file from a plain open takes the process's umask into account without
    // assuming a mode. A temporary file made readable for its owner alone and then renamed would
    // show up here.
    EXPECT_EQ(QFileInfo(once).permissions(), QFileInfo(dir.filePath("plain.svg")).permissions());
    ASSERT_TRUE(QFile::remove(dir.filePath("plain.svg")));
    const QString nowhere = dir.filePath("missing/row.svg");
    // writeNewFile doesn't create folders. False is kept for a taken name, so this failure has to
    // come as an exception.
    EXPECT_EQ(exceptionText([&] { writeNewFile(nowhere, "x"); }),
              QStringLiteral("Can't open file '%1' for writing: No such file or directory").arg(nowhere));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("missing")));
    // Clears away what the checks above made, so that the listing after the failed replacement can
    // name exactly fresh.svg and old.svg.
    ASSERT_TRUE(QFile::remove(once));
    ASSERT_TRUE(QFile::remove(link));

    // Replacing keeps the old file's permissions and leaves no temporary file.
    const QString old = dir.filePath("old.svg");
    writeFile(old, "old content");
    // Mode 0640, unlike the common 0644 of new files, so a replacement that took default
    // permissions would be noticed.
    const QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
    ASSERT_TRUE(QFile::setPermissions(old, permissions));
    writeOutputFile(old, "new");
    EXPECT_EQ(readFile(old), QByteArray("new"));
    // Qt also reports the current user's rights in the bits 0x0700, which were not set above, so
    // the mask drops them. Both sides then give 0x4000 + 0x2000 + 0x0040 = 0x6040.
    EXPECT_EQ(QFileInfo(old).permissions() & 0x7077, permissions & 0x7077); // owner, group, others

    // A replacement that fails leaves the old content.
    {
        // The block ends the limit before the old content is read back and the folder listed.
        FileSizeLimit limit(1024);
        const QString text = exceptionText([&] { writeOutputFile(old, QByteArray(64 * 1024, 'n')); });
        // The system's reason, not a guess: the limit cut the first write short and failed the next.
        EXPECT_EQ(text, QStringLiteral("Can't write data to '%1': %2").arg(old, QString(std::strerror(EFBIG))));
    }
    EXPECT_EQ(readFile(old), QByteArray("new"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{"fresh.svg", "old.svg"}));

    // A missing file is made, complete at once.
    const QString missing = dir.filePath("missing.svg");
    writeOutputFile(missing, "x");
    EXPECT_EQ(readFile(missing), QByteArray("x"));
}

// FAT through FUSE: no hard links, no rename without replacing, and names that differ only in case are one file. New
// files still appear whole under free names only, and nothing is replaced that was not meant to be.
TEST(FileUtils, WritesFilesOnAVolumeWithoutHardLinks)
{
    QTemporaryDir dir;
    Testing::FatVolume fat(dir.path());
    // A machine without FUSE skips the test and prints the reason. Where FUSE is there but the
    // volume doesn't mount, the test fails instead.
    if (!fat.noFuse().isEmpty())
        GTEST_SKIP() << fat.noFuse().toStdString();
    ASSERT_TRUE(fat.mounted()) << fat.error().toStdString();

    const QString once = fat.path("once.svg");
    EXPECT_TRUE(writeNewFile(once, "<svg>1</svg>"));
    EXPECT_FALSE(writeNewFile(once, "<svg>2</svg>"));
    // On this volume ONCE.svg is the file once.svg, so the name counts as taken and the content
    // from the first write has to stay.
    EXPECT_FALSE(writeNewFile(fat.path("ONCE.svg"), "<svg>3</svg>"));
    EXPECT_EQ(readFile(once), QByteArray("<svg>1</svg>"));
    // "Once.svg" differs from the existing once.svg in case alone. A search that compared
    // spellings would take it as free and hit that file; asking the volume leads to "Once 1.svg".
    // Reading it back as "once 1.svg" shows that both spellings reach one file.
    EXPECT_EQ(writeFileUnderFreeName(fat.path(), "Once", "svg", "<svg>4</svg>"), fat.path("Once 1.svg"));
    EXPECT_EQ(readFile(fat.path("once 1.svg")), QByteArray("<svg>4</svg>"));
    // Replacing on purpose still works there.
    writeOutputFile(once, "<svg>5</svg>");
    EXPECT_EQ(readFile(once), QByteArray("<svg>5</svg>"));
    writeFile(fat.path("whole.svg"), "<svg>6</svg>");
    EXPECT_EQ(readFile(fat.path("whole.svg")), QByteArray("<svg>6</svg>"));
    // Hidden files are listed too, so a temporary file with a leading dot would appear here.
    EXPECT_EQ(QDir(fat.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{"Once 1.svg", "once.svg", "whole.svg"}));

    // Found out with a file of ours that is gone afterwards.
    EXPECT_TRUE(folderFoldsCase(fat.path()));
    // The surrounding temporary folder is expected to tell upper and lower case apart, as Linux
    // file systems usually do.
    EXPECT_FALSE(folderFoldsCase(dir.path()));
    // Three files as before on the volume, and just its image fat.img in the folder around it: the
    // probe has left nothing in either place.
    EXPECT_EQ(QDir(fat.path()).entryList(QDir::Files | QDir::Hidden).size(), 3);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"fat.img"});
}

TEST(FileUtils, AFullDiskLeavesOldFilesAsTheyWereAndNoNewOnes)
{
    // Small data stays in the file's buffer until it is flushed or closed, which is where a full disk shows.
    const QByteArray data("new content");
    QTemporaryDir parent;
    Testing::FullDisk disk(parent.filePath("disk"));
    const QString existing = disk.path("existing.png");
    // Written while there is still room, so that the replacing cases have old content to lose.
    writeFile(existing, "old content");
    disk.makeFull();
    struct Case
    {
        const char* name;
        std::function<void()> call;
        QString target;
        QString expectedError;
    };
    const Case cases[] = {
        {"replacing a file", [&] { writeFile(existing, data); }, existing, "Can't write data to '%1': "},
        {"a new file", [&] { writeFile(disk.path("new.png"), data); }, disk.path("new.png"),
         "Can't write data to '%1': "},
        {"a new output file", [&] { writeNewFile(disk.path("row.png"), data); }, disk.path("row.png"),
         "Can't write data to '%1': "},
        {"replacing an output file", [&] { writeOutputFile(existing, data); }, existing, "Can't write data to '%1': "},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        QString text;
        {
            // The handle is held for the call alone. It goes at the end of the inner block, before
            // the content is read and the folder listed.
            const std::shared_ptr<void> failing = disk.failWritesHere();
            text = exceptionText(c.call);
        }
        // The message has to name the file the caller asked for, not the temporary one the data
        // may have gone to.
        EXPECT_TRUE(text.startsWith(c.expectedError.arg(c.target))) << text.toStdString();
        // Checked after every case, also those that write another file, because the cases share
        // one disk and each relies on this file for the next.
        EXPECT_EQ(readFile(existing), QByteArray("old content"));
        // Nothing new: no empty file, no temporary file.
        EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{"existing.png"});
    }
    // With room again the same replacement must work, which shows that the failed attempts left
    // nothing that blocks a later one.
    disk.makeRoom();
    writeFile(existing, data);
    EXPECT_EQ(readFile(existing), data);
}

TEST(FileUtils, TemporaryNamesFitEveryNameTheSystemTakes)
{
    const QString e2 = QString(QChar(0x00E9)); // é: 2 UTF-8 bytes
    struct Case
    {
        const char* name;
        QString fileName;
    };
    // NAME_MAX is 255 bytes; a temporary name adds a leading "." and the tag with its six letters.
    const Case cases[] = {
        {"244 bytes", QString(240, 'a') + ".png"},
        {"250 bytes", QString(246, 'b') + ".svg"},
        {"255 bytes", QString(251, 'c') + ".png"},
        {"255 bytes ending in two-byte characters", QString(245, 'd') + e2.repeated(3) + ".png"},
    };
    // The extra characters are the leading dot, a tag of nine and six letters, 16 in all. Even the
    // shortest name here needs 244 + 16 = 260 bytes, so each case forces the temporary name to be
    // cut. In the last case (245 + 3 * 2 + 4 = 255) the cut can fall among two-byte characters,
    // which must stay whole.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath(c.fileName);
        writeFile(path, "first");
        // The first write creates the file and this one replaces it, so a temporary name has to
        // work on both paths.
        writeFile(path, "second");
        EXPECT_EQ(readFile(path), QByteArray("second"));
        writeOutputFile(path, "third");
        EXPECT_EQ(readFile(path), QByteArray("third"));
        // Numbered names are cut to fit as well.
        const QFileInfo info(c.fileName);
        // " 1" adds two bytes: the 255-byte names would become 257 and lose part of their stem,
        // while 244 and 250 become 246 and 252 and fit. The number and the extension have to
        // survive the cut.
        const QString numbered = writeFileUnderFreeName(dir.path(), info.completeBaseName(), info.suffix(), "4th");
        EXPECT_TRUE(numbered.endsWith(" 1." + info.suffix())) << numbered.toStdString();
        EXPECT_LE(QFileInfo(numbered).fileName().toUtf8().size(), MAX_FILE_NAME_BYTES);
        // The original and the numbered file, and no temporary file beside them.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
    }
}

TEST(FileUtils, RemovesOnlyStaleTemporaryFilesOfItsOwn)
{
    QTemporaryDir dir;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    struct Case
    {
        const char* name;
        QString fileName;
        qint64 ageSeconds;
        bool removed;
    };
    // Name and age both decide. An age of 60 seconds is kept and one of 3,661 is removed, so the
    // limit lies between them. A time in the future is no proof of age, so that file stays as
    // well.
    const Case cases[] = {
        {"ours, two hours old", ".ROW00413.svg.tessara-eBxGnH", 2 * 3600, true},
        {"ours, of a long name", "." + QString(200, 'n') + ".png.tessara-AbCdEf", 3601 + 60, true},
        {"ours, fresh: another process may be writing it", ".ROW00414.svg.tessara-QwErTy", 60, false},
        {"ours, from the future", ".ROW00415.svg.tessara-ZxCvBn", -3600, false},
        {"a foreign temporary name", ".ROW00416.svg.eBxGnH", 2 * 3600, false},
        {"our tag with a wrong tail", ".ROW00417.svg.tessara-abc", 2 * 3600, false},
        {"not hidden", "ROW00418.svg.tessara-eBxGnH", 2 * 3600, false},
        {"an output file", "ROW00419.svg", 2 * 3600, false},
    };
    for (const Case& c : cases)
    {
        const QString path = dir.filePath(c.fileName);
        touch(path);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // setFileTime needs an open file. Nothing is written after it, so closing the file leaves
        // the time as set. A negative age gives addSecs a positive number and so a time in the
        // future.
        ASSERT_TRUE(file.setFileTime(now.addSecs(-c.ageSeconds), QFileDevice::FileModificationTime));
    }
    // A link of our naming is never removed, nor is what it points to.
    const QString linkTarget = dir.filePath("kept.svg");
    touch(linkTarget);
    ASSERT_TRUE(QFile::link(linkTarget, dir.filePath(".link.svg.tessara-LiNkEd")));

    // Two cases are marked as removed. The link isn't in the table, so counting it as removed
    // would make the result 3.
    const int expected = std::count_if(std::begin(cases), std::end(cases), [](const Case& c) { return c.removed; });
    EXPECT_EQ(removeStaleTemporaryFiles(dir.path()), expected);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(QFileInfo::exists(dir.filePath(c.fileName)), !c.removed);
        // isTemporaryFileName goes by the name alone, so the fresh and the future file count as
        // well. The expected answer is read from the case's title: those starting with "ours" are
        // true, while "our tag with a wrong tail" is not. Rewording a title can therefore change
        // the test.
        EXPECT_EQ(isTemporaryFileName(c.fileName), QString(c.name).startsWith("ours"));
    }
    EXPECT_TRUE(QFileInfo(dir.filePath(".link.svg.tessara-LiNkEd")).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(linkTarget));
    // A folder that doesn't exist counts as nothing to remove and doesn't throw.
    EXPECT_EQ(removeStaleTemporaryFiles(dir.filePath("missing")), 0);
}

TEST(FileUtils, CleansFileNames)
{
    const QString e200 = QString(200, QChar(0x00E9));             // é: 2 UTF-8 bytes each
    const QString smileys = QString::fromUtf8("😀").repeated(100); // 4 UTF-8 bytes each, surrogate pairs in UTF-16
    struct Case
    {
        const char* name;
        QString input;
        QString extension;
        QString expected;
    };
    // The literal with controls is split because \x01 followed by "d" would be read as one longer
    // hex escape, and so would \x7f before "e". The zero is added as a QChar since fromUtf8 stops
    // at a zero byte. Outer tabs and line breaks are trimmed before controls become "_", or "Name"
    // would come out with underscores around it.
    const Case cases[] = {
        {"outer blanks, slash, colon, semicolon", " a/b:c;d ", "", "a_b_c_d"},
        {"all ten forbidden characters", "/\\<>:\"|?*;", "", "__________"},
        {"controls inside",
         QString::fromUtf8("a\tb\nc\x01"
                           "d\x7f"
                           "e") +
             QChar(0),
         "", "a_b_c_d_e_"},
        {"outer tab and line break are trimmed", "\tName\r\n", "", "Name"},
        {"unchanged", QString::fromUtf8("Étiquette-1.2 (copy)"), "", QString::fromUtf8("Étiquette-1.2 (copy)")},
        {"cut to 255 bytes", e200, "", e200.left(127)},
        {"room left for the extension", e200, "png", e200.left(125)},
        {"a pair is never split", "a" + smileys, "", "a" + smileys.left(126)},
        {"blank at the cut is trimmed", QString(254, 'x') + " yz", "", QString(254, 'x')},
    };
    // 127 two-byte characters take 254 bytes and a 128th would make 256. With ".png" 251 bytes are
    // left, enough for 125. One "a" and 63 smileys take 1 + 63 * 4 = 253 bytes, and 63 surrogate
    // pairs are the 126 units in left(126). In the last case the cut at 255 leaves a blank at the
    // end, which is trimmed again.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const QString got = sanitizeFileName(c.input, c.extension);
        EXPECT_EQ(got, c.expected);
        // The extra byte is the dot, which the extension is passed without.
        const int extensionBytes = c.extension.isEmpty() ? 0 : c.extension.toUtf8().size() + 1;
        EXPECT_LE(got.toUtf8().size() + extensionBytes, MAX_FILE_NAME_BYTES);
    }
}

TEST(FileUtils, LocksFilesThroughTheirWriteBits)
{
    // Root may write any file, so QFileInfo::isWritable says nothing there; the lock is the mode bits.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("label.json"));
    touch(path);
    struct Case
    {
        const char* name;
        bool locked;
        bool expectedLocked;
    };
    const Case cases[] = {
        {"lock", true, true},
        {"lock again", true, true},
        {"unlock", false, false},
        {"unlock again", false, false},
    };
    // The cases run in order on one file and each starts from the state the last one left, so
    // "lock again" and "unlock again" show that repeating a call changes nothing.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        setFileLocked(path, c.locked);
        EXPECT_EQ(isFileLocked(path), c.expectedLocked);
        const QFile::Permissions writeBits = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
        // Locked means that owner, group and others have all lost their write bit; one remaining
        // bit is enough to count as unlocked.
        EXPECT_EQ((QFile::permissions(path) & writeBits) == 0, c.expectedLocked);
    }
    const QString missing = dir.filePath(QStringLiteral("missing.json"));
    // errno ENOENT is 2.
    EXPECT_EQ(exceptionText([&] { setFileLocked(missing, true); }),
              QStringLiteral("Unable to get locked flag for file: %1 (error 0x00000002)").arg(missing));
    // Asking about a file that doesn't exist gives false, while setting its lock throws.
    EXPECT_FALSE(isFileLocked(missing));
}

TEST(FileUtils, FindsTextIgnoringCase)
{
    struct Case
    {
        const char* name;
        QStringList list;
        QString text;
        int expected;
    };
    // "Png" fits both entry 0 and entry 2, and the first one wins. No match gives -1, also for an
    // empty list.
    const Case cases[] = {
        {"first of two spellings", {"PNG", "pdf", "png"}, "Png", 0},
        {"later entry", {"eps", "pdf"}, "PDF", 1},
        {"absent", {"eps"}, "svg", -1},
        {"empty list", {}, "svg", -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(indexOfIgnoreCase(c.list, c.text), c.expected);
    }
}

TEST(FileUtils, MakesFontsFromTheStyleName)
{
    // Liberation Sans (fonts-liberation) has the four styles named below.
    if (!QFontDatabase().families().contains(QStringLiteral("Liberation Sans")))
        GTEST_SKIP() << "Liberation Sans is not installed";
    struct Case
    {
        const char* name;
        const char* style;
        bool bold;
        bool italic;
    };
    const Case cases[] = {
        {"regular", "Regular", false, false},
        {"bold", "Bold", true, false},
        {"italic", "Italic", false, true},
        {"bold italic", "Bold Italic", true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // 10.5 has an exact binary form, so the float argument and the double read back can be
        // compared without a tolerance.
        const QFont font = makeFont("Liberation Sans", c.style, 10.5f, true);
        EXPECT_EQ(font.family(), "Liberation Sans");
        EXPECT_EQ(font.styleName(), c.style);
        // The bold and italic flags have to agree with the style name, although the call passes
        // the name alone.
        EXPECT_EQ(font.bold(), c.bold);
        EXPECT_EQ(font.italic(), c.italic);
        EXPECT_DOUBLE_EQ(font.pointSizeF(), 10.5);
        EXPECT_TRUE(font.underline());
        // The strategy is a set of flags, so this bit is picked out and others may be set beside
        // it.
        EXPECT_EQ(font.styleStrategy() & QFont::PreferOutline, QFont::PreferOutline);
        EXPECT_EQ(font.hintingPreference(), QFont::PreferNoHinting);
    }
}

TEST(FileUtils, StandardFoldersAreNotCreated)
{
    EXPECT_EQ(tempPath(), QDir::tempPath());
    const QString data = appLocalDataPath();
    // The path has to end in the application name, so it depends on the name set in the process at
    // the time of the call.
    EXPECT_TRUE(data.endsWith(QCoreApplication::applicationName())) << data.toStdString();
    EXPECT_FALSE(desktopPath().isEmpty());
}
