// The batch loops: result lines, error counts, progress calls, cancel, free names and the single-PDF checks.
#include "batch/BatchLoops.h"

#include "batch/FileNaming.h"
#include "common/Exception.h"
#include "common/FileUtils.h"
#include "model/DataRecord.h"
#include "model/Main.h"
#include "rendering/Export.h"
#include "tests/batch/BatchRunFixtures.h"
#include "tests/batch/BatchTestSupport.h"
#include "tests/support/FatVolume.h"
#include "tests/support/FullDisk.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <csignal>
#include <cstdio>
#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

namespace Batch
{
namespace
{

// "%dir" in an expected line stands for the run's output folder.
QStringList expand(const QStringList& lines, const QString& dir)
{
    // Each line is copied before the replacement because QString::replace changes its object in
    // place, so the caller's expected lines keep their marker and one case table can serve a new
    // folder in every run.
    QStringList out;
    for (const QString& line : lines)
        out.append(QString(line).replace(QLatin1String("%dir"), dir));
    return out;
}

// Runs the call and turns its outcome into one string, so a test compares success and failure the
// same way. Only Exception is caught; another exception type passes through and fails the test.
// The fallback text "no exception" is compared literally by the tests that expect success, so it
// must not change alone.
QString exceptionMessage(const std::function<void()>& call)
{
    try
    {
        call();
    }
    catch (const Exception& e)
    {
        return e.message();
    }
    return QStringLiteral("no exception");
}

// Each case exports into its own fresh folder with overwriting off and checks the complete list of
// reported lines. A line added to, dropped from or reworded in the row loop therefore shows up
// here.
TEST(BatchLoops, SeparateFilesResultLinesAndErrorCount)
{
    struct Case
    {
        const char* name;
        const char* symbology;
        QStringList data;
        QStringList expected;
        // Rows with a problem, not problem lines: a row that reports an ERROR and then a FAILED
        // adds one, and a row that was fixed and exported still adds one.
        int errorCount;
    };
    // A QR Code holds at most 7089 digits, so 8000 of them fit no version of the symbol and the
    // row has to go through the fixing step, which this symbology does not offer.
    const QString longQr(8000, QLatin1Char('1'));
    // Messages of the generator bridge; fixed EAN-13 check digit per ISO/IEC 15420 (400638133393 -> 1).
    const Case cases[] = {
        {"clean run",
         "ean-13",
         {"400638133393"},
         {"Processing barcode '400638133393'...", " - EXPORTED TO: %dir/0.png", ""},
         0},
        {"a row that cannot be applied fails and counts",
         "gs1-128",
         {"xyz", "(01)09506000134352"},
         {"Processing barcode 'xyz'...", " - FAILED: Unable to parse this barcode, skipping", "",
          "Processing barcode '(01)09506000134352'...", " - EXPORTED TO: %dir/1.png", ""},
         1},
        {"a row fixed by its symbology",
         "ean-13",
         {"4006381333932"},
         {"Processing barcode '4006381333932'...", " - ERROR: Invalid check digit", " - FIXED TO: \"4006381333931\"",
          " - EXPORTED TO: %dir/0.png", ""},
         1},
        {"a row that needs fixing in a symbology without fixing",
         "qr-code",
         {longQr},
         {QStringLiteral("Processing barcode '%1'...").arg(longQr), " - ERROR: Too much data",
          " - FAILED: Can't fix this barcode", ""},
         1},
        {"a problem and a failure in one row count once",
         "qr-code",
         {longQr, "ok"},
         {QStringLiteral("Processing barcode '%1'...").arg(longQr), " - ERROR: Too much data",
          " - FAILED: Can't fix this barcode", "", "Processing barcode 'ok'...", " - EXPORTED TO: %dir/1.png", ""},
         1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const auto grid = dataGrid(c.data);
        // Fills the grid's file name column, which the export reads, so it has to run before the
        // export. The path has an empty stem, so the counter is the whole name: 0.png for the
        // first row, 1.png for the second. Numbers follow the row, not the successes: after a
        // failed first row the second is still 1.png.
        makeFileNamesFromCounter(grid, dir.filePath(".png"), 0, false);
        ProgressLog log;
        LogCapture errors;
        exportToSeparateFiles(templateOf(c.symbology), grid, false, batchFactory(), log.callback());
        EXPECT_EQ(log.lines, expand(c.expected, dir.path()));
        EXPECT_EQ(log.errorCount, c.errorCount);
        // These runs have at most two rows, far too few lines to trigger a report on the way, so
        // all lines arrive in one closing call with progress 1.0.
        EXPECT_EQ(log.calls, 1);
        EXPECT_EQ(log.progress, QList<double>{1.0});
        EXPECT_EQ(log.statuses, QStringList{"Almost there..."});
    }
}

// A failed row must reach the application log as well as the progress lines. The log entry names
// the barcode's data, since it is read without the "Processing barcode" line that precedes the
// failure in the progress output.
TEST(BatchLoops, FailedRowsAreLogged)
{
    QTemporaryDir dir;
    const auto grid = dataGrid({"xyz"});
    makeFileNamesFromCounter(grid, dir.filePath(".svg"), 0, false);
    ProgressLog log;
    // The capture has to exist before the export starts, otherwise the entry written during the
    // run would be missed.
    LogCapture capture;
    exportToSeparateFiles(templateOf("gs1-128"), grid, false, batchFactory(), log.callback());
    EXPECT_NE(capture.text().find("error Error processing barcode 'xyz': Unable to parse this barcode, skipping"),
              std::string::npos)
        << capture.text();
}

TEST(BatchLoops, ProgressAndCancel)
{
    struct Case
    {
        const char* name;
        // The callback call, counted from 1, at which the run is cancelled; 0 lets it go to its
        // end.
        int cancelAt;
        int expectedCalls;
        int expectedFiles;
        int firstCallLines;
    };
    // Three lines per exported row: the callback first runs after row 167 (501 lines pending, more than 500).
    const Case cases[] = {
        {"cancelled at the first call: nothing after that row", 1, 1, 167, 501},
        {"never cancelled: every 167 rows, then the rest", 0, 4, 600, 501},
    };
    // 600 rows of three lines each make 1800 lines. Reports come after rows 167, 334 and 501, and
    // the remaining 99 rows go into a closing one, which gives the four calls of the second case.
    QStringList data;
    for (int i = 0; i < 600; ++i)
        data.append(QStringLiteral("row %1").arg(i));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const auto grid = dataGrid(data);
        makeFileNamesFromCounter(grid, dir.filePath(".svg"), 0, false);
        ProgressLog log;
        log.cancelAt = c.cancelAt;
        exportToSeparateFiles(templateOf("qr-code"), grid, false, batchFactory(), log.callback());
        EXPECT_EQ(log.calls, c.expectedCalls);
        // The cancelled run must leave exactly the 167 files whose lines were already reported: no
        // row after the report may have been written, and none before it may be missing.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), c.expectedFiles);
        // Progress is the zero-based index of the row just done over the row count, so row 167
        // reports 166 / 600. The double literal keeps the division from being an integer one,
        // which would give 0.
        EXPECT_EQ(log.progress.first(), 166.0 / 600);
        EXPECT_EQ(log.statuses.first(), "Exporting barcodes...");
        // After a cancel no further lines are delivered, so the 501 of the first call are all
        // there are. Otherwise the four calls together must deliver each row's three lines, 1800
        // in total.
        EXPECT_EQ(log.lines.size(), c.cancelAt ? c.firstCallLines : 1800);
        if (!c.cancelAt)
        {
            EXPECT_EQ(log.statuses.last(), "Almost there...");
        }
    }
}

// The SVG of a QR Code document holding `data`, as exported on its own.
QByteArray svgOf(const QString& data)
{
    // A new model is loaded for each call, so no state of an earlier row can leak into the
    // reference picture. The tests compare it byte for byte with the files, which needs the export
    // to give equal bytes for equal data.
    const auto model = loadSavedBarcode(templateOf("qr-code"), batchFactory());
    // EXPECT is used because an ASSERT macro returns without a value and cannot stand in a
    // function that returns one.
    EXPECT_TRUE(model->applyData(DataRecord(data)));
    return Rendering::exportBarcode(*model, batchFactory(), "svg");
}

TEST(BatchLoops, NamesAlikeGetFreeNamesEvenWhenOverwriting)
{
    struct Case
    {
        const char* name;
        bool overwrite;
        QStringList exported;
        QStringList files;
    };
    // A row never replaces a file written earlier in the same run, overwriting or not.
    const Case cases[] = {
        {"free name for the second",
         false,
         {" - EXPORTED TO: %dir/same.svg", " - EXPORTED TO: %dir/same 1.svg"},
         {"same 1.svg", "same.svg"}},
        {"overwriting, the second also takes the free name",
         true,
         {" - EXPORTED TO: %dir/same.svg", " - EXPORTED TO: %dir/same 1.svg"},
         {"same 1.svg", "same.svg"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        auto grid = std::make_shared<BatchSourceGrid>();
        // The first row of the table supplies the column names, which is how the column "file" can
        // be named below; the other two rows become the barcodes.
        grid->initFromRows(table({{"data", "file"}, {"first", "same"}, {"second", "same"}}), true);
        makeFileNamesFromColumn(grid, dir.filePath(".svg"), "file", false);
        ProgressLog log;
        exportToSeparateFiles(templateOf("qr-code"), grid, c.overwrite, batchFactory(), log.callback());
        // Only the export lines are compared: they show which name each row received and in which
        // order, independent of the other lines of the rows.
        QStringList exported;
        for (const QString& line : log.lines)
            if (line.startsWith(QLatin1String(" - EXPORTED")))
                exported.append(line);
        EXPECT_EQ(exported, expand(c.exported, dir.path()));
        // The listing is sorted by name, and the space in "same 1.svg" sorts before the dot in
        // "same.svg", so the numbered file is expected first.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files, QDir::Name), c.files);
        // The plain name keeps the first row's picture, the numbered one holds the second's.
        QFile kept(dir.filePath("same.svg"));
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), svgOf("first"));
        QFile second(dir.filePath("same 1.svg"));
        ASSERT_TRUE(second.open(QIODevice::ReadOnly));
        EXPECT_EQ(second.readAll(), svgOf("second"));
    }
}

// Checks that numbering follows the row order although files may be written by several tasks. A
// name given out in order of completion instead of row order would put another row's picture into
// the files checked here.
TEST(BatchLoops, ManyRowsAlikeKeepTheRowOrder)
{
    // 300 rows over two progress reports, named after three files in turn: every later row gets the next free name
    // after the earlier rows of its name, whether they share a writer task, a report or neither.
    constexpr int ROWS = 300;
    const QStringList names{"a", "b", "c"};
    GridRows rows{{"data", "file"}};
    // Row i gets name i % 3, so the rows of one name are 3 apart: a has rows 0, 3, 6, b has 1, 4,
    // 7 and c has 2, 5, 8. The row behind a numbered file can then be calculated from its number.
    for (int i = 0; i < ROWS; ++i)
        rows.push_back({QStringLiteral("row %1").arg(i), names[i % 3]});
    for (const bool overwrite : {true, false})
    {
        SCOPED_TRACE(overwrite ? "overwrite" : "free names");
        QTemporaryDir dir;
        auto grid = std::make_shared<BatchSourceGrid>();
        grid->initFromRows(rows, true);
        makeFileNamesFromColumn(grid, dir.filePath(".svg"), "file", false);
        ProgressLog log;
        exportToSeparateFiles(templateOf("qr-code"), grid, overwrite, batchFactory(), log.callback());
        // Each row that replaced another row's file would make this count smaller than the number
        // of rows.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), ROWS);
        // Every row keeps its own file, overwriting or not: "b 7.svg" holds the eighth row named b.
        const auto expectFile = [&](const QString& file, int row) {
            // An ASSERT that fails inside the lambda leaves just the lambda, so the remaining
            // files are still checked.
            QFile written(dir.filePath(file));
            ASSERT_TRUE(written.open(QIODevice::ReadOnly)) << file.toStdString();
            EXPECT_EQ(written.readAll(), svgOf(QStringLiteral("row %1").arg(row))) << file.toStdString();
        };
        // The first row of a name takes it plain, so number n belongs to the row n places later in
        // that name's series: "b 7.svg" is row 3 * 7 + 1 = 22, and "c 99.svg" is row 299, the last
        // of the run.
        expectFile("a.svg", 0);
        expectFile("b 7.svg", 3 * 7 + 1);
        expectFile("c 99.svg", 3 * 99 + 2);
    }
}

// FAT through FUSE (as USB sticks and memory cards are mounted) has no hard links, cannot rename without replacing,
// and takes names that differ only in case for one file; an ordinary folder keeps such names apart.
TEST(BatchLoops, EveryRowGetsAFileOfItsOwnOnAVolumeWithoutHardLinks)
{
    struct Case
    {
        const char* name;
        bool onFat;
        bool overwrite;
        QStringList before; // files there before the run, holding "old"
        QStringList names;  // the file name of each row
        // One name per row, in row order. The content check below relies on this: entry i has to
        // hold the picture of row i.
        QStringList exported;
        // The complete folder content after the run, sorted by name, with files from before
        // included.
        QStringList files;
    };
    // On the FAT volume "ABC" and "abc" are one file, so the second row moves on to "abc 1.svg"
    // and keeps its own spelling. The last case runs the same two names in an ordinary folder,
    // where both stay as they are; it shows that the loop must ask the file system and cannot
    // simply compare names without case.
    const Case cases[] = {
        {"new files, free names",
         true,
         false,
         {},
         {"one", "two", "three"},
         {"one.svg", "two.svg", "three.svg"},
         {"one.svg", "three.svg", "two.svg"}},
        {"names that differ in case, free names",
         true,
         false,
         {},
         {"ABC", "abc"},
         {"ABC.svg", "abc 1.svg"},
         {"ABC.svg", "abc 1.svg"}},
        {"names that differ in case, overwriting",
         true,
         true,
         {},
         {"ABC", "abc"},
         {"ABC.svg", "abc 1.svg"},
         {"ABC.svg", "abc 1.svg"}},
        {"a file from before in another case, free names",
         true,
         false,
         {"ONE.svg"},
         {"one"},
         {"one 1.svg"},
         {"ONE.svg", "one 1.svg"}},
        {"a file from before, overwriting", true, true, {"one.svg"}, {"one"}, {"one.svg"}, {"one.svg"}},
        {"names that differ in case in an ordinary folder, overwriting",
         false,
         true,
         {},
         {"ABC", "abc"},
         {"ABC.svg", "abc.svg"},
         {"ABC.svg", "abc.svg"}},
    };
    // Declared before the volume that is mounted below it: objects are destroyed in reverse order,
    // so the folder outlives the volume object.
    QTemporaryDir parent;
    Testing::FatVolume fat(parent.path());
    // A machine without FUSE cannot run this test and skips it. Where FUSE is there, a mount that
    // fails is a real failure and is reported with the volume's error.
    if (!fat.noFuse().isEmpty())
        GTEST_SKIP() << fat.noFuse().toStdString();
    ASSERT_TRUE(fat.mounted()) << fat.error().toStdString();
    int number = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        QTemporaryDir ordinary;
        // All FAT cases share one mounted volume, so each gets a numbered folder of its own; files
        // left by one case would change the free names of the next. The number goes up only for
        // FAT cases, as the other branch does not evaluate it.
        const QString dir = c.onFat ? fat.path(QStringLiteral("case%1").arg(++number)) : ordinary.path();
        ASSERT_TRUE(QDir().mkpath(dir));
        for (const QString& name : c.before)
        {
            // The file object lives for one pass of the loop, so the content is flushed and the
            // file closed before the export looks at the folder.
            QFile old(QDir(dir).filePath(name));
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("old");
        }
        GridRows rows{{"data", "file"}};
        for (int i = 0; i < c.names.size(); ++i)
            rows.push_back({QStringLiteral("row %1").arg(i), c.names[i]});
        auto grid = std::make_shared<BatchSourceGrid>();
        grid->initFromRows(rows, true);
        makeFileNamesFromColumn(grid, QDir(dir).filePath(".svg"), "file", false);
        ProgressLog log;
        exportToSeparateFiles(templateOf("qr-code"), grid, c.overwrite, batchFactory(), log.callback());
        EXPECT_EQ(log.errorCount, 0) << log.lines.join('\n').toStdString();
        QStringList exported;
        for (const QString& name : c.exported)
            exported.append(" - EXPORTED TO: " + QDir(dir).filePath(name));
        // The lines must come in row order with the final names, the ones the files really have on
        // disk, not the names that were asked for.
        EXPECT_EQ(log.lines.filter(" - EXPORTED TO: "), exported) << log.lines.join('\n').toStdString();
        // Each row's picture in its own file, no temporary file left; a file from before that was not to be
        // replaced keeps its content.
        EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden, QDir::Name), c.files);
        for (int i = 0; i < c.exported.size(); ++i)
        {
            QFile file(QDir(dir).filePath(c.exported[i]));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << c.exported[i].toStdString();
            EXPECT_EQ(file.readAll(), svgOf(QStringLiteral("row %1").arg(i))) << c.exported[i].toStdString();
        }
        for (const QString& name : c.before)
        {
            // A file that a row was meant to replace now holds that row's picture and was checked
            // above. The comparison respects case: "ONE.svg" is not the exported "one 1.svg", so
            // it is checked for its old content.
            if (c.exported.contains(name))
                continue;
            QFile old(QDir(dir).filePath(name));
            ASSERT_TRUE(old.open(QIODevice::ReadOnly));
            EXPECT_EQ(old.readAll(), QByteArray("old"));
        }
    }
}

