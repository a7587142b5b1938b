// The command-line export when things go wrong around it: a full disk, names that collide or are long, a stop
// signal in the middle of a batch, text variables that run away. Run through the built program as a user would.
#include "ProgramRun.h"
#include "barcodeslib/GeneratorsFactory.h"
#include "common/FileUtils.h"
#include "model/GeneratorBridge.h"
#include "model/Main.h"
#include "model/SavedBarcode.h"
#include "model/elements/StringProperty.h"
#include "model/elements/TextBlocks.h"
#include "tests/support/FullDisk.h"
#include "tests/support/Readers.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <gtest/gtest.h>
#include <iterator>
#include <sched.h>

namespace
{

// A log line as the console shows it with the default pattern: "[<time>] [<level>] <text>".
QString logLine(const char* level, const QString& text)
{
    return QStringLiteral("[%1] %2\n").arg(QLatin1String(level), text);
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

// Every entry of the folder, hidden ones too, sorted.
QStringList allEntries(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// A data file with a "data" header and one row per text, each cell quoted so that outer blanks stay.
QString writeRows(const ProgramScratch& scratch, const QString& name, const QStringList& rows)
{
    QByteArray csv = "data\n";
    for (const QString& row : rows)
        csv += "\"" + row.toUtf8() + "\"\n";
    const QString path = scratch.path(name);
    writeBytes(path, csv);
    return path;
}

// A PNG is complete when it ends with its IEND chunk (ISO/IEC 15948 5.6: length 0, type, CRC AE 42 60 82).
bool isCompletePng(const QByteArray& bytes)
{
    return bytes.startsWith("\x89PNG") && bytes.endsWith(QByteArray::fromHex("0000000049454e44ae426082"));
}

} // namespace

TEST(CommandLineSafety, AFullDiskKeepsOldFilesAndLeavesNoNewOnes)
{
    QStringList thirtyRows;
    for (int i = 1; i <= 30; ++i)
        thirtyRows.append(QStringLiteral("ROW%1").arg(i, 2, 10, QLatin1Char('0')));
    QStringList thirtyFiles;
    for (int i = 1; i <= 30; ++i)
        thirtyFiles.append(QStringLiteral("row%1.png").arg(i, 2, 10, QLatin1Char('0')));
    struct Case
    {
        const char* name;
        QStringList arguments; // "<disk>" stands for the full folder, "<rows>" for the 30-row data file
        QStringList existing;  // files in the folder before the run
        QString error;         // a line the run logs
    };
    const Case cases[] = {
        {"one barcode over an existing PNG",
         {"--symbology=qr-code", "--data=Hello", "--output=<disk>/existing.png"},
         {"existing.png"},
         "[error] Can't write data to '<disk>/existing.png': "},
        {"one PDF of a data file over an existing one",
         {"--symbology=ean-13", "--source=" + testData("app/products.csv"), "--mode=single",
          "--output=<disk>/existing.pdf"},
         {"existing.pdf"},
         "[error] Can't write data to '<disk>/existing.pdf': "},
        {"30 rows into new files",
         {"--symbology=code-128", "--source=<rows>", "--mode=counter", "--counter-from=1", "--output=<disk>/row.png"},
         {},
         logLine("error", "30 of 30 barcodes could not be exported")},
        {"30 rows over existing files",
         {"--symbology=code-128", "--source=<rows>", "--mode=counter", "--counter-from=1", "--output=<disk>/row.png"},
         thirtyFiles,
         logLine("error", "30 of 30 barcodes could not be exported")},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ProgramScratch scratch;
        // The library is filled on a disk with room first, so that only the export meets the full one.
        ASSERT_EQ(scratch.run({"--parse", testData("app/missing.png")}).crashed, false);
        const QString rows = writeRows(scratch, "rows.csv", thirtyRows);
        Testing::FullDisk disk(scratch.path("disk"));
        for (const QString& name : c.existing)
            writeBytes(disk.path(name), "old " + name.toUtf8());
        disk.makeFull();
        QStringList arguments;
        for (const QString& argument : c.arguments)
            arguments.append(QString(argument).replace("<disk>", disk.path()).replace("<rows>", rows));

        const ProgramResult result = scratch.runCommand(disk.command(programPath(), arguments), scratch.environment());
        EXPECT_FALSE(result.crashed);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_TRUE(result.out.contains(QString(c.error).replace("<disk>", disk.path()))) << result.out.toStdString();
        if (arguments.contains("--mode=counter"))
        {
            EXPECT_EQ(result.out.count(" - FAILED: Can't write data to '"), 30) << result.out.toStdString();
        }
        // The old files as they were, nothing new: no empty file, no temporary file.
        EXPECT_EQ(allEntries(disk.path()), c.existing);
        for (const QString& name : c.existing)
            EXPECT_EQ(fileBytes(disk.path(name)), "old " + name.toUtf8()) << name.toStdString();
    }
}

TEST(CommandLineSafety, RowsNamedAlikeKeepEveryFile)
{
    struct Case
    {
        const char* name;
        QStringList rows;
        QStringList existing; // files in the folder before the run, holding "old"
        // Each file and the text zbarimg decodes from it; files from before the run that no row takes stay "old".
        QList<QPair<QString, QString>> files;
    };
    const Case cases[] = {
        {"characters a file name cannot hold",
         {"A/B", "A_B", "A:B", "A?B"},
         {},
         {{"A_B 1.png", "A_B"}, {"A_B 2.png", "A:B"}, {"A_B 3.png", "A?B"}, {"A_B.png", "A/B"}}},
        {"blanks around the data",
         {" AB1", "AB1", "AB1 "},
         {},
         {{"AB1 1.png", "AB1"}, {"AB1 2.png", "AB1 "}, {"AB1.png", " AB1"}}},
        // A row of a blank only is named by its row number, here 2, like the row holding "2".
        {"a row named by its number", {"2", " "}, {}, {{"2 1.png", " "}, {"2.png", "2"}}},
        // A numbered name that another row has as its own is left to that row.
        {"a numbered name that is another row's own",
         {"A/B", "A?B", "A_B 1"},
         {},
         {{"A_B 1.png", "A_B 1"}, {"A_B 2.png", "A?B"}, {"A_B.png", "A/B"}}},
        // Files from before the run are replaced: running a batch again gives the same files.
        {"files from before the run are replaced",
         {"A/B", "A?B"},
         {"A_B.png", "A_B 1.png", "A_B 2.png"},
         {{"A_B 1.png", "A?B"}, {"A_B 2.png", "old"}, {"A_B.png", "A/B"}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ProgramScratch scratch;
        const QString out = scratch.path("out");
        for (const QString& name : c.existing)
            writeBytes(QDir(out).filePath(name), "old");
        const ProgramResult result =
            scratch.run({"--symbology=code-128", "--source=" + writeRows(scratch, "rows.csv", c.rows),
                         "--output=" + out + "/.png"});
        EXPECT_EQ(result.exitCode, 0) << result.out.toStdString();
        QStringList expectedNames;
        for (const auto& file : c.files)
            expectedNames.append(file.first);
        EXPECT_EQ(allEntries(out), expectedNames);
        for (const auto& file : c.files)
        {
            const QString path = QDir(out).filePath(file.first);
            if (file.second == "old")
            {
                EXPECT_EQ(fileBytes(path), QByteArray("old")) << file.first.toStdString();
            }
            else
            {
                EXPECT_EQ(Testing::zbarDecode(QImage(path)), QStringList{file.second}) << file.first.toStdString();
            }
        }
    }
}

TEST(CommandLineSafety, NamesOfUpTo255BytesAreWrittenAgainAndAgain)
{
    const QString e2 = QString(QChar(0x00E9)); // é: 2 UTF-8 bytes
    // Each name with ".png" is 244 to 255 bytes long, the most a file name may have.
    const QStringList names = {QString(240, 'a'), QString(246, 'b'), QString(251, 'c'),
                               QString(245, 'd') + e2.repeated(3)};
    ProgramScratch scratch;
    QByteArray csv = "data,name\n";
    for (int i = 0; i < names.size(); ++i)
        csv += QStringLiteral("ROW%1,%2\n").arg(i).arg(names[i]).toUtf8();
    // The same long name twice: the second row takes a numbered name cut to fit.
    csv += "TWICE," + names[2].toUtf8() + "\n";
    writeBytes(scratch.path("rows.csv"), csv);
    const QString out = scratch.path("out");
    QStringList expected;
    for (const QString& name : names)
        expected.append(name + ".png");
    expected.append(QString(249, 'c') + " 1.png");
    expected.sort();

    // The second run replaces every file of the first through a temporary file next to it.
    for (const char* run : {"first run", "second run"})
    {
        SCOPED_TRACE(run);
        const ProgramResult result = scratch.run({"--symbology=code-128", "--source=" + scratch.path("rows.csv"),
                                                  "--output=" + out + "/.png", "--output-column=name"});
        EXPECT_EQ(result.exitCode, 0) << result.out.toStdString();
        EXPECT_FALSE(result.out.contains(" - FAILED"));
        EXPECT_EQ(allEntries(out), expected);
        for (const QString& name : expected)
            EXPECT_LE(name.toUtf8().size(), MAX_FILE_NAME_BYTES);
        EXPECT_EQ(Testing::zbarDecode(QImage(QDir(out).filePath(QString(249, 'c') + " 1.png"))), QStringList{"TWICE"});
    }
}

TEST(CommandLineSafety, SigtermAndSigintStopABatchBetweenRows)
{
    // Enough rows that the run is still busy when the signal comes: it is sent once the first row's file is there.
    constexpr int ROWS = 20000;
    QStringList rows;
    for (int i = 0; i < ROWS; ++i)
        rows.append(QStringLiteral("ROW%1").arg(i, 5, 10, QLatin1Char('0')));
    struct Case
    {
        const char* name;
        int signal;
        bool overwriting;
    };
    const Case cases[] = {
        {"SIGTERM while writing new files", SIGTERM, false},
        {"SIGINT while replacing files", SIGINT, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ProgramScratch scratch;
        const QString out = scratch.path("out");
        const QString source = writeRows(scratch, "rows.csv", rows);
        QDir().mkpath(out);
        if (c.overwriting)
        {
            for (int i = 1; i <= ROWS; ++i)
                writeBytes(QDir(out).filePath(QStringLiteral("r%1.png").arg(i, 5, 10, QLatin1Char('0'))), "old");
        }
        const QString first = QDir(out).filePath("r00001.png");

        QProcess process;
        process.setProcessEnvironment(scratch.environment());
        // A shell starts background jobs with SIGINT ignored, and the program rightly leaves it so: the child gets
        // the default action whatever the test runner was started with.
        const auto oldInterruptAction = std::signal(SIGINT, SIG_DFL);
        process.start(programPath(), {"--symbology=code-128", "--source=" + source, "--mode=counter",
                                      "--counter-from=1", "--output=" + out + "/r.png"});
        std::signal(SIGINT, oldInterruptAction);
        ASSERT_TRUE(process.waitForStarted());
        const bool firstWritten = QTest::qWaitFor([&] { return isCompletePng(fileBytes(first)); }, 60000);
        ::kill(static_cast<pid_t>(process.processId()), c.signal);
        ASSERT_TRUE(process.waitForFinished(60000));
        ASSERT_TRUE(firstWritten);
        const QString log = QString::fromUtf8(process.readAllStandardOutput());

        // The run ended by itself, with the summary and exit code 1.
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 1);
        const QRegularExpression summary(QStringLiteral("\\[error\\] Export cancelled by %1 after (\\d+) of %2 "
                                                        "barcodes\n")
                                             .arg(c.signal == SIGTERM ? "SIGTERM" : "SIGINT")
                                             .arg(ROWS));
        const QRegularExpressionMatch match = summary.match(log);
        ASSERT_TRUE(match.hasMatch()) << log.right(2000).toStdString();
        const int processed = match.captured(1).toInt();
        EXPECT_LT(processed, ROWS);
        EXPECT_EQ(log.count(" - EXPORTED TO: "), processed);

        // No temporary file; each file is either the old one or a complete new one, one per row processed.
        const QStringList entries = allEntries(out);
        EXPECT_TRUE(entries.filter(QRegularExpression("^\\.")).isEmpty()) << entries.join(' ').left(500).toStdString();
        int written = 0;
        for (const QString& name : entries)
        {
            const QByteArray bytes = fileBytes(QDir(out).filePath(name));
            if (isCompletePng(bytes))
            {
                ++written;
            }
            else
            {
                EXPECT_EQ(bytes, QByteArray("old")) << name.toStdString();
            }
        }
        EXPECT_EQ(written, processed);
        EXPECT_EQ(entries.size(), c.overwriting ? ROWS : processed);
    }
}

TEST(CommandLineSafety, ALaterRunRemovesOnlyStaleTemporaryFiles)
{
    ProgramScratch scratch;
    const QString out = scratch.path("out");
    struct Case
    {
        const char* name;
        QString file;
        qint64 ageSeconds;
        bool kept;
    };
    const Case cases[] = {
        {"ours, left by a killed run two hours ago", ".ROW00413.png.tessara-eBxGnH", 2 * 3600, false},
        {"ours, fresh: another run may be writing it", ".ROW00414.png.tessara-QwErTy", 60, true},
        {"someone else's", ".ROW00415.png.eBxGnH", 2 * 3600, true},
    };
    for (const Case& c : cases)
    {
        writeBytes(QDir(out).filePath(c.file), "partial");
        QFile file(QDir(out).filePath(c.file));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-c.ageSeconds),
                                     QFileDevice::FileModificationTime));
    }
    const ProgramResult result = scratch.run({"--symbology=ean-13", "--source=" + testData("app/products.csv"),
                                              "--mode=counter", "--output=" + out + "/n.png"});
    EXPECT_EQ(result.exitCode, 0) << result.out.toStdString();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(QFileInfo::exists(QDir(out).filePath(c.file)), c.kept);
    }
    EXPECT_TRUE(result.out.contains(
        logLine("info", QStringLiteral("Removed 1 temporary files left by an earlier run from '%1'").arg(out))));
}

