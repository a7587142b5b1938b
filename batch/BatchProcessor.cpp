#include "batch/BatchProcessor.h"

#include "batch/BatchLoops.h"
#include "batch/BatchParameters.h"
#include "batch/DelimitedReader.h"
#include "batch/FileNaming.h"
#include "batch/SheetLayout.h"
#include "common/Exception.h"
#include "common/QStringFormatter.h"
#include "model/Main.h"
#include "rendering/Export.h"
#include "rendering/PdfPages.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QJSEngine>
#include <QMimeData>
#include <QQmlEngine>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <spdlog/spdlog.h>
#include <vector>

namespace
{

const QString FAILED_ROW_PREFIX = QStringLiteral(" - FAILED: ");

bool isValidSize(const QSizeF& size)
{
    return size.isValid() && size.width() > 0 && size.height() > 0;
}

} // namespace

/// What the worker and the processor share. The worker never touches the processor's script callback; the hand-over
/// is released by the posted call or, once no page follows the run, by `left`.
struct BatchProcessor::RunState
{
    explicit RunState(QString barcode) : barcodeName(std::move(barcode)) {}

    std::atomic<bool> cancelled{false};
    /// The name of the run's barcode, for the log.
    const QString barcodeName;

    std::mutex mutex;
    std::condition_variable answered;
    /// No page follows the run any more (its wizard closed, or the program quits): hand-overs are no longer posted
    /// or waited for, and every result line goes to the log, as nobody else will see it.
    bool left = false;
    /// The processor is gone: nothing is posted to it.
    bool detached = false;
    /// A worker was started and has not made its final report yet.
    bool running = false;
    /// Hand-overs posted and answered so far; the worker waits until its own has been answered.
    quint64 postedCalls = 0;
    quint64 answeredCalls = 0;
    QStringList messages;
    /// The result lines written to the log so far.
    int loggedLines = 0;
    QString exportedPath;
    /// The last progress report before the end, for a page that follows the run later.
    double progress = 0;
    QString status;
    /// The lines of the final reports: how the run ended.
    QStringList summary;

    void answer(quint64 call)
    {
        {
            const std::lock_guard<std::mutex> lock(mutex);
            answeredCalls = std::max(answeredCalls, call);
        }
        answered.notify_all();
    }

    /// The wizard closed: the run goes on, and its lines so far are logged by the worker. Called with the mutex held.
    void leaveToTheLog()
    {
        if (left)
            return;
        left = true;
        if (running)
            spdlog::info("The batch wizard was closed: the batch run of '{}' goes on, its result lines follow here",
                         barcodeName);
    }

    /// Writes the lines not logged yet. Called with the mutex held.
    void logLines()
    {
        for (; loggedLines < messages.size(); ++loggedLines)
            spdlog::info("{}", messages.at(loggedLines));
    }
};

namespace
{

/// Every run of the process whose worker may still be going, so that the program can end them before it quits.
struct Runs
{
    struct Entry
    {
        std::weak_ptr<void> state;
        QFuture<void> worker;
    };

    std::mutex mutex;
    std::vector<Entry> entries;

    static Runs& instance()
    {
        static Runs runs;
        return runs;
    }

    void add(const std::shared_ptr<void>& state, const QFuture<void>& worker)
    {
        const std::lock_guard<std::mutex> lock(mutex);
        entries.erase(
            std::remove_if(entries.begin(), entries.end(), [](const Entry& e) { return e.worker.isFinished(); }),
            entries.end());
        entries.push_back({state, worker});
    }

    std::vector<Entry> take()
    {
        const std::lock_guard<std::mutex> lock(mutex);
        return std::exchange(entries, {});
    }
};

} // namespace