// Three rows fail for three different reasons after their data was accepted. Each failure stays
// with its row: the run goes on, throws nothing and reports all three.
TEST(BatchLoops, RowFailuresOfTheExportStep)
{
    QTemporaryDir dir;
    // An ordinary file stands where row b needs a folder. Creating "blocked/inner" then fails for
    // every user, while a folder without write permission would not stop a privileged one.
    QFile blocker(dir.filePath("blocked"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    auto grid = std::make_shared<BatchSourceGrid>();
    grid->initFromRows(table({{"data"}, {"a"}, {"b"}, {"c"}}), true);
    // The column is filled directly instead of through the naming functions, because the rows need
    // an empty name, a path through a file and a format without support. The values go to the rows
    // in order: a, b, c.
    grid->addColumn(BatchSourceGrid::FILE_NAME_COLUMN,
                    {"", dir.filePath("blocked/inner/b.png"), dir.filePath("out.bmp")});
    ProgressLog log;
    exportToSeparateFiles(templateOf("qr-code"), grid, false, batchFactory(), log.callback());
    const QStringList expected{
        "Processing barcode 'a'...",
        " - FAILED: Output file name is not defined",
        "",
        "Processing barcode 'b'...",
        QStringLiteral(" - FAILED: Unable to create directory: '%1'").arg(dir.filePath("blocked/inner")),
        "",
        "Processing barcode 'c'...",
        " - FAILED: BMP format is not supported",
        ""};
    EXPECT_EQ(log.lines, expected);
    EXPECT_EQ(log.errorCount, 3);
}

// Conditions that stop the whole run are thrown as an Exception, in contrast to a row's failure,
// which becomes a line and a count.
TEST(BatchLoops, WholeRunFailures)
{
    QTemporaryDir dir;
    const QVariantMap qr = templateOf("qr-code");
    // Only the width is set, and 6000 mm is above the 5080 mm limit. The 210 mm in the expected
    // message is the height this test leaves unset.
    const QVariantMap hugeSheet = templateOf("qr-code", {{"batch-settings", QVariantMap{{"sheet-width", 6000}}}});
    // Two kinds of empty grid: this one has not even a column, the next has a column but no rows.
    // Both must give the same message as a null grid.
    const auto empty = std::make_shared<BatchSourceGrid>();
    const auto noRows = std::make_shared<BatchSourceGrid>();
    noRows->setColumns({"data"});
    const QString pdf = dir.filePath("out.pdf");
    struct Case
    {
        const char* name;
        std::function<void(const ProgressCallback&)> run;
        QString expected;
    };
    const QString noData = QStringLiteral("No barcode data provided, cannot continue with the generation");
    // The lambdas refer to the locals above by reference, which is fine as they run within this
    // function. Each receives the callback as an argument so that every case can have a log of its
    // own.
    const Case cases[] = {
        {"no grid", [&](auto p) { exportToSeparateFiles(qr, nullptr, false, batchFactory(), p); }, noData},
        {"no columns", [&](auto p) { exportToSeparateFiles(qr, empty, false, batchFactory(), p); }, noData},
        {"no rows", [&](auto p) { exportToSingleFile(qr, noRows, pdf, false, batchFactory(), p); }, noData},
        {"not a PDF",
         [&](auto p) { exportToSingleFile(qr, dataGrid({"a"}), dir.filePath("out.png"), false, batchFactory(), p); },
         QStringLiteral("Output path '%1' is not a PDF file").arg(dir.filePath("out.png"))},
        {"sheet larger than a PDF page, refused before any row",
         [&](auto p) { exportToSingleFile(hugeSheet, dataGrid({"a"}), pdf, false, batchFactory(), p); },
         "Sheet size 6000 x 210 mm is outside the PDF page limits (1.06 to 5080 mm per side)"},
        {"every row failed: no pages",
         [&](auto p) { exportToSingleFile(templateOf("gs1-128"), dataGrid({"xyz"}), pdf, false, batchFactory(), p); },
         "List of pages is empty"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ProgressLog log;
        EXPECT_EQ(exceptionMessage([&] { c.run(log.callback()); }), c.expected);
        // The sheet size must be checked before the rows, since a long batch would otherwise be
        // worked through for nothing. No callback call means that no row was reported.
        if (QString(c.name).startsWith("sheet"))
        {
            EXPECT_EQ(log.calls, 0);
        }
    }
    // Checked once after all cases, as none of them may leave a PDF behind, not even the one that
    // failed after its rows were processed.
    EXPECT_FALSE(QFile::exists(pdf));
}

TEST(BatchLoops, SheetsWhoseSlotsOverflowAreRefused)
{
    QTemporaryDir dir;
    // The slot size is measured from the template's own barcode, so the sheets below stay just
    // right if the rendering or the template's defaults change.
    const QSizeF slot =
        Rendering::barcodeSize(*loadSavedBarcode(templateOf("code-128"), batchFactory()), batchFactory());
    // Two columns and three rows of the template's size fit with half a slot to spare; a fourth row does not.
    const auto sheetWithRows = [&](int rows) {
        // With slot height h, three rows end at 10 + 3h + 2 * 5 = 3h + 20 on a sheet of 3.5h + 20,
        // which leaves 0.5h. Four rows would end at 4h + 25, which is 0.5h + 5 too far. Across,
        // two columns end at 2w + 15 on a sheet of 2w + 25.
        return templateOf("code-128", {{"batch-settings", QVariantMap{{"sheet-width", 10 + 2 * slot.width() + 5 + 10},
                                                                      {"sheet-height", 10 + 3.5 * slot.height() + 10},
                                                                      {"columns", 2},
                                                                      {"rows", rows},
                                                                      {"margin-left", 10},
                                                                      {"margin-top", 10},
                                                                      {"gap-h", 5},
                                                                      {"gap-v", 5}}}});
    };
    // One more than the six slots of a sheet with two columns and three rows, so the run has to
    // continue past a full sheet.
    const QStringList sevenRows = {"1", "2", "3", "4", "5", "6", "7"};
    struct Case
    {
        const char* name;
        QVariantMap barcode;
        QStringList data;
        QString refusal; // a part of the message; empty: the PDF is written
        bool beforeAnyRow;
        int warnings; // rows whose barcode is larger than its slot
    };
    const Case cases[] = {
        {"three rows fit", sheetWithRows(3), sevenRows, QString(), false, 0},
        {"four rows do not", sheetWithRows(4), sevenRows, "2 columns and 4 rows are set, 2 columns and 3 rows fit",
         true, 0},
        // Thirty characters make a Code 128 symbol wider than the template's: the slots keep the template's size, and
        // the row is placed with a warning.
        {"a row's larger barcode is placed all the same",
         sheetWithRows(3),
         {"1", QString(30, 'x')},
         QString(),
         false,
         1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case writes under its own name. With overwriting off, a PDF of an earlier case
        // would push the next one to a numbered name and break the check of the returned path.
        const QString pdf = dir.filePath(QStringLiteral("%1.pdf").arg(QLatin1String(c.name)));
        ProgressLog log;
        QString written;
        // The path is assigned inside the call, so it stays empty when the export throws, and the
        // message tells the two outcomes apart.
        const QString message = exceptionMessage([&] {
            written = exportToSingleFile(c.barcode, dataGrid(c.data), pdf, false, batchFactory(), log.callback());
        });
        if (c.refusal.isEmpty())
        {
            EXPECT_EQ(message, "no exception");
            EXPECT_EQ(written, QDir::toNativeSeparators(pdf));
            // Every row must be placed, the one with the warning too: a barcode larger than its
            // slot is neither dropped nor counted as a failure here.
            EXPECT_EQ(log.lines.filter(" - GENERATED").size(), c.data.size());
            EXPECT_EQ(log.lines.filter(" - WARNING: ").size(), c.warnings) << log.lines.join('\n').toStdString();
            continue;
        }
        EXPECT_TRUE(message.startsWith("Labels of ")) << message.toStdString();
        EXPECT_TRUE(message.contains(c.refusal)) << message.toStdString();
        EXPECT_FALSE(QFile::exists(pdf));
        if (c.beforeAnyRow)
        {
            EXPECT_EQ(log.calls, 0);
        }
    }
}

// Follows one PDF run through its reports: the rows, the prepared pages, a warning if the file
// exists, and the saving. The same two rows are used throughout, so only the file handling differs
// between the cases.
TEST(BatchLoops, SingleFileProgressAndExistingFiles)
{
    struct Case
    {
        const char* name;
        const char* fileName;
        bool existing;
        bool overwrite;
        // The callback call at which the run is cancelled, 0 for never. Call 1 reports the rows
        // and call 2 the prepared pages, so 2 cancels at the last report before anything is
        // written.
        int cancelAt;
        const char* expectedFile; // "" when nothing is written
        QStringList warnings;
    };
    const Case cases[] = {
        {"upper-case suffix accepted", "out.PDF", false, false, 0, "out.PDF", {}},
        {"existing file, free name",
         "out.pdf",
         true,
         false,
         0,
         "out 1.pdf",
         {"WARNING: File '%dir/out.pdf' exists, saving to '%dir/out 1.pdf'"}},
        {"existing file overwritten",
         "out.pdf",
         true,
         true,
         0,
         "out.pdf",
         {"WARNING: File '%dir/out.pdf' exists, overwriting"}},
        {"cancelled before the PDF", "out.pdf", false, false, 2, "", {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString output = dir.filePath(c.fileName);
        if (c.existing)
        {
            QFile file(output);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            // Not a PDF on purpose: the check of the file's first bytes at the end can then tell a
            // replaced file from one that was left alone.
            file.write("old");
        }
        ProgressLog log;
        log.cancelAt = c.cancelAt;
        const QString written = exportToSingleFile(templateOf("ean-13"), dataGrid({"400638133393", "12345"}), output,
                                                   c.overwrite, batchFactory(), log.callback());
        // The first character decides: an empty expected name stands for a cancelled run, which
        // returns an empty path.
        EXPECT_EQ(written, *c.expectedFile ? dir.filePath(c.expectedFile) : QString());
        const QStringList rows{"Processing barcode '400638133393'...",
                               " - GENERATED",
                               "",
                               "Processing barcode '12345'...",
                               " - ERROR: Not enough data",
                               " - FIXED TO: \"123450000000\"",
                               " - GENERATED",
                               "",
                               "Generating PDF, this may take a while..."};
        // The cancelled run still shows the "Generating PDF" line, because that line belongs to
        // the very call that cancels. The warning about an existing file would come later and is
        // left out.
        EXPECT_EQ(log.lines, expand(rows + (c.cancelAt ? QStringList() : c.warnings), dir.path()));
        EXPECT_EQ(log.errorCount, 1);
        if (c.cancelAt)
        {
            EXPECT_EQ(log.progress, (QList<double>{0.9, 0.91}));
            EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 0);
            continue;
        }
        // An existing file adds one report at 0.98, between the prepared pages at 0.91 and the
        // saving at 0.99.
        const QList<double> progress =
            c.existing ? QList<double>{0.9, 0.91, 0.98, 0.99} : QList<double>{0.9, 0.91, 0.99};
        EXPECT_EQ(log.progress, progress);
        EXPECT_EQ(log.statuses.mid(0, 2), (QStringList{"Almost there...", "Pages prepared, generating output..."}));
        EXPECT_EQ(log.statuses.last(), "Saving PDF...");
        QFile file(written);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_TRUE(file.readAll().startsWith("%PDF-1.3"));
    }
}

// Two sheet runs into one PDF without overwriting, the second saving while the first does (as when a run goes on
// after its wizard closed and another starts): each keeps its own PDF, the later one under the free name. The second
// run is made to save at the first one's last report before it returns, where the PDF is saved or about to be.
TEST(BatchLoops, TwoSheetRunsIntoOnePdfKeepBothPdfs)
{
    QTemporaryDir dir;
    const QString output = dir.filePath("sheets.pdf");
    ProgressLog first;
    ProgressLog second;
    QString secondPath;
    // The plain recording callback is kept, so the wrapper below can start the second run and then
    // still record the first run's report as usual.
    const ProgressCallback record = first.callback();
    const ProgressCallback firstCallback = [&](const QStringList& lines, double progress, int errors,
                                               const QString& status) {
        // The second run happens entirely inside this call, so the first one waits in the middle
        // of its last step until the second has saved. The test on the call count starts it just
        // once, even if the status were reported again.
        if (status == "Saving PDF..." && second.calls == 0)
            secondPath = exportToSingleFile(templateOf("ean-13"), dataGrid({"5901234123457"}), output, false,
                                            batchFactory(), second.callback());
        return record(lines, progress, errors, status);
    };
    const QString firstPath = exportToSingleFile(templateOf("ean-13"), dataGrid({"400638133393"}), output, false,
                                                 batchFactory(), firstCallback);
    // Without this check a changed status text would keep the second run from ever starting, and
    // the failures below would point to the wrong cause.
    ASSERT_GT(second.calls, 0);
    // Compared as sets, because either run may get the plain name, depending on whether the first
    // has taken its name when it reports.
    EXPECT_EQ(QSet<QString>({firstPath, secondPath}), QSet<QString>({output, dir.filePath("sheets 1.pdf")}));
    // Hidden files are listed too, so a temporary file left by either run fails the test.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{"sheets 1.pdf", "sheets.pdf"}));
    // The run that got the other name says so.
    const QStringList warnings = (first.lines + second.lines).filter("WARNING");
    EXPECT_EQ(
        warnings,
        QStringList{
            QStringLiteral("WARNING: File '%1' exists, saving to '%2'").arg(output, dir.filePath("sheets 1.pdf"))});
    for (const QString& path : {firstPath, secondPath})
        EXPECT_EQ(runTool("qpdf", {"--check", path}).exitCode, 0) << path.toStdString();
    QFile firstPdf(firstPath);
    QFile secondPdf(secondPath);
    ASSERT_TRUE(firstPdf.open(QIODevice::ReadOnly));
    ASSERT_TRUE(secondPdf.open(QIODevice::ReadOnly));
    // The runs hold different barcodes, so equal files would mean that one run's PDF had been
    // stored under both names.
    EXPECT_NE(firstPdf.readAll(), secondPdf.readAll());
}

// The stop check is separate from the progress callback: it is asked between rows and can end a
// run long before 500 lines are pending. Rows already taken up are finished, so each reported
// export has a complete file.
TEST(BatchLoops, AStopBetweenRowsFinishesTheRowsInHand)
{
    constexpr int ROWS = 40;
    QStringList data;
    for (int i = 0; i < ROWS; ++i)
        data.append(QStringLiteral("row %1").arg(i));
    struct Case
    {
        const char* name;
        bool overwrite;
        int stopAt; // the check answers true from this call on (1-based)
    };
    const Case cases[] = {
        {"before the first row", true, 1},
        {"after 12 rows, new files", true, 13},
        {"after 12 rows, free names", false, 13},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        auto grid = dataGrid(data);
        makeFileNamesFromCounter(grid, dir.filePath("r.svg"), 1, false);
        ProgressLog log;
        // Counts how often the loop asks. With a stop at 13, the first twelve answers are false
        // and let twelve rows through, and the thirteenth ends the run.
        int checks = 0;
        exportToSeparateFiles(templateOf("qr-code"), grid, c.overwrite, batchFactory(), log.callback(),
                              [&] { return ++checks >= c.stopAt; });
        // Asked once per row until it answers true, then never again.
        EXPECT_EQ(checks, c.stopAt);
        const int done = c.stopAt - 1;
        EXPECT_EQ(log.lines.filter(QRegularExpression("^ - EXPORTED TO: ")).size(), done);
        EXPECT_EQ(log.statuses.last(), "Cancelled");
        // One complete file per row done; nothing else, no temporary file.
        const QStringList files = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
        ASSERT_EQ(files.size(), done);
        for (int i = 0; i < done; ++i)
        {
            QFile file(dir.filePath(files[i]));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), svgOf(data[i])) << files[i].toStdString();
        }
    }

    // One PDF: a stop leaves nothing written.
    QTemporaryDir dir;
    ProgressLog log;
    // Overwriting is on and the check is true at once. The run returns normally with an empty
    // path, so a caller can tell a stop from a failure, which is thrown.
    const QString written =
        exportToSingleFile(templateOf("ean-13"), dataGrid({"400638133393", "5901234123457"}), dir.filePath("out.pdf"),
                           true, batchFactory(), log.callback(), [] { return true; });
    EXPECT_EQ(written, QString());
    EXPECT_EQ(log.statuses.last(), "Cancelled");
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST(BatchLoops, RowsWhoseWriteFailsLeaveNoFile)
{
    // Both ways of naming: free names (the file is created empty, then filled) and overwriting (new and old files).
    for (const bool overwrite : {false, true})
    {
        SCOPED_TRACE(overwrite ? "overwriting" : "free names");
        QTemporaryDir parent;
        Testing::FullDisk disk(parent.filePath("disk"));
        {
            QFile old(disk.path("r2.svg"));
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("old");
        }
        disk.makeFull();
        auto grid = dataGrid({"first", "second", "third"});
        makeFileNamesFromCounter(grid, disk.path("r.svg"), 1, false);
        ProgressLog log;
        {
            // The handle is held for the export alone; the inner block releases it before the
            // results are checked.
            const std::shared_ptr<void> failing = disk.failWritesHere();
            exportToSeparateFiles(templateOf("qr-code"), grid, overwrite, batchFactory(), log.callback());
        }
        EXPECT_EQ(log.lines.filter(QRegularExpression("^ - FAILED: Can't write data to ")).size(), 3)
            << log.lines.join('\n').toStdString();
        EXPECT_EQ(log.errorCount, 3);
        // Neither an empty placeholder, a cut file nor a hidden temporary one may remain, just the
        // file from before. Its content is checked next, as overwriting must not empty the old
        // file before the new one is complete.
        EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"r2.svg"});
        QFile old(disk.path("r2.svg"));
        ASSERT_TRUE(old.open(QIODevice::ReadOnly));
        EXPECT_EQ(old.readAll(), QByteArray("old"));
    }
}

// The child of ARunWhoseThreadsCannotStartStillEnds, run on its own (disabled otherwise): with no room left for a
// thread's stack, the loop's worker pools cannot start a single thread. SIGALRM ends a child that hangs.
TEST(BatchLoops, DISABLED_ThreadlessChild)
{
    alarm(30);
    // The parent test passes its temporary folder through the environment. Started without it, the
    // child fails at once instead of writing to some other place.
    const QString out = qEnvironmentVariable("TESSARA_THREADLESS_DIR");
    ASSERT_FALSE(out.isEmpty());
    constexpr int ROWS = 40;
    QStringList data;
    QList<QByteArray> expected;
    for (int i = 0; i < ROWS; ++i)
    {
        data.append(QStringLiteral("row %1").arg(i));
        // Rendered on this thread before the limit, which also loads what rendering loads once.
        expected.append(svgOf(data.last()));
    }
    const QVariantMap qr = templateOf("qr-code");

    // Every new thread asks for a 256 MiB stack; the address space is capped 64 MiB above what is mapped now.
    pthread_attr_t attr;
    // The new default applies to the whole process, to threads that are later created without a
    // stack size of their own, the probe below among them.
    ASSERT_EQ(pthread_attr_init(&attr), 0);
    ASSERT_EQ(pthread_attr_setstacksize(&attr, size_t(256) << 20), 0);
    ASSERT_EQ(pthread_setattr_default_np(&attr), 0);
    pthread_attr_destroy(&attr);
    QFile status(QStringLiteral("/proc/self/status"));
    ASSERT_TRUE(status.open(QIODevice::ReadOnly));
    const QRegularExpressionMatch vm = QRegularExpression("VmSize:\\s*(\\d+) kB").match(status.readAll());
    ASSERT_TRUE(vm.hasMatch());
    // VmSize is given in kB, hence the 1024. The 64 MiB left are enough for the run's own memory
    // but not for a 256 MiB stack. Measured after the reference pictures were rendered, so that
    // what they loaded is inside the cap.
    const rlim_t cap = vm.captured(1).toULongLong() * 1024 + (rlim_t(64) << 20);
    // The soft and the hard limit are both set.
    const rlimit limit{cap, cap};
    ASSERT_EQ(setrlimit(RLIMIT_AS, &limit), 0);
    // Tests the premise before the run: if a thread can still be started, the export would prove
    // nothing. The line printed then makes the parent skip the test instead of passing it.
    pthread_t probe;
    if (pthread_create(
            &probe, nullptr, [](void*) -> void* { return nullptr; }, nullptr) == 0)
    {
        pthread_join(probe, nullptr);
        std::puts("THREADS STILL START");
        return;
    }

    for (const bool overwrite : {true, false})
    {
        SCOPED_TRACE(overwrite ? "overwriting" : "free names");
        // A folder for each mode, so the files of the first run cannot push the second one to
        // numbered names.
        const QString dir = QDir(out).filePath(overwrite ? "overwrite" : "free");
        auto grid = dataGrid(data);
        makeFileNamesFromCounter(grid, QDir(dir).filePath("r.svg"), 1, false);
        ProgressLog log;
        exportToSeparateFiles(qr, grid, overwrite, batchFactory(), log.callback());
        EXPECT_EQ(log.lines.filter(QRegularExpression("^ - EXPORTED TO: ")).size(), ROWS)
            << log.lines.join('\n').toStdString();
        EXPECT_EQ(log.errorCount, 0);
        const QStringList files = QDir(dir).entryList(QDir::Files | QDir::Hidden);
        ASSERT_EQ(files.size(), ROWS);
        for (int i = 0; i < ROWS; ++i)
        {
            // The name column holds the full path of each row. The folder had none of these names
            // before, so the rows were written exactly where the column says.
            QFile file(grid->value(i, BatchSourceGrid::FILE_NAME_COLUMN));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), expected[i]) << i;
        }
    }
    // The parent looks for this line. An exit code of 0 alone would not do, as gtest can also
    // return it when the filter matches no test.
    std::puts("THREADLESS RUN DONE");
}