TEST(CommandLineSafety, RunawayVariablesFailQuicklyInBoundedMemory)
{
    // Values that hold placeholders of further values. Eight variables a to h, each holding ten placeholders of the
    // next: 10^8 characters if nothing stopped it. And 273 bytes of command line: "{b}" 34 times, then four levels
    // of ten: 340,000 characters, a text whose label alone would take gigabytes to draw.
    struct Values
    {
        const char* name;
        QList<QPair<QString, QString>> values;
    };
    QList<QPair<QString, QString>> eightLevels;
    const QString names = QStringLiteral("abcdefgh");
    for (int i = 0; i < names.size(); ++i)
        eightLevels.append({QString(names[i]), i + 1 < names.size()
                                                   ? QStringLiteral("{%1}").arg(names[i + 1]).repeated(10)
                                                   : QStringLiteral("xxxxxxxxxx")});
    const Values valueSets[] = {
        {"eight levels of ten", eightLevels},
        {"34 placeholders, then four levels of ten",
         {{"a", QStringLiteral("{b}").repeated(34)},
          {"b", QStringLiteral("{c}").repeated(10)},
          {"c", QStringLiteral("{d}").repeated(10)},
          {"d", QStringLiteral("{e}").repeated(10)},
          {"e", QStringLiteral("xxxxxxxxxx")}}},
    };
    for (const Values& values : valueSets)
    {
        SCOPED_TRACE(values.name);
        QStringList varOptions;
        QByteArray header = "data";
        QByteArray row = "x";
        for (const auto& [name, value] : values.values)
        {
            varOptions.append(QStringLiteral("--var=%1=%2").arg(name, value));
            header += "," + name.toUtf8();
            row += "," + value.toUtf8();
        }
        ProgramScratch scratch;
        writeBytes(scratch.path("vars.csv"), header + "\n" + row + "\n");

        // Templates: a text block showing {a}, and a main text made of {a}.
        auto factory = std::make_shared<BarcodesLib::GeneratorsFactory>();
        Model::Main withBlock(QStringLiteral("code-128"));
        initFromGenerator(withBlock, factory);
        Model::Elements::TextBlocks::Text block;
        block.text = QStringLiteral("{a}");
        block.fontFamily = QStringLiteral("Liberation Sans");
        block.fontStyle = QStringLiteral("Regular");
        withBlock.get_texts(true)->appendLoaded(block);
        writeFile(scratch.path("block.json"), mapToJson(withBlock.save()));
        Model::Main withMainText(QStringLiteral("code-128"));
        initFromGenerator(withMainText, factory);
        static_cast<Model::Elements::StringProperty*>(withMainText.mainText())->set_text(QStringLiteral("{a}"), true);
        writeFile(scratch.path("main.json"), mapToJson(withMainText.save()));

        const QString message =
            "Text variables make the text longer than 16384 characters (a value may hold further placeholders)";
        struct Case
        {
            const char* name;
            QStringList arguments;
            QString line;
        };
        const Case cases[] = {
            {"a text block through --var",
             QStringList{"--symbology=" + scratch.path("block.json"), "--data=1", "--output=" + scratch.path("a.svg")} +
                 varOptions,
             logLine("error", message)},
            {"the main text through --var",
             QStringList{"--symbology=" + scratch.path("main.json"), "--output=" + scratch.path("a.svg")} + varOptions,
             logLine("error", message)},
            {"the main text through the columns of a data file",
             {"--symbology=" + scratch.path("main.json"), "--source=" + scratch.path("vars.csv"),
              "--output=" + scratch.path("out") + "/.svg"},
             logLine("info", " - FAILED: " + message)},
            {"a text block through the columns of a data file",
             {"--symbology=" + scratch.path("block.json"), "--source=" + scratch.path("vars.csv"),
              "--output=" + scratch.path("out") + "/.svg"},
             logLine("info", " - FAILED: " + message)},
        };
        // 1 GiB of address space is far below what the runaway text would take; small thread stacks and two malloc
        // arenas keep the program's own threads well inside it on machines with many processors.
        QProcessEnvironment environment = scratch.environment();
        environment.insert("MALLOC_ARENA_MAX", "2");
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.name);
            const ProgramResult result = scratch.runCommand(
                QStringList{"bash", "-c", "ulimit -s 2048 && ulimit -v 1048576 && exec \"$0\" \"$@\"", programPath()} +
                    c.arguments,
                environment);
            EXPECT_FALSE(result.crashed);
            EXPECT_EQ(result.exitCode, 1);
            EXPECT_TRUE(result.out.contains(c.line)) << result.out.right(2000).toStdString();
        }
        EXPECT_TRUE(allEntries(scratch.path("out")).isEmpty());
        EXPECT_FALSE(QFileInfo::exists(scratch.path("a.svg")));
    }
}

