/*
 * Shows the crash notice for a dump in a temporary folder, then checks the path of the log copy,
 * the copy's contents and the text on standard error. The table varies whether a log and an
 * earlier copy exist. Each row gets a new folder, so no file carries over.
 */
#include "app/CrashReport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{

// A failed open ends only this helper: the failure is recorded and the calling test runs on. The
// file is closed on return, so the bytes are there for the next reader.
void writeText(const QString& path, const QByteArray& text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

QByteArray readText(const QString& path)
{
    QFile file(path);
    // The marker tells an absent file from an empty one, so a row can expect that no copy was
    // made.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

} // namespace

TEST(CrashReport, CopiesTheLogBesideTheDumpAndNamesBothFiles)
{
    struct Case
    {
        const char* name;
        bool logExists;
        bool copyExists;
        QByteArray expectedCopy;
    };
    const Case cases[] = {
        {"log copied", true, false, "log of the crashed run\n"},
        {"an existing copy is not replaced", true, true, "older copy\n"},
        {"no log: no copy, the notice still names it", false, false, "(missing)"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString dump = dir.filePath("abc.dmp");
        writeText(dump, "dump");
        if (c.logExists)
            writeText(dir.filePath("tessara_log.txt"), "log of the crashed run\n");
        if (c.copyExists)
            writeText(dir.filePath("abc_log.txt"), "older copy\n");

        ::testing::internal::CaptureStderr();
        showCrashNotice(dump, CRASH_REPORT_PRODUCT, CRASH_REPORT_LOG_NAME, "help@example.com");
        const std::string notice = ::testing::internal::GetCapturedStderr();

        EXPECT_EQ(crashLogCopyPath(dump), dir.filePath("abc_log.txt"));
        EXPECT_EQ(readText(dir.filePath("abc_log.txt")), c.expectedCopy);
        // Without a display the error box prints its caption and text to standard error.
        const QString expected = QStringLiteral("Fatal Error: Something went wrong and Tessara has crashed.\n\n"
                                                "Please open the folder:\n\n%1\n\nThen send the following files to "
                                                "help@example.com:\n\nabc.dmp\nabc_log.txt\n\nSorry about that.\n")
                                     .arg(QDir::toNativeSeparators(dir.path()));
        // The whole text is compared, so any other output during the capture fails the row.
        EXPECT_EQ(notice, expected.toStdString());
    }
}