// The child needs a process of its own, because its address-space limit and thread defaults would
// stay in force for all tests run after it.
TEST(BatchLoops, ARunWhoseThreadsCannotStartStillEnds)
{
    QTemporaryDir dir;
    QProcess child;
    // The variable is added to a copy of the current environment, so the child keeps the settings
    // this process needs to run.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TESSARA_THREADLESS_DIR"), dir.path());
    child.setProcessEnvironment(env);
    // The gtest messages and the printed marker lines arrive in one stream, which the checks below
    // search and show when they fail.
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_also_run_disabled_tests", "--gtest_filter=BatchLoops.DISABLED_ThreadlessChild"});
    ASSERT_TRUE(child.waitForStarted());
    // The child's alarm ends it first; this only bounds a child that ignored it.
    if (!child.waitForFinished(120000))
    {
        child.kill();
        // The second wait collects the killed process, so the QProcess object is not destroyed
        // while its child is still running.
        child.waitForFinished();
        FAIL() << "the run did not end";
    }
    const QString output = QString::fromLocal8Bit(child.readAll());
    if (output.contains("THREADS STILL START"))
        GTEST_SKIP() << "this system starts threads beyond the address-space limit";
    // A child ended by its alarm counts as a crash exit, so a run that hangs fails here with the
    // output it had produced.
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << output.toStdString();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("THREADLESS RUN DONE")) << output.toStdString();
}