namespace
{

// True when the format's own checker finds every file whole: xmllint for SVG, pngcheck for PNG. Files are checked
// a few hundred at a time.
bool allWhole(const QString& folder, const QStringList& names, const QString& checker, QString& report)
{
    const QStringList checkerArguments = checker == "xmllint" ? QStringList{"--noout", "--nonet"} : QStringList{"-q"};
    for (int first = 0; first < names.size(); first += 200)
    {
        QStringList arguments = checkerArguments;
        for (const QString& name : names.mid(first, 200))
            arguments.append(QDir(folder).filePath(name));
        QProcess process;
        process.start(checker, arguments);
        if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        {
            report = QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError()).left(1000);
            return false;
        }
    }
    return true;
}

// The files of a batch folder under their final names: every entry but the hidden temporary files of a run.
QStringList finalNames(const QString& folder)
{
    QStringList names;
    for (const QString& name : allEntries(folder))
    {
        if (!isTemporaryFileName(name))
            names.append(name);
    }
    return names;
}

// The program started on one processor of those the test may use, as on a small or busy machine (its start and its
// rows take longer), with SIGINT and SIGHUP at their default actions as from a terminal, also where the tests were
// started as a background job or through nohup.
class OneProcessorRun : public QProcess
{
protected:
    void setupChildProcess() override
    {
        // Runs in the child between fork and exec: system calls only.
        ::signal(SIGINT, SIG_DFL);
        ::signal(SIGHUP, SIG_DFL);
        cpu_set_t allowed;
        CPU_ZERO(&allowed);
        if (::sched_getaffinity(0, sizeof allowed, &allowed) != 0)
            return;
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        {
            if (!CPU_ISSET(cpu, &allowed))
                continue;
            cpu_set_t one;
            CPU_ZERO(&one);
            CPU_SET(cpu, &one);
            ::sched_setaffinity(0, sizeof one, &one);
            return;
        }
    }
};

} // namespace