/// One batch run on the worker thread.
class BatchProcessor::Run
{
public:
    Run(BatchProcessor* processor, QVariantMap params)
        : m_processor(processor), m_state(processor->m_state), m_factory(processor->m_factory),
          m_savedMap(processor->m_savedMap), m_barcodeName(processor->m_barcodeName),
          m_barcodeSize(processor->m_barcodeSize), m_params(std::move(params))
    {
    }

    /// Never throws: a failure that ends the run becomes its last line.
    void process()
    {
        try
        {
            if (!isValidSize(m_barcodeSize))
                throw Exception(QStringLiteral("Error getting barcode size, can't run batch processing"));
            if (m_params.value(Batch::Keys::MAKE_SEPARATE_FILES, false).toBool())
                processSeparate();
            else
                processSingle();
        }
        catch (const std::exception& e)
        {
            reportProgress(1.0, true,
                           {QStringLiteral("Error generating barcodes: %1").arg(QString::fromUtf8(e.what()))},
                           QString());
        }
        catch (...)
        {
            spdlog::error("Unknown error in batch processing");
            reportProgress(1.0, true, {QStringLiteral("Error generating barcodes: Unknown error")}, QString());
        }
        notify(&BatchProcessor::messagesChanged);
        notify(&BatchProcessor::onRunEnded);
    }

private:
    std::shared_ptr<Batch::BatchSourceGrid> gridFromParameters() const
    {
        const QVariant barcodes = m_params.value(Batch::Keys::BARCODES);
        if (!barcodes.isValid() || barcodes.isNull())
            return nullptr;
        auto grid = std::make_shared<Batch::BatchSourceGrid>();
        grid->initFromRows(Batch::rowsFromVariant(barcodes),
                           m_params.value(Batch::Keys::FIRST_ROW_HEADER, true).toBool());
        return grid;
    }

    std::shared_ptr<Batch::BatchSourceGrid> requireGrid() const
    {
        std::shared_ptr<Batch::BatchSourceGrid> grid = gridFromParameters();
        if (!grid)
            throw Exception(QStringLiteral("No barcodes provided"));
        return grid;
    }

    void processSeparate()
    {
        const std::shared_ptr<Batch::BatchSourceGrid> grid = requireGrid();
        const QString outDir = QDir::toNativeSeparators(m_params.value(Batch::Keys::OUTPUT_DIRECTORY).toString());
        if (outDir.isEmpty())
            throw Exception(QStringLiteral("Output directory is not configured"));
        const QString format = m_params.value(Batch::Keys::OUTPUT_FORMAT).toString();
        if (format.isEmpty())
            throw Exception(QStringLiteral("Output extension is not configured"));
        const QString pattern = QDir::toNativeSeparators(QStringLiteral("%1/.%2").arg(outDir, format));

        const Batch::BatchParameters params = Batch::readBatchParameters(m_params);
        switch (params.naming)
        {
        case Batch::NamingStrategy::Data:
            Batch::makeFileNamesFromData(grid, pattern, m_savedMap, m_barcodeName, m_factory, false);
            break;
        case Batch::NamingStrategy::Counter:
            Batch::makeFileNamesFromCounter(grid, pattern, params.namingFrom, false);
            break;
        case Batch::NamingStrategy::Column:
            if (params.namingColumn >= grid->columns().size())
                throw Exception(QStringLiteral("Invalid column index"));
            Batch::makeFileNamesFromColumn(grid, pattern, grid->columns().at(params.namingColumn), false);
            break;
        }

        Batch::exportToSeparateFiles(m_savedMap, grid, params.overwriteExistingFiles, m_factory, loopCallback(),
                                     stopCheck());
        if (!m_state->cancelled)
            setExportedPath(outDir);
        finalReports(grid->rowCount());
    }