// The child of AFileSizeLimitLeavesNoCutFileUnderAName, run on its own (disabled otherwise): free names (the
// batch wizard's way) with a file-size limit of 64 KiB that ends the process (SIGXFSZ) in the middle of one row's
// file, as a full quota or a limit of the shell would.
TEST(BatchLoops, DISABLED_FileSizeLimitChild)
{
    alarm(60);
    const QString out = qEnvironmentVariable("TESSARA_LIMIT_DIR");
    ASSERT_FALSE(out.isEmpty());
    QStringList data;
    // Row 20 counted from 0 becomes r21.svg, as the names start at 1. Its 1500 characters make a
    // far larger symbol than the short rows, so its SVG is the one to pass 64 KiB, with rows
    // before and after it in the batch.
    for (int i = 0; i < 41; ++i)
        data.append(i == 20 ? QString(1500, 'A') : QStringLiteral("row %1").arg(i));
    auto grid = dataGrid(data);
    makeFileNamesFromCounter(grid, QDir(out).filePath("r.svg"), 1, false);
    ::signal(SIGXFSZ, SIG_DFL);
    const rlimit limit{64 * 1024, 64 * 1024};
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    ProgressLog log;
    exportToSeparateFiles(templateOf("qr-code"), grid, false, batchFactory(), log.callback());
    // Reached only if the run survived the limit. The child then ends normally, and the parent's
    // check for a crash exit fails.
    std::puts("THE LIMIT DID NOT END THE RUN");
}