TEST(CommandLineSafety, AStopRequestAtAnyMomentEndsABatchByItself)
{
    // SIGINT, SIGTERM and SIGHUP sent at moments spread over the first 1.5 s of a batch, none before the program's main
    // function: while the program starts, reads the data file or makes the file names, during its rows, or after them.
    // Whatever the moment, the run ends by itself and says so: exit code 1 (0 only when it had ended before the
    // signal), no file cut short, none left under a temporary name, one file for each row the log reports written.
    constexpr int ROWS = 20000;
    constexpr int MOMENTS = 15;
    constexpr int FIRST_MS = 50;
    constexpr int LAST_MS = 1500;
    QStringList rows;
    for (int i = 0; i < ROWS; ++i)
        rows.append(QString::number(400000000000LL + 7LL * i));
    struct Signal
    {
        int number;
        const char* name;
    };
    const Signal signalsSent[] = {{SIGINT, "SIGINT"}, {SIGTERM, "SIGTERM"}, {SIGHUP, "SIGHUP"}};
    ProgramScratch scratch;
    // The library is filled first, so that every run starts alike.
    ASSERT_EQ(scratch.run({"--parse", testData("app/missing.png")}).crashed, false);
    const QString source = writeRows(scratch, "rows.csv", rows);
    for (int i = 0; i < MOMENTS; ++i)
    {
        const int moment = FIRST_MS + i * (LAST_MS - FIRST_MS) / (MOMENTS - 1);
        const Signal& sent = signalsSent[i % std::size(signalsSent)];
        SCOPED_TRACE(QStringLiteral("%1 after %2 ms").arg(QLatin1String(sent.name)).arg(moment).toStdString());
        const QString out = scratch.path(QStringLiteral("out%1").arg(i));
        QDir().mkpath(out);

        OneProcessorRun process;
        process.setProcessEnvironment(scratch.environment());
        process.setProcessChannelMode(QProcess::MergedChannels);
        QElapsedTimer clock;
        clock.start();
        process.start(programPath(), {"--symbology=ean-13", "--source=" + source, "--output=" + out + "/.png"});
        ASSERT_TRUE(process.waitForStarted());
        // Until its main function runs, the dynamic loader's work, nothing can catch the signal.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return catchesSignal(process.processId(), sent.number) || process.state() != QProcess::Running; },
            60000));
        // Waiting reads the log as it comes, so that the program never waits for its output pipe.
        const bool endedFirst = process.waitForFinished(int(std::max<qint64>(1, moment - clock.elapsed())));
        if (!endedFirst)
            ::kill(static_cast<pid_t>(process.processId()), sent.number);
        ASSERT_TRUE(process.waitForFinished(120000));
        const QString log = QString::fromUtf8(process.readAll());

        ASSERT_EQ(process.exitStatus(), QProcess::NormalExit) << "ended by the signal";
        const int exitCode = process.exitCode();
        EXPECT_TRUE(exitCode == 1 || exitCode == 0) << exitCode;
        if (exitCode == 1)
        {
            EXPECT_TRUE(log.contains(QStringLiteral("[warning] %1 received").arg(QLatin1String(sent.name))))
                << log.right(2000).toStdString();
        }
        else
        {
            EXPECT_TRUE(log.contains(logLine("info", "Export finished"))) << log.right(2000).toStdString();
        }
        const QStringList entries = allEntries(out);
        EXPECT_EQ(finalNames(out), entries);
        EXPECT_EQ(entries.size(), log.count(" - EXPORTED TO: "));
        QString report;
        EXPECT_TRUE(allWhole(out, entries, "pngcheck", report)) << report.toStdString();
    }
}