    void processSingle()
    {
        const std::shared_ptr<Batch::BatchSourceGrid> grid = requireGrid();
        const QString outFile = QDir::toNativeSeparators(m_params.value(Batch::Keys::OUTPUT_FILE).toString());
        if (outFile.isEmpty())
            throw Exception(QStringLiteral("Output file name is not configured"));
        const bool overwrite = m_params.value(Batch::Keys::OVERWRITE_EXISTING_FILES, false).toBool();

        // The run's parameters travel with the template, which is how the loop learns the sheet layout.
        const std::shared_ptr<Model::Main> model = loadSavedBarcode(m_savedMap, m_factory);
        model->setMetadata(Batch::BATCH_SETTINGS_METADATA, m_params);
        const QVariantMap runTemplate = model->save();

        const QString path =
            Batch::exportToSingleFile(runTemplate, grid, outFile, overwrite, m_factory, loopCallback(), stopCheck());
        if (!m_state->cancelled)
            setExportedPath(path);
        finalReports(grid->rowCount());
    }

    Batch::ProgressCallback loopCallback()
    {
        return [this](const QStringList& lines, double progress, int errorCount, const QString& status) {
            m_errorCount = errorCount;
            for (const QString& line : lines)
                if (line.startsWith(FAILED_ROW_PREFIX))
                    ++m_failedRows;
            reportProgress(progress, false, lines, status);
            return !m_state->cancelled;
        };
    }

    /// Lets stop() end the run before the loop's next row rather than at its next progress report.
    Batch::StopCheck stopCheck() const
    {
        return [state = m_state] { return state->cancelled.load(std::memory_order_relaxed); };
    }

    void finalReports(int rowCount)
    {
        if (m_state->cancelled)
        {
            reportProgress(1.0, true, {QStringLiteral("Generation cancelled")}, QString());
            return;
        }
        reportProgress(1.0, true, {QStringLiteral("Generation finished")}, QString());
        if (m_errorCount > 0)
            reportProgress(1.0, true, {QStringLiteral("ERRORS DETECTED: %1").arg(m_errorCount)}, QString());
        // Rows that could not be produced at all are named apart from the rows that were fixed, as the command
        // line does: a run with such rows did not make every barcode it was given.
        if (m_failedRows > 0)
            reportProgress(1.0, true,
                           {QStringLiteral("%1 of %2 barcodes could not be exported").arg(m_failedRows).arg(rowCount)},
                           QString());
    }

    void setExportedPath(const QString& path)
    {
        {
            const std::lock_guard<std::mutex> lock(m_state->mutex);
            m_state->exportedPath = path;
        }
        notify(&BatchProcessor::exportedPathChanged);
    }

    /// Emits the processor's signal (or calls its method) on the GUI thread, unless the processor is gone by then.
    void notify(void (BatchProcessor::*signal)())
    {
        const std::lock_guard<std::mutex> lock(m_state->mutex);
        if (m_state->detached)
            return;
        BatchProcessor* processor = m_processor;
        QMetaObject::invokeMethod(
            processor, [processor, signal]() { emit(processor->*signal)(); }, Qt::QueuedConnection);
    }

    /// Appends the lines and waits until the script callback has run on the GUI thread; once no page follows the
    /// run, logs them instead.
    void reportProgress(double progress, bool done, const QStringList& lines, const QString& status)
    {
        std::unique_lock<std::mutex> lock(m_state->mutex);
        m_state->messages += lines;
        // The first final report decides how the run ended; the ones after it only add to the summary.
        if (done)
        {
            m_state->running = false;
            m_state->summary += lines;
        }
        else
        {
            m_state->progress = progress;
            m_state->status = status;
        }
        if (m_state->left)
        {
            m_state->logLines();
            return;
        }
        const quint64 call = ++m_state->postedCalls;
        BatchProcessor* processor = m_processor;
        std::shared_ptr<RunState> state = m_state;
        // The processor is the context: a call still pending when it is destroyed is dropped, and the destructor
        // releases the wait below instead. The processor is alive here, as its destructor sets `left` under the
        // mutex held.
        QMetaObject::invokeMethod(
            processor,
            [processor, state, call, progress, done, status]() {
                // The callback may destroy the processor: it is copied first, and only the shared state is used
                // after the call.
                QJSValue callback = processor->m_callback;
                if (callback.isCallable())
                {
                    const QJSValue result = callback.call({QJSValue(progress), QJSValue(done), QJSValue(status)});
                    if (result.isError())
                        spdlog::warn("Batch progress callback failed: {}", result.toString());
                }
                state->answer(call);
            },
            Qt::QueuedConnection);
        m_state->answered.wait(lock, [&] { return m_state->left || m_state->answeredCalls >= call; });
        // Left while this report waited: its lines go to the log with those before them.
        if (m_state->left)
            m_state->logLines();
    }

