// The batch processor: loading data, runs with their final lines, cancel, runs left going and the end of every run
// at quit.
#include "batch/BatchProcessor.h"

#include "batch/BatchLoops.h"
#include "tests/batch/BatchRunFixtures.h"
#include "tests/batch/BatchTestSupport.h"
#include "tests/support/LogLineSink.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJSEngine>
#include <QMimeData>
#include <QQmlEngine>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <atomic>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <mutex>
#include <spdlog/spdlog.h>
#include <thread>

namespace
{

using Batch::batchFactory;
using Batch::templateOf;

// Five minutes as the upper bound of each wait. A wait returns as soon as its condition holds, so
// the full time is spent only when a run is stuck.
constexpr int RUN_DEADLINE_MS = 300000;

/// Receives the script callback's calls, as the wizard's progress function does.
class ProgressRecorder : public QObject
{
    Q_OBJECT

public:
    // The arguments of one callback call, copied so that they can be checked after the run has
    // ended.
    struct Call
    {
        double progress;
        bool done;
        QString status;
    };

    std::vector<Call> calls;
    // Lets a test act in the middle of a report, for example stop the run or destroy the processor
    // while its callback is still being executed.
    std::function<void()> onCall;

    // Q_INVOKABLE makes the method callable from the script function that
    // ProcessorHarness::callback() builds.
    Q_INVOKABLE void record(double progress, bool done, QString status)
    {
        // Stored before the hook runs, so the report counts even when the hook destroys the
        // processor that sent it.
        calls.push_back({progress, done, status});
        if (onCall)
            onCall();
    }
};

/// A processor reachable from a script engine as "processor", with the recorder as "recorder".
class ProcessorHarness
{
public:
    explicit ProcessorHarness(const QString& symbology = QStringLiteral("qr-code"))
        : processor(new BatchProcessor(batchFactory(), templateOf(symbology), QStringLiteral("Label")))
    {
        // Set before the objects are wrapped: newQObject() otherwise hands a parentless object to
        // the engine, whose garbage collector could then delete the processor or the recorder,
        // which is a plain member.
        QQmlEngine::setObjectOwnership(processor, QQmlEngine::CppOwnership);
        QQmlEngine::setObjectOwnership(&recorder, QQmlEngine::CppOwnership);
        engine.globalObject().setProperty(QStringLiteral("processor"), engine.newQObject(processor));
        engine.globalObject().setProperty(QStringLiteral("recorder"), engine.newQObject(&recorder));
        // Queued, so the counters change only when the thread of the harness processes events. A
        // test must therefore go through waitForEnd() before it reads them.
        QObject::connect(
            processor, &BatchProcessor::messagesChanged, &context, [this] { ++messagesChanged; }, Qt::QueuedConnection);
        QObject::connect(
            processor, &BatchProcessor::exportedPathChanged, &context, [this] { ++pathChanged; }, Qt::QueuedConnection);
    }

    // Runs before the members are destroyed, so the engine and the recorder still exist while the
    // processor goes. Deleting null does nothing, which covers tests that destroyed the processor
    // themselves.
    ~ProcessorHarness() { delete processor; }

    // Each call evaluates a new function object, so two results stand for two wizard pages that
    // can leave or follow separately, though both report to the same recorder.
    QJSValue callback() { return engine.evaluate(QStringLiteral("(function(p, d, s) { recorder.record(p, d, s); })")); }

    // Returns while the worker goes on; the reports arrive once this thread processes events.
    void run(const QVariantMap& params) { processor->run(params, callback()); }

    /// Waits until the worker has ended and every queued report has been delivered.
    bool waitForEnd()
    {
        // qWaitFor processes events between its checks. A plain sleep would not do, since the
        // worker's reports wait for this thread.
        const bool ended = QTest::qWaitFor([this] { return !processor->isRunning(); }, RUN_DEADLINE_MS);
        // The second pass is for events that handlers of the first may post, such as the queued
        // counter updates.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        return ended;
    }

    /// The message of the script error a call raised, or "" when it raised none.
    QString scriptError(const QString& call)
    {
        // Calling through the engine turns an error that the processor raises into a value whose
        // message can be compared.
        const QJSValue result = engine.evaluate(call);
        return result.isError() ? result.property(QStringLiteral("message")).toString() : QString();
    }