TEST(CommandLineSafety, AKilledBatchLeavesOnlyWholeFilesUnderTheirNames)
{
    // A batch of many rows, stopped once its first files are there: by SIGKILL (nothing can be finished), by SIGHUP
    // (the terminal was closed: the rows in hand are finished, the summary logged), or killed by the file-size limit
    // in the middle of a file (SIGXFSZ). Every file under its final name must pass its format's checker.
    constexpr int ROWS = 20000;
    QStringList manyRows;
    for (int i = 0; i < ROWS; ++i)
        manyRows.append(QStringLiteral("ROW%1-ABCDEFGHIJKLMNOPQRSTUVWXYZ").arg(i, 5, 10, QLatin1Char('0')));
    // 40 small rows and one whose SVG is far larger than the limit of 64 KiB.
    QStringList limitRows;
    for (int i = 0; i < 41; ++i)
        limitRows.append(i == 20 ? QString(1500, 'A') : QStringLiteral("ROW%1").arg(i));
    struct Case
    {
        const char* name;
        int signal;     // sent once files exist; 0: none, the limit ends the run
        QString suffix; // svg or png
        QString checker;
        bool limitTo64KiB;
    };
    const Case cases[] = {
        {"SIGKILL, PNG files", SIGKILL, "png", "pngcheck", false},
        {"SIGKILL, SVG files", SIGKILL, "svg", "xmllint", false},
        {"SIGHUP, SVG files", SIGHUP, "svg", "xmllint", false},
        {"a file-size limit, SVG files", 0, "svg", "xmllint", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ProgramScratch scratch;
        // The library is filled first, so that the limit meets the batch only.
        ASSERT_EQ(scratch.run({"--parse", testData("app/missing.png")}).crashed, false);
        const QString out = scratch.path("out");
        QDir().mkpath(out);
        const QString source = writeRows(scratch, "rows.csv", c.limitTo64KiB ? limitRows : manyRows);
        const QStringList arguments{"--symbology=" + QString(c.limitTo64KiB ? "qr-code" : "code-128"),
                                    "--source=" + source, "--mode=counter", "--counter-from=1",
                                    "--output=" + out + "/r." + c.suffix};

        QProcess process;
        process.setProcessEnvironment(scratch.environment());
        if (c.limitTo64KiB)
            process.start("bash", QStringList{"-c", "ulimit -f 64 && exec \"$0\" \"$@\"", programPath()} + arguments);
        else
            process.start(programPath(), arguments);
        ASSERT_TRUE(process.waitForStarted());
        if (c.signal != 0)
        {
            const bool filesThere = QTest::qWaitFor([&] { return finalNames(out).size() >= 3; }, 60000);
            ::kill(static_cast<pid_t>(process.processId()), c.signal);
            ASSERT_TRUE(filesThere);
        }
        ASSERT_TRUE(process.waitForFinished(120000));
        const QString log = QString::fromUtf8(process.readAllStandardOutput());
        if (c.signal == SIGHUP)
        {
            EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(process.exitCode(), 1);
            const QRegularExpression summary(
                QStringLiteral("\\[error\\] Export cancelled by SIGHUP after (\\d+) of %1 barcodes\n").arg(ROWS));
            const QRegularExpressionMatch match = summary.match(log);
            EXPECT_TRUE(match.hasMatch()) << log.right(2000).toStdString();
            EXPECT_EQ(finalNames(out).size(), match.captured(1).toInt());
        }
        else
        {
            EXPECT_EQ(process.exitStatus(), QProcess::CrashExit);
        }

        const QStringList names = finalNames(out);
        EXPECT_FALSE(names.isEmpty());
        for (const QString& name : names)
            EXPECT_GT(QFileInfo(QDir(out).filePath(name)).size(), 0) << name.toStdString();
        QString report;
        EXPECT_TRUE(allWhole(out, names, c.checker, report)) << report.toStdString();
        if (c.limitTo64KiB)
        {
            // The row past the limit has no file; the rows before it have theirs.
            EXPECT_FALSE(names.contains("r21.svg"));
            EXPECT_TRUE(names.contains("r01.svg"));
        }
    }
}

TEST(CommandLineSafety, SigtermBeforeTheSheetPdfSaysNoPdfWasWritten)
{
    constexpr int ROWS = 20000;
    QStringList rows;
    for (int i = 0; i < ROWS; ++i)
        rows.append(QStringLiteral("ROW%1").arg(i, 5, 10, QLatin1Char('0')));
    ProgramScratch scratch;
    const QString out = scratch.path("out");
    QDir().mkpath(out);
    QProcess process;
    process.setProcessEnvironment(scratch.environment());
    process.start(programPath(), {"--symbology=code-128", "--source=" + writeRows(scratch, "rows.csv", rows),
                                  "--mode=single", "--output=" + out + "/sheets.pdf"});
    ASSERT_TRUE(process.waitForStarted());
    // The rows' lines reach the log a few hundred at a time while the rows are prepared.
    QByteArray log;
    const bool preparing = QTest::qWaitFor(
        [&] {
            log += process.readAllStandardOutput();
            return log.contains(" - GENERATED");
        },
        60000);
    ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
    ASSERT_TRUE(process.waitForFinished(120000));
    ASSERT_TRUE(preparing);
    log += process.readAllStandardOutput();
    const QString text = QString::fromUtf8(log);

    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 1);
    const QRegularExpression summary(
        QStringLiteral("\\[error\\] Export cancelled by SIGTERM: no PDF was written \\((\\d+) of %1 barcodes had been "
                       "prepared\\)\n")
            .arg(ROWS));
    const QRegularExpressionMatch match = summary.match(text);
    ASSERT_TRUE(match.hasMatch()) << text.right(2000).toStdString();
    EXPECT_EQ(text.count(" - GENERATED"), match.captured(1).toInt());
    EXPECT_TRUE(allEntries(out).isEmpty());
}