    BatchProcessor* m_processor;
    std::shared_ptr<RunState> m_state;
    GeneratorsFactoryPtr m_factory;
    QVariantMap m_savedMap;
    QString m_barcodeName;
    QSizeF m_barcodeSize;
    QVariantMap m_params;
    int m_errorCount = 0;
    int m_failedRows = 0;
};

BatchProcessor::BatchProcessor(GeneratorsFactoryPtr factory, const QVariantMap& saved, const QString& name)
    : m_factory(std::move(factory)), m_savedMap(saved), m_barcodeName(name), m_state(std::make_shared<RunState>(name))
{
    try
    {
        const std::shared_ptr<Model::Main> model = loadSavedBarcode(m_savedMap, m_factory);
        m_barcodeSize = Rendering::barcodeSize(*model, m_factory);
    }
    catch (const std::exception& e)
    {
        spdlog::error("Error getting barcode size in batch processor: {}", e.what());
        m_barcodeSize = QSizeF(-1, -1);
    }
}

BatchProcessor::~BatchProcessor()
{
    // A run left going by the wizard is not cancelled: it finishes on the pool and reports to the log. It holds its
    // own copies of everything it uses and touches the processor only through the state, under its mutex.
    {
        const std::lock_guard<std::mutex> lock(m_state->mutex);
        m_state->leaveToTheLog();
        m_state->detached = true;
    }
    m_state->answered.notify_all();
}

void BatchProcessor::leave(QJSValue callback)
{
    // A page that followed the run before another one took it over is going away: the run stays with the other.
    if (callback.isCallable() && !callback.strictlyEquals(m_callback))
        return;
    {
        const std::lock_guard<std::mutex> lock(m_state->mutex);
        m_state->leaveToTheLog();
    }
    m_state->answered.notify_all();
    // No report reaches the script any more; the function may hold the page's objects (and this processor).
    m_callback = QJSValue();
    // Nobody may hold this processor now but the script engine, which could collect it: it holds itself until the
    // run ends, so that the wizard can be opened on the run again and the run's end can be announced.
    if (m_runGoing && !m_keptForTheRun && QQmlEngine::objectOwnership(this) == QQmlEngine::JavaScriptOwnership)
    {
        QQmlEngine::setObjectOwnership(this, QQmlEngine::CppOwnership);
        m_keptForTheRun = true;
    }
}

void BatchProcessor::follow(QJSValue callback)
{
    if (!m_runGoing)
        return;
    bool ended = false;
    double progress = 1.0;
    QString status;
    {
        const std::lock_guard<std::mutex> lock(m_state->mutex);
        ended = !m_state->running;
        if (!ended)
        {
            progress = m_state->progress;
            status = m_state->status;
            if (m_state->left)
                spdlog::info("The batch wizard shows the batch run of '{}' again", m_state->barcodeName);
        }
        // The page sees how the run ends: its reports are handed over again, and its end is not announced.
        m_state->left = false;
    }
    if (m_keptForTheRun)
    {
        m_keptForTheRun = false;
        QQmlEngine::setObjectOwnership(this, QQmlEngine::JavaScriptOwnership);
    }
    m_callback = std::move(callback);
    // The page shows where the run is at once, not only at its next report. The callback may destroy the page.
    QJSValue function = m_callback;
    if (!function.isCallable())
        return;
    const QJSValue result = function.call({QJSValue(progress), QJSValue(ended), QJSValue(status)});
    if (result.isError())
        spdlog::warn("Batch progress callback failed: {}", result.toString());
}