    QJSEngine engine;
    ProgressRecorder recorder;
    QObject context;
    // Owned here, but a raw pointer because some tests delete it during a run. They must set it to
    // null, and afterwards run() and waitForEnd() must not be called.
    BatchProcessor* processor;
    int messagesChanged = 0;
    int pathChanged = 0;
};

/// The default logger's lines ("level text") while alive; safe to read while workers log.
class LogLines
{
public:
    // Keeps the previous default logger before the body replaces it. Tests declare this object
    // ahead of the harness, so that it outlives the harness and still records while the processor
    // is destroyed.
    LogLines() : m_sink(std::make_shared<Sink>()), m_previous(spdlog::default_logger())
    {
        spdlog::set_default_logger(std::make_shared<spdlog::logger>("lines", m_sink));
    }

    ~LogLines() { spdlog::set_default_logger(m_previous); }

    // A copy would put the previous logger back when it is destroyed, while the first object still
    // expects to record.
    LogLines(const LogLines&) = delete;
    LogLines& operator=(const LogLines&) = delete;

    QStringList lines() const { return m_sink->lines(); }

private:
    using Sink = Testing::LogLineSink;

    // Shared with the logger, so the lines stay readable here and the sink lives as long as either
    // side holds it.
    std::shared_ptr<Sink> m_sink;
    std::shared_ptr<spdlog::logger> m_previous;
};

// Builds the nested list form in which the processor takes its table; the first inner list is the
// header row.
QVariantList rows(std::initializer_list<std::initializer_list<const char*>> table)
{
    QVariantList result;
    for (const auto& row : table)
    {
        QVariantList cells;
        for (const char* cell : row)
            cells.append(QString::fromUtf8(cell));
        // The explicit QVariant keeps the row as one element. Appending the bare list would pick
        // the overload that adds its cells one by one and flatten the table.
        result.append(QVariant(cells));
    }
    return result;
}

// Gives a header and count rows, so count + 1 entries: dataRows(3) holds "data", "row 0", "row 1"
// and "row 2". The texts differ, so names made from the data do not collide.
QVariantList dataRows(int count)
{
    QVariantList result{QVariant(QVariantList{QStringLiteral("data")})};
    for (int i = 0; i < count; ++i)
        result.append(QVariant(QVariantList{QStringLiteral("row %1").arg(i)}));
    return result;
}

// Leaves out the naming index, so files are named from the data unless a test inserts that key.
QVariantMap separateFiles(const QString& dir, const QString& format, const QVariant& barcodes)
{
    return {
        {"make-separate-files", true}, {"output-directory", dir}, {"output-format", format}, {"barcodes", barcodes}};
}

// With fewer lines than asked for it returns them all: 2 lines and a count of 4 start at max(0,
// -2) = 0.
QStringList lastLines(const QStringList& lines, int count)
{
    return lines.mid(std::max(0, static_cast<int>(lines.size()) - count));
}

// The assertion leaves only this helper, not the calling test. The file is closed, and with that
// flushed, when the QFile goes out of scope.
void writeText(const QString& path, const QByteArray& text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

} // namespace

// Runs that are refused, partly failed or clean must all close the same way: a last callback with
// done set and progress 1, and one change notice for the messages.
TEST(BatchProcessor, RunsEndWithTheirFinalLines)
{
    QTemporaryDir dir;
    const QString out = QDir::toNativeSeparators(dir.path());
    struct Case
    {
        const char* name;
        const char* symbology;
        QVariantMap params;
        // Compared with as many lines from the end of the messages, so a case need not spell out
        // what comes earlier.
        QStringList lastLines;
        // Whether a path is reported at the end. A run with some failed rows still counts as
        // exported, while a refused one does not.
        bool exported;
    };
    QVariantMap badColumn = separateFiles(out, "eps", rows({{"data", "name", "x"}, {"1", "a", "b"}}));
    // Index 5 means column 3, but the grid has the columns 0 to 2, so this is the first index
    // beyond it.
    badColumn.insert("output-file-naming-index", 5);
    // GS1-128 cannot take plain text: "xyz", "abc" and "q" fail, the element string is written.
    const QVariantMap failing =
        separateFiles(out, "eps", rows({{"data"}, {"xyz"}, {"(01)09506000134352"}, {"abc"}, {"q"}}));
    // Lacks the output directory but does have a row, so the directory is the one thing left to
    // complain about.
    const QVariantMap noOutput{{"make-separate-files", true}, {"barcodes", rows({{"data"}, {"1"}})}};
    const Case cases[] = {
        {"naming column beyond the grid",
         "qr-code",
         badColumn,
         {"Error generating barcodes: Invalid column index"},
         false},
        {"failed rows are counted and reported",
         "gs1-128",
         failing,
         {"Generation finished", "ERRORS DETECTED: 3", "3 of 4 barcodes could not be exported"},
         true},
        {"no output directory",
         "qr-code",
         noOutput,
         {"Error generating barcodes: Output directory is not configured"},
         false},
        {"no barcodes",
         "qr-code",
         QVariantMap{{"make-separate-files", true}},
         {"Error generating barcodes: No barcodes provided"},
         false},
        {"a clean run",
         "qr-code",
         separateFiles(out, "svg", rows({{"data"}, {"one"}, {"two"}})),
         {"Processing barcode 'two'...", QStringLiteral(" - EXPORTED TO: %1").arg(QDir(out).filePath("two.svg")), "",
          "Generation finished"},
         true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ProcessorHarness h(QString::fromLatin1(c.symbology));
        h.run(c.params);
        ASSERT_TRUE(h.waitForEnd());
        const QStringList messages = h.processor->messages();
        EXPECT_EQ(lastLines(messages, c.lastLines.size()), c.lastLines) << messages.join('\n').toStdString();
        // Must stop the test here, because back() on an empty vector is undefined.
        ASSERT_FALSE(h.recorder.calls.empty());
        EXPECT_TRUE(h.recorder.calls.back().done);
        EXPECT_EQ(h.recorder.calls.back().progress, 1.0);
        EXPECT_EQ(h.messagesChanged, 1);
        EXPECT_EQ(h.pathChanged, c.exported ? 1 : 0);
        // The path comes back with native separators, which is why the directory was converted
        // before it went into the parameters.
        EXPECT_EQ(h.processor->exportedPath(), c.exported ? out : QString());
    }
}

// The worker must notice a stop both while it waits for a report to be handled and while it is
// writing rows, so the two cases call stop() from different threads.
TEST(BatchProcessor, StopDuringALongRunEndsCancelled)
{
    // Clean rows give three lines each ("Processing...", " - EXPORTED TO: ...", ""): the rows of one report.
    constexpr int rowsPerReport = Batch::PENDING_LINES_LIMIT / 3;
    struct Case
    {
        const char* name;
        /// stop() from the script callback at the first progress report; else from another thread as soon as the
        /// first file appears, between two reports.
        bool atReport;
    };
    const Case cases[] = {{"at a progress report", true}, {"between reports, once a file appears", false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ProcessorHarness h;
        if (c.atReport)
        {
            // Set before the run starts, so the first report already finds it. The hook fires for
            // the final report too, so the stop and the second run are tried again there; the two
            // calls expected below leave no room for a further run.
            h.recorder.onCall = [&] {
                h.processor->stop();
                // A second run while the first is under way is ignored.
                h.run(separateFiles(dir.path(), "eps", dataRows(3)));
            };
        }
        // Lets the stopping thread leave its loop when the run ends without having written a file.
        // Atomic, because this thread writes it while the other reads it.
        std::atomic<bool> ended{false};
        std::thread stopper;
        h.run(separateFiles(dir.path(), "eps", dataRows(2000)));
        if (!c.atReport)
        {
            // Created after run() has been called, so stop() cannot come before the start.
            // Meanwhile this thread goes on to process events in waitForEnd().
            stopper = std::thread([&] {
                while (!ended && QDir(dir.path()).entryList(QDir::Files).isEmpty())
                    std::this_thread::yield();
                h.processor->stop();
            });
        }
        // Kept in a variable and asserted only after the join: leaving the test with a joinable
        // std::thread would terminate the program.
        const bool finished = h.waitForEnd();
        ended = true;
        if (stopper.joinable())
            stopper.join();
        ASSERT_TRUE(finished);

        const QStringList messages = h.processor->messages();
        EXPECT_EQ(messages.last(), "Generation cancelled");
        EXPECT_EQ(messages.count("Generation cancelled"), 1);
        // Row 1999 is the last of the 2000, so its line would mean that the run went through to
        // the end.
        EXPECT_FALSE(messages.contains("Processing barcode 'row 1999'..."));
        ASSERT_EQ(h.recorder.calls.size(), 2u) << "the report that stopped it, then the final one";
        EXPECT_TRUE(h.recorder.calls.back().done);
        // A cancelled run reports no path, even though files were written.
        EXPECT_EQ(h.pathChanged, 0);
        EXPECT_EQ(h.processor->exportedPath(), QString());
        // Every file written is whole and has its result line: the rows in hand were finished, nothing else begun.
        const QFileInfoList files = QDir(dir.path()).entryInfoList(QDir::Files | QDir::Hidden);
        int exported = 0;
        for (const QString& line : messages)
            exported += line.startsWith(" - EXPORTED TO: ") ? 1 : 0;
        // Hidden files are listed as well, so a leftover with a leading dot would make the two
        // counts differ.
        EXPECT_EQ(exported, files.size());
        for (const QFileInfo& file : files)
            EXPECT_GT(file.size(), 0) << file.fileName().toStdString();
        if (c.atReport)
        {
            // The stop came with the first report, by which time about one report's worth of rows
            // had been written. The upper bound shows that the rest were left out.
            EXPECT_GE(files.size(), rowsPerReport - 1);
            EXPECT_LT(files.size(), 2000);
        }
        else
        {
            // Stopped before the first progress report, which is where a stop took effect without the loop's stop
            // check; the margin leaves room for a stopping thread that the scheduler keeps waiting on a busy machine.
            EXPECT_GE(files.size(), 1);
            EXPECT_LT(files.size(), rowsPerReport - 1) << "rows written after stop()";
            // The first of the two calls already announces the cancel, so no ordinary progress
            // report came before it.
            EXPECT_EQ(h.recorder.calls.front().status, "Cancelled");
        }
    }
}

// The start lies above 2^32 = 4294967296. Cut to 32 bits it would become 705032704, so a narrowing
// anywhere on the way from the map to the file name shows up.
TEST(BatchProcessor, CounterNamesStartBeyondThirtyTwoBits)
{
    QTemporaryDir dir;
    ProcessorHarness h;
    QVariantMap params = separateFiles(dir.path(), "eps", rows({{"data"}, {"a"}, {"b"}}));
    params.insert("output-file-naming-index", 1);
    params.insert("output-file-naming-index-from", qint64(5000000000));
    h.run(params);
    ASSERT_TRUE(h.waitForEnd());
    // Both names have the same length, so sorting by name is also counting order.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files, QDir::Name), QStringList({"5000000000.eps", "5000000001.eps"}));
}

// Without "make-separate-files" the rows go to one PDF. The requested name is taken and
// overwriting is not switched on, so the run writes "sheets 1.pdf", and exportedPath() must give
// that name instead of the requested one.
TEST(BatchProcessor, ASinglePdfRunReportsTheFileWritten)
{
    QTemporaryDir dir;
    ProcessorHarness h;
    const QString pdf = dir.filePath("sheets.pdf");
    writeText(pdf, "taken");
    h.run({{"output-file", pdf}, {"barcodes", rows({{"data"}, {"a"}, {"b"}})}, {"columns", 1}});
    ASSERT_TRUE(h.waitForEnd());
    const QString written = QDir::toNativeSeparators(dir.filePath("sheets 1.pdf"));
    EXPECT_EQ(h.processor->exportedPath(), written);
    EXPECT_EQ(h.processor->messages().last(), "Generation finished");
    QFile file(written);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().startsWith("%PDF-"));
}

// A run belongs to no page: whether the processor is destroyed or merely left, the worker writes
// all its rows and its messages go to the log instead.
TEST(BatchProcessor, ARunLeftGoingFinishesAndReportsToTheLog)
{
    constexpr int rowCount = 400;
    enum class Left
    {
        DestroyedInsideItsCallback,
        DestroyedWhileTheWorkerWaits,
        DestroyedRightAfterTheStart,
        LeftByItsWizard,
    };
    struct Case
    {
        const char* name;
        Left left;
        /// Script callback calls: the one that destroyed or left it, or none.
        size_t calls;
    };
    const Case cases[] = {
        {"destroyed from inside its callback", Left::DestroyedInsideItsCallback, 1},
        {"destroyed while the worker waits for the GUI thread", Left::DestroyedWhileTheWorkerWaits, 0},
        {"destroyed right after starting the run", Left::DestroyedRightAfterTheStart, 0},
        {"left by its wizard, the processor kept", Left::LeftByItsWizard, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        LogLines log;
        ProcessorHarness h;
        // Sets the pointer to null as well, since the destructor of the harness deletes it again.
        const auto destroy = [&] {
            delete h.processor;
            h.processor = nullptr;
        };
        // The hooks have to be in place before run(), because they act on the first report.
        if (c.left == Left::DestroyedInsideItsCallback)
            h.recorder.onCall = destroy;
        if (c.left == Left::LeftByItsWizard)
            h.recorder.onCall = [&] { h.processor->leave(); };
        h.run(separateFiles(dir.path(), "eps", dataRows(rowCount)));
        if (c.left == Left::DestroyedRightAfterTheStart)
            destroy();
        if (c.left == Left::DestroyedWhileTheWorkerWaits)
        {
            // No event is processed here: the worker's first report is posted and then waits for this thread.
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(RUN_DEADLINE_MS);
            // messages() fills while the worker runs, without an event being processed here, so it
            // can be polled. The deadline ends the loop if the worker never gets that far.
            while (h.processor->messages().isEmpty() && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            // Tells a worker that has started from a wait that ran out, in which case the point of
            // this case would be missed.
            ASSERT_FALSE(h.processor->messages().isEmpty());
            destroy();
        }
        // Nothing stops the run: it ends with its summary in the log.
        ASSERT_TRUE(QTest::qWaitFor([&] { return log.lines().contains("info Generation finished"); }, RUN_DEADLINE_MS))
            << log.lines().join('\n').toStdString();
        // The run has already finished, so this must add no cancel line. The events processed next
        // would deliver a late report, which the count of calls would then show.
        BatchProcessor::endRuns();
        QCoreApplication::processEvents();
        EXPECT_EQ(h.recorder.calls.size(), c.calls);

        const QStringList lines = log.lines();
        // All 400 rows are expected, including those handled before the processor was left: their
        // lines must reach the log too, not just the later ones.
        EXPECT_EQ(lines.filter(QRegularExpression("^info Processing barcode 'row \\d+'...$")).size(), rowCount);
        // Two spaces, because the message itself begins with one and the sink puts another after
        // the level.
        EXPECT_EQ(lines.filter("info  - EXPORTED TO: ").size(), rowCount);
        EXPECT_EQ(lines.filter("Generation cancelled").size(), 0);
        // The notice has to come ahead of the result lines it announces.
        EXPECT_EQ(lines.first(), "info The batch wizard was closed: the batch run of 'Label' goes on, its result lines "
                                 "follow here");
        EXPECT_EQ(lines.last(), "info Generation finished");
        const QFileInfoList files = QDir(dir.path()).entryInfoList(QDir::Files | QDir::Hidden);
        EXPECT_EQ(files.size(), rowCount);
        for (const QFileInfo& file : files)
            EXPECT_GT(file.size(), 0) << file.fileName().toStdString();
    }
}

// A banner is due only when nobody follows the run at its end. A page that follows again gets the
// current state at once and the end later, and the earlier page must not be able to detach it.
TEST(BatchProcessor, ARunLeftGoingIsFollowedAgainOrAnnouncedAtItsEnd)
{
    enum class Then
    {
        Nothing,
        FollowAgain,
        FollowAgainThenTheFirstPageGoes,
        FollowAfterItsLastReport,
    };
    struct Case
    {
        const char* name;
        Then then;
        // 2000 rows keep the run going while a page follows again; 3 are enough where it only has
        // to reach its end.
        int rowCount;
        /// The bannerRequested text, or "" when none is asked for.
        QString banner;
    };
    const Case cases[] = {
        {"left to its end", Then::Nothing, 3, "The batch run of 'Label' has ended: Generation finished"},
        {"followed again", Then::FollowAgain, 2000, ""},
        {"followed again, then the page that left it goes", Then::FollowAgainThenTheFirstPageGoes, 2000, ""},
        {"followed again after its last report", Then::FollowAfterItsLastReport, 3, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        LogLines log;
        ProcessorHarness h;
        // Both spies are set up before the run, so they also see the change at its start.
        QSignalSpy banners(h.processor, &BatchProcessor::bannerRequested);
        QSignalSpy running(h.processor, &BatchProcessor::runningChanged);
        // Kept, because leave() is given the callback to tell which page is going.
        const QJSValue first = h.callback();
        h.processor->run(separateFiles(dir.path(), "eps", dataRows(c.rowCount)), first);
        EXPECT_TRUE(h.processor->runGoing());
        // No event is processed until the end is waited for: the first page never saw a report.
        h.processor->leave(first);
        // Waits without processing events: the worker has written its last line, but the report of
        // the end has not yet been delivered to a page.
        if (c.then == Then::FollowAfterItsLastReport)
        {
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(RUN_DEADLINE_MS);
            while (!h.processor->messages().contains("Generation finished") &&
                   std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (c.then != Then::Nothing)
        {
            // The callback is called inside follow(), so the count can be checked without
            // processing events.
            h.processor->follow(h.callback());
            // At once, with where the run is.
            ASSERT_EQ(h.recorder.calls.size(), 1u);
            // Done is already set when the last report came before the page did; otherwise the run
            // is still under way.
            EXPECT_EQ(h.recorder.calls.front().done, c.then == Then::FollowAfterItsLastReport);
        }
        // A late leave from the old page must not detach the new one: the checks below still
        // expect the final report and no banner.
        if (c.then == Then::FollowAgainThenTheFirstPageGoes)
            h.processor->leave(first);

        ASSERT_TRUE(QTest::qWaitFor([&] { return !h.processor->runGoing(); }, RUN_DEADLINE_MS));
        // One change at the start and one at the end; leaving and following are not changes of the
        // running state.
        EXPECT_EQ(running.count(), 2);
        QStringList bannerTexts;
        for (const QList<QVariant>& arguments : banners)
            bannerTexts.append(arguments.at(0).toString());
        EXPECT_EQ(bannerTexts, c.banner.isEmpty() ? QStringList() : QStringList{c.banner});
        if (c.then != Then::Nothing)
        {
            // The page that followed it again saw its end.
            EXPECT_TRUE(h.recorder.calls.back().done);
            EXPECT_EQ(h.processor->messages().last(), "Generation finished");
        }
        // Leaving costs no rows: each case has written one file per row.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), c.rowCount);
    }
}

// Covers a run with its page still there and one whose processor is gone, since endRuns() has to
// find and finish both.
TEST(BatchProcessor, QuittingEndsEveryRun)
{
    QTemporaryDir dir;
    LogLines log;
    ProcessorHarness watched;
    ProcessorHarness left;
    // The two runs write to folders of their own, which the test does not create, so the files of
    // each can be checked apart.
    watched.run(separateFiles(dir.filePath("watched"), "eps", dataRows(2000)));
    left.run(separateFiles(dir.filePath("left"), "eps", dataRows(2000)));
    delete left.processor;
    left.processor = nullptr;
    // Once both have written files; the watched run's worker then waits for this thread at its first report.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return !QDir(dir.filePath("watched")).entryList(QDir::Files).isEmpty() &&
                   !QDir(dir.filePath("left")).entryList(QDir::Files).isEmpty();
        },
        RUN_DEADLINE_MS));
    // No event is processed between this call and the checks, so it must return only after both
    // workers have ended, including the one waiting for this very thread.
    BatchProcessor::endRuns();
    EXPECT_FALSE(watched.processor->isRunning());
    EXPECT_EQ(watched.processor->messages().last(), "Generation cancelled");

    const QStringList lines = log.lines();
    // Both runs carry the name 'Label', so the text is the same for each and the count of 2 stands
    // for one warning per run.
    EXPECT_EQ(lines.filter("warning The program is closing: the batch run of 'Label' stops after the barcodes in hand")
                  .size(),
              2)
        << lines.join('\n').toStdString();
    EXPECT_EQ(lines.filter("info Generation cancelled").size(), 2);
    for (const char* folder : {"watched", "left"})
    {
        SCOPED_TRACE(folder);
        // Every file written is whole and was logged; the rest of the rows were not begun.
        const QFileInfoList files = QDir(dir.filePath(folder)).entryInfoList(QDir::Files | QDir::Hidden);
        // Fewer files than rows shows that the run was cut short, not waited out.
        EXPECT_LT(files.size(), 2000);
        for (const QFileInfo& file : files)
        {
            EXPECT_GT(file.size(), 0) << file.fileName().toStdString();
            EXPECT_TRUE(lines.contains("info  - EXPORTED TO: " + QDir::toNativeSeparators(file.filePath())))
                << file.fileName().toStdString();
        }
    }
}

// Errors are compared as the script sees them, with their full text, because that is what the
// wizard receives.
TEST(BatchProcessor, LoadingErrorsRaiseTheirTexts)
{
    QTemporaryDir dir;
    const QString csv = dir.filePath("good.csv");
    writeText(csv, "data;name\n1;a\n");
    const QString blank = dir.filePath("blank.csv");
    writeText(blank, "  \n \n");
    const QString missing = dir.filePath("missing.csv");
    // The clipboard messages quote a file as its URL, but the reason after it gives the plain
    // path, so both forms are needed.
    const QString missingUrl = QUrl::fromLocalFile(missing).toString();
    const QString blankUrl = QUrl::fromLocalFile(blank).toString();

    struct Case
    {
        const char* name;
        // Fills the clipboard for the case; null when the call does not read the clipboard.
        std::function<void(QMimeData&)> clipboard;
        QString call;
        QString error;
    };
    const Case cases[] = {
        {"empty clipboard", [](QMimeData&) {}, "processor.paste()", "Clipboard is empty, cannot paste."},
        {"text without rows", [](QMimeData& m) { m.setText(" \n\t\n"); }, "processor.paste()", "Nothing was imported"},
        {"no file can be read",
         [&](QMimeData& m) {
             // Two of the three addresses are local files. The expected text lists just those two,
             // so the web address is passed over without a line of its own.
             m.setUrls({QUrl::fromLocalFile(blank), QUrl("http://example.com/a.csv"), QUrl::fromLocalFile(missing)});
         },
         "processor.paste()",
         QStringLiteral("Failed to import any of those files:\n - %1: Nothing was imported\n - %2: File not exists: %3")
             .arg(blankUrl, missingUrl, missing)},
        {"web address", nullptr, "processor.loadUrl('http://example.com/a.csv')",
         "This doesn't look like a local file: http://example.com/a.csv\n\nCan't load this."},
        {"missing file", nullptr, QStringLiteral("processor.loadPath('%1')").arg(missing),
         QStringLiteral("Unable to load file '%1': File not exists: %1").arg(missing)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ProcessorHarness h;
        if (c.clipboard)
        {
            // The clipboard takes ownership of the object, so it is not deleted here.
            auto* mime = new QMimeData();
            c.clipboard(*mime);
            QGuiApplication::clipboard()->setMimeData(mime);
        }
        EXPECT_EQ(h.scriptError(c.call), c.error);
    }
}

// The same small table must come out the same by each way in: files on the clipboard, text on the
// clipboard and a file URL.
TEST(BatchProcessor, LoadsTablesFromTheClipboardAndFiles)
{
    QTemporaryDir dir;
    const QString csv = dir.filePath("good.csv");
    writeText(csv, "data;name\n1;a\n");
    const QVariant expected = rows({{"data", "name"}, {"1", "a"}});
    ProcessorHarness h;

    auto* files = new QMimeData();
    // The missing file comes first: one that cannot be read is skipped without an error as long as
    // another can.
    files->setUrls({QUrl::fromLocalFile(dir.filePath("missing.csv")), QUrl::fromLocalFile(csv)});
    QGuiApplication::clipboard()->setMimeData(files);
    EXPECT_EQ(h.processor->paste(), expected);

    auto* text = new QMimeData();
    text->setText("data;name\n1;a\n");
    QGuiApplication::clipboard()->setMimeData(text);
    EXPECT_EQ(h.processor->paste(), expected);

    EXPECT_EQ(h.processor->loadUrl(QUrl::fromLocalFile(csv)), expected);
    // An empty table gives no grid at all, so a caller has to check for null.
    EXPECT_EQ(h.processor->makeGridData(QVariantList(), true), nullptr);
    // The caller owns the returned grid, hence the unique_ptr. With true as the second argument
    // the first row supplies the column names.
    std::unique_ptr<Batch::BatchSourceGrid> grid(h.processor->makeGridData(expected, true));
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->columns(), QStringList({"data", "name"}));
}

// Text under "barcodes" is parsed into rows when it is set, so settings() returns a table and not
// the text.
TEST(BatchProcessor, SettingsTakeDataTextAsATable)
{
    ProcessorHarness h;
    int changes = 0;
    QObject::connect(h.processor, &BatchProcessor::settingsChanged, [&] { ++changes; });
    const QVariantMap settings{{"barcodes", "data;name\n1;a\n"}, {"columns", 2}};
    h.processor->setSettings(settings);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(h.processor->settings().value("barcodes"), QVariant(rows({{"data", "name"}, {"1", "a"}})));
    // The same text again is no change, although the stored value is by now a table: the signal
    // count stays at 1.
    h.processor->setSettings(settings);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(h.processor->supportedExtensions(), QStringList({"txt", "csv", "tsv", "xlsx"}));
    EXPECT_GT(h.processor->barcodeSize().width(), 0);
}

TEST(BatchProcessor, SheetMessagesRefuseWhatARunWouldRefuse)
{
    ProcessorHarness h(QStringLiteral("ean-13"));
    const QSizeF slot = h.processor->barcodeSize();
    ASSERT_GT(slot.width(), 0);
    // Zero gaps keep the sum simple: the columns take their number times the slot width, plus the
    // left margin of 10 mm. Rows and columns are left to their defaults unless a case sets them.
    const QVariantMap a4{{"sheet-width", 297}, {"sheet-height", 210}, {"margin-left", 10},
                         {"margin-top", 10},   {"gap-h", 0},          {"gap-v", 0}};
    // Columns that just fit and one more, at the template's own width.
    const int fitting = static_cast<int>((297 - 10) / slot.width());
    struct Case
    {
        const char* name;
        QVariantMap change;
        QString expectedStart; // empty: no message
    };
    // The largest side is 14400 PDF units of 1/72 inch, which is 200 inches or 5080 mm. That width
    // is accepted and 6000 is refused.
    const Case cases[] = {
        {"the defaults fit", {}, ""},
        {"as many columns as fit", {{"columns", fitting}, {"rows", 1}}, ""},
        {"one column too many", {{"columns", fitting + 1}, {"rows", 1}}, "Labels of "},
        {"a side over the PDF limit", {{"sheet-width", 6000}}, "Sheet size 6000 x 210 mm is outside the PDF page"},
        {"the largest PDF side", {{"sheet-width", 5080}, {"columns", 1}, {"rows", 1}}, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        QVariantMap params = a4;
        // insert() replaces a value that is already there, so a case overrides the base sheet and
        // leaves its other keys alone.
        for (auto it = c.change.begin(); it != c.change.end(); ++it)
            params.insert(it.key(), it.value());
        const QString message = h.processor->sheetOverflowMessage(params);
        if (c.expectedStart.isEmpty())
            EXPECT_EQ(message, QString());
        else
            EXPECT_TRUE(message.startsWith(c.expectedStart)) << message.toStdString();
    }
}

// In a parsed URL "#" would start the fragment and "%" an escape. The path must be taken as a file
// name instead, so that it comes back whole and the fragment stays empty.
TEST(BatchProcessor, FileUrlsKeepHashAndPercentInTheName)
{
    ProcessorHarness h;
    const QString path = QStringLiteral("/tmp/out #1 100%/sheets.pdf");
    const QUrl url = h.processor->fileUrl(path);
    EXPECT_TRUE(url.isLocalFile());
    EXPECT_EQ(url.toLocalFile(), path);
    EXPECT_EQ(url.fragment(), QString());
    // An empty path gives an empty URL, not one that points to some folder.
    EXPECT_TRUE(h.processor->fileUrl(QString()).isEmpty());
}

#include "BatchProcessorTest.moc"