TEST(CommandLineSafety, AWriteCutShortLogsTheSystemsReason)
{
    // The disk fills up (or the file-size limit is reached) part way through the file: the log gives the system's
    // reason, and no file is left.
    struct Case
    {
        const char* name;
        QStringList arguments;
        QString file;
    };
    const Case cases[] = {
        {"one barcode", {"--symbology=qr-code", "--data=" + QString(300, 'A')}, "big.svg"},
        {"the sheet PDF of a data file",
         {"--symbology=ean-13", "--source=" + testData("app/products.csv"), "--mode=single"},
         "sheets.pdf"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ProgramScratch scratch;
        ASSERT_EQ(scratch.run({"--parse", testData("app/missing.png")}).crashed, false);
        Testing::FullDisk disk(scratch.path("disk"));
        // Room for 8 KiB: the file is larger.
        disk.makeFull(8192);
        const QString output = disk.path(c.file);
        const ProgramResult result = scratch.runCommand(
            disk.command(programPath(), c.arguments + QStringList{"--output=" + output}), scratch.environment());
        const QString reason = QString::fromLocal8Bit(std::strerror(disk.mounted() ? ENOSPC : EFBIG));
        EXPECT_FALSE(result.crashed);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_TRUE(
            result.out.contains(logLine("error", QStringLiteral("Can't write data to '%1': %2").arg(output, reason))))
            << result.out.right(2000).toStdString();
        EXPECT_TRUE(allEntries(disk.path()).isEmpty());
    }
}