void BatchProcessor::onRunEnded()
{
    bool unfollowed = false;
    QString summary;
    {
        const std::lock_guard<std::mutex> lock(m_state->mutex);
        unfollowed = m_state->left;
        summary = m_state->summary.join(QStringLiteral("; "));
    }
    m_runGoing = false;
    emit runningChanged();
    if (unfollowed && !summary.isEmpty())
        emit bannerRequested(QStringLiteral("The batch run of '%1' has ended: %2").arg(m_barcodeName, summary));
    if (m_keptForTheRun)
    {
        m_keptForTheRun = false;
        deleteLater();
    }
}

void BatchProcessor::endRuns()
{
    for (const Runs::Entry& entry : Runs::instance().take())
    {
        if (const std::shared_ptr<RunState> state = std::static_pointer_cast<RunState>(entry.state.lock()))
        {
            {
                const std::lock_guard<std::mutex> lock(state->mutex);
                if (state->running && !state->cancelled)
                    spdlog::warn("The program is closing: the batch run of '{}' stops after the barcodes in hand",
                                 state->barcodeName);
                state->cancelled = true;
                // Its remaining lines go to the log; nothing waits for this thread any more.
                state->left = true;
            }
            state->answered.notify_all();
        }
        QFuture<void> worker = entry.worker;
        worker.waitForFinished();
    }
}

QStringList BatchProcessor::supportedExtensions() const
{
    return Batch::supportedGridExtensions();
}

QStringList BatchProcessor::messages() const
{
    const std::lock_guard<std::mutex> lock(m_state->mutex);
    return m_state->messages;
}

QString BatchProcessor::exportedPath() const
{
    const std::lock_guard<std::mutex> lock(m_state->mutex);
    return m_state->exportedPath;
}

bool BatchProcessor::isRunning() const
{
    return m_worker.isRunning();
}

QVariantMap BatchProcessor::normalizeSettings(const QVariantMap& settings)
{
    const QVariant barcodes = settings.value(Batch::Keys::BARCODES);
    const int type = barcodes.userType();
    if (!barcodes.isValid() || barcodes.isNull() || type == QMetaType::QVariantList || type == QMetaType::QStringList)
        return settings;
    QVariantMap normalized = settings;
    normalized.insert(Batch::Keys::BARCODES, Batch::rowsToVariant(Batch::readDelimited(barcodes.toString().toUtf8())));
    return normalized;
}

void BatchProcessor::setSettings(const QVariantMap& settings)
{
    QVariantMap normalized;
    try
    {
        normalized = normalizeSettings(settings);
    }
    catch (const std::exception& e)
    {
        spdlog::error("Unable to read the batch data: {}", e.what());
        normalized = settings;
        normalized.insert(Batch::Keys::BARCODES, QVariant());
    }
    if (normalized == m_settings)
        return;
    m_settings = normalized;
    emit settingsChanged(m_settings);
}

void BatchProcessor::run(QVariantMap params, QJSValue callback)
{
    if (isRunning())
        return;
    m_callback = std::move(callback);
    {
        const std::lock_guard<std::mutex> lock(m_state->mutex);
        m_state->running = true;
    }
    m_runGoing = true;
    // The program ends every run before it quits: a run left going would otherwise outlive the services it uses.
    static std::once_flag endRunsAtQuit;
    if (QCoreApplication* app = QCoreApplication::instance())
        std::call_once(endRunsAtQuit,
                       [app] { connect(app, &QCoreApplication::aboutToQuit, &BatchProcessor::endRuns); });
    auto run = std::make_shared<Run>(this, std::move(params));
    m_worker = QtConcurrent::run([run]() { run->process(); });
    Runs::instance().add(m_state, m_worker);
    emit runningChanged();
}