TEST(BatchLoops, AFileSizeLimitLeavesNoCutFileUnderAName)
{
    QTemporaryDir dir;
    // A file of the run's first name from before: the run takes the next name.
    {
        QFile old(dir.filePath("r01.svg"));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TESSARA_LIMIT_DIR"), dir.path());
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_also_run_disabled_tests", "--gtest_filter=BatchLoops.DISABLED_FileSizeLimitChild"});
    ASSERT_TRUE(child.waitForStarted());
    ASSERT_TRUE(child.waitForFinished(120000));
    const QString output = QString::fromLocal8Bit(child.readAll());
    // On Unix a process ended by a signal is reported as a crash exit, which is the outcome wanted
    // here: the run must have been cut off in the middle of its work.
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit) << output.toStdString();

    // Every file under a final name is whole (the old one untouched); the row past the limit left none.
    QStringList names;
    for (const QString& name : QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name))
    {
        // A process ended by a signal has no chance to clean up, so temporary files may remain and
        // are left out. What counts is that a file under a final name is complete.
        if (!isTemporaryFileName(name))
            names.append(name);
    }
    ASSERT_TRUE(names.contains("r01.svg"));
    // Taken off the list because its content "old" is not XML and would fail the check with
    // xmllint; its content is compared on its own.
    names.removeAll("r01.svg");
    QFile old(dir.filePath("r01.svg"));
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("old"));
    // Guards the checks below: with no finished file at all they would have nothing to examine,
    // and the test would say nothing about complete files.
    EXPECT_FALSE(names.isEmpty());
    EXPECT_FALSE(names.contains("r21.svg"));
    // xmllint only parses: it prints no document and fetches nothing from the network. An SVG cut
    // off in the middle lacks its closing tags, so it is not well-formed and gives a non-zero exit
    // code.
    QStringList paths{"--noout", "--nonet"};
    for (const QString& name : names)
    {
        EXPECT_GT(QFileInfo(dir.filePath(name)).size(), 0) << name.toStdString();
        paths.append(dir.filePath(name));
    }
    const ToolResult checked = runTool("xmllint", paths);
    EXPECT_EQ(checked.exitCode, 0) << checked.err.left(1000).toStdString();
}

} // namespace
} // namespace Batch