void BatchProcessor::stop()
{
    if (!m_state->cancelled)
        m_state->cancelled = true;
}

Batch::BatchSourceGrid* BatchProcessor::makeGridData(QVariant grid, bool firstRowIsHeader)
{
    const Batch::GridRows rows = Batch::rowsFromVariant(grid);
    if (rows.empty())
        return nullptr;
    auto* result = new Batch::BatchSourceGrid();
    result->initFromRows(rows, firstRowIsHeader);
    QQmlEngine::setObjectOwnership(result, QQmlEngine::JavaScriptOwnership);
    return result;
}

QVariant BatchProcessor::readTable(const QString& path)
{
    QVariant table = Batch::rowsToVariant(Batch::readGridFile(path));
    if (table.isNull())
        throw Exception(QStringLiteral("Nothing was imported"));
    return table;
}

QVariant BatchProcessor::paste()
{
    try
    {
        QClipboard* clipboard =
            qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr;
        const QMimeData* mime = clipboard ? clipboard->mimeData(QClipboard::Clipboard) : nullptr;
        if (mime == nullptr || mime->formats().isEmpty())
            throw Exception(QStringLiteral("Clipboard is empty, cannot paste."));

        if (mime->hasUrls())
        {
            QStringList failures;
            for (const QUrl& url : mime->urls())
            {
                if (!url.isLocalFile())
                    continue;
                try
                {
                    return readTable(url.toLocalFile());
                }
                catch (const std::exception& e)
                {
                    failures.append(QStringLiteral(" - %1: %2").arg(url.toString(), QString::fromUtf8(e.what())));
                }
            }
            throw Exception(QStringLiteral("Failed to import any of those files:\n%1").arg(failures.join('\n')));
        }

        const QVariant table = Batch::rowsToVariant(Batch::readDelimited(mime->text().toUtf8()));
        if (table.isNull())
            throw Exception(QStringLiteral("Nothing was imported"));
        return table;
    }
    catch (const std::exception& e)
    {
        throwScriptError(QString::fromUtf8(e.what()));
        return QVariant();
    }
}

QVariant BatchProcessor::loadUrl(QUrl url)
{
    if (url.isLocalFile())
        return loadPath(url.toLocalFile());
    throwScriptError(QStringLiteral("This doesn't look like a local file: %1\n\nCan't load this.").arg(url.toString()));
    return QVariant();
}

QVariant BatchProcessor::loadPath(QString path)
{
    path = QDir::toNativeSeparators(path);
    try
    {
        return readTable(path);
    }
    catch (const std::exception& e)
    {
        throwScriptError(QStringLiteral("Unable to load file '%1': %2").arg(path, QString::fromUtf8(e.what())));
        return QVariant();
    }
}

void BatchProcessor::throwScriptError(const QString& message)
{
    if (QJSEngine* engine = qjsEngine(this))
        engine->throwError(message);
    else
        spdlog::error("{}", message);
}

QString BatchProcessor::sheetOverflowMessage(QVariantMap params) const
{
    const Batch::SheetSettings sheet = Batch::readSheetSettings(params);
    try
    {
        Rendering::checkPdfPageSize(QSizeF(sheet.sheetWidth, sheet.sheetHeight));
    }
    catch (const std::exception& e)
    {
        return QString::fromUtf8(e.what());
    }
    // Without the template's size no layout can be judged; the run itself then reports that size's error.
    if (!isValidSize(m_barcodeSize))
        return QString();
    return Batch::sheetOverflowMessage(sheet, m_barcodeSize);
}

QUrl BatchProcessor::fileUrl(QString path) const
{
    if (path.isEmpty())
        return QUrl();
    return QUrl::fromLocalFile(path);
}
