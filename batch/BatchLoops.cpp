#include "batch/BatchLoops.h"

#include "batch/BatchParameters.h"
#include "batch/RowProcessing.h"
#include "batch/SheetLayout.h"
#include "common/Exception.h"
#include "common/FileUtils.h"
#include "common/QStringFormatter.h"
#include "model/Main.h"
#include "model/SavedBarcode.h"
#include "rendering/Export.h"
#include "rendering/PdfPages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <spdlog/spdlog.h>

namespace Batch
{

namespace
{

const QString STATUS_EXPORTING = QStringLiteral("Exporting barcodes...");
const QString STATUS_ALMOST_THERE = QStringLiteral("Almost there...");
const QString STATUS_SAVING = QStringLiteral("Saving PDF...");
const QString STATUS_CANCELLED = QStringLiteral("Cancelled");

// The result lines and the error count pending for the callback.
class PendingLines
{
public:
    /// Appends a row's lines, its result line and the empty line after it; logs a failure.
    void addRow(const RowOutcome& row, const QString& result)
    {
        m_lines += row.lines;
        if (row.failed)
        {
            spdlog::error("Error processing barcode '{}': {}", row.label, row.failure);
            m_lines.append(QStringLiteral(" - FAILED: %1").arg(row.failure));
        }
        else
        {
            m_lines.append(result);
        }
        m_lines.append(QString());
        // A row that failed is a row in error too, so a caller can tell such a run from a clean one.
        if (row.problem || row.failed)
            ++m_errorCount;
    }

    void addLine(const QString& line) { m_lines.append(line); }
    int size() const { return m_lines.size(); }

    /// False when the callback asked to stop.
    bool reportWhenFull(const ProgressCallback& progress, double fraction)
    {
        if (m_lines.size() <= PENDING_LINES_LIMIT)
            return true;
        if (!progress(m_lines, fraction, m_errorCount, STATUS_EXPORTING))
            return false;
        m_lines.clear();
        return true;
    }

    bool report(const ProgressCallback& progress, double fraction, const QString& status)
    {
        const QStringList lines = std::exchange(m_lines, {});
        return progress(lines, fraction, m_errorCount, status);
    }

private:
    QStringList m_lines;
    int m_errorCount = 0;
};

void checkGrid(const std::shared_ptr<BatchSourceGrid>& grid)
{
    if (!grid || grid->columns().isEmpty() || grid->rowCount() == 0)
        throw Exception(QStringLiteral("No barcode data provided, cannot continue with the generation"));
}

void makeDirectory(const QString& directory)
{
    if (!QFileInfo(directory).isDir() && !QDir().mkpath(directory))
        throw Exception(QStringLiteral("Unable to create directory: '%1'").arg(directory));
}

// One row of the separate-files loop: rendered on a worker thread, then named in row order and written.
struct FileRow
{
    RowOutcome outcome;
    QString gridPath;
    QByteArray bytes;
    bool exportFailed = false;
    QString exportFailure;
    QString path;
    /// Overwriting: the writer creates the file when it is missing, else replaces it. Otherwise `path` is a name
    /// that was free when the row was named, and the row's folder, base name and suffix give another one when
    /// someone else has taken it by the time the file is complete.
    bool overwrite = false;
    QString directory;
    QString baseName;
    QString suffix;
    /// The folder takes names that differ only in case for one file.
    bool foldsCase = false;
};

FileRow renderFileRow(int row, const Model::SavedBarcode& savedTemplate, const BatchSourceGrid& grid,
                      const GeneratorsFactoryPtr& factory)
{
    FileRow file;
    file.outcome = prepareRow(
        row, savedTemplate, grid, factory, FixFailure::WithMessage, [&](const std::shared_ptr<Model::Main>& model) {
            file.gridPath = grid.value(row, BatchSourceGrid::FILE_NAME_COLUMN);
            if (file.gridPath.isEmpty())
                throw Exception(QStringLiteral("Output file name is not defined"));
            // Export errors are reported after the folder and the name, as they come first.
            try
            {
                file.bytes = Rendering::exportBarcode(*model, factory, QFileInfo(file.gridPath).suffix());
            }
            catch (const std::exception& e)
            {
                file.exportFailed = true;
                file.exportFailure = QString::fromUtf8(e.what());
            }
        });
    return file;
}

void fail(FileRow& file, const QString& message)
{
    file.outcome.failed = true;
    file.outcome.failure = message;
}

/// Rows rendered on the processor pool ahead of the loop (with more than one processor), which takes them in row
/// order. The loop bounds how many rows may wait to be taken, and so the memory of their exported bytes. Rendering
/// has no side effects, so rows rendered but never taken (after a cancel) leave nothing behind.
class RenderAhead
{
public:
    RenderAhead(int count, std::function<FileRow(int)> render)
        : m_tasks(TaskGroup::Pool::Processors), m_render(std::move(render)), m_count(count),
          m_window(ROWS_AHEAD_PER_THREAD * m_tasks.threads()), m_limit(MIN_ROWS_AHEAD_PER_THREAD * m_tasks.threads()),
          m_rows(static_cast<size_t>(m_window)), m_ready(static_cast<size_t>(m_window), -1)
    {
        // With one processor a renderer beside the loop runs only while the loop waits: the loop renders every row
        // itself, in one thread's memory and caches instead of two.
        const int renderers = m_tasks.threads() > 1 ? std::min(count, m_tasks.threads()) : 0;
        for (int t = 0; t < renderers; ++t)
            m_tasks.run([this] { renderRows(); });
    }

    ~RenderAhead()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_space.notify_all();
        m_tasks.wait();
    }

    RenderAhead(const RenderAhead&) = delete;
    RenderAhead& operator=(const RenderAhead&) = delete;

    /// The processors rows are rendered on; with one, the loop renders every row itself.
    int processors() const { return m_tasks.threads(); }

    /// Lets renderers go up to `rows` rows ahead of the last row taken, within the window's bounds.
    void setRowsAhead(int rows)
    {
        rows = std::clamp(rows, MIN_ROWS_AHEAD_PER_THREAD * m_tasks.threads(), m_window);
        std::unique_lock<std::mutex> lock(m_mutex);
        const bool wake = rows > m_limit && m_renderersWaiting > 0;
        m_limit = rows;
        lock.unlock();
        if (wake)
            m_space.notify_all();
    }

    /// The rendered row; rows are taken once each, in order. A row no renderer has begun is rendered here: only rows
    /// in a renderer's hands are waited for, so the loop goes on when every renderer is busy and also when no thread
    /// of the pool could be started at all.
    FileRow take(int row)
    {
        const size_t slot = static_cast<size_t>(row % m_window);
        std::unique_lock<std::mutex> lock(m_mutex);
        FileRow file;
        if (m_ready[slot] != row && m_next == row)
        {
            ++m_next;
            lock.unlock();
            file = m_render(row);
            lock.lock();
        }
        else
        {
            m_waitingFor = row;
            m_rowReady.wait(lock, [&] { return m_ready[slot] == row; });
            m_waitingFor = -1;
            file = std::move(m_rows[slot]);
            m_ready[slot] = -1;
        }
        m_taken = row + 1;
        const bool wake = m_renderersWaiting > 0;
        lock.unlock();
        // One more row may be rendered.
        if (wake)
            m_space.notify_one();
        return file;
    }

private:
    static constexpr int ROWS_AHEAD_PER_THREAD = 32;
    static constexpr int MIN_ROWS_AHEAD_PER_THREAD = 2;

    void renderRows()
    {
        for (;;)
        {
            int row = 0;
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                ++m_renderersWaiting;
                m_space.wait(lock, [&] { return m_stop || m_next >= m_count || m_next < m_taken + m_limit; });
                --m_renderersWaiting;
                if (m_stop || m_next >= m_count)
                    return;
                row = m_next++;
            }
            FileRow file = m_render(row);
            bool wake = false;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_rows[static_cast<size_t>(row % m_window)] = std::move(file);
                m_ready[static_cast<size_t>(row % m_window)] = row;
                wake = m_waitingFor == row;
            }
            // Only the loop waits for rows, and only for the next one in order.
            if (wake)
                m_rowReady.notify_one();
        }
    }

    TaskGroup m_tasks;
    std::function<FileRow(int)> m_render;
    const int m_count;
    const int m_window;
    int m_limit;
    std::mutex m_mutex;
    /// The loop waits here for row m_waitingFor.
    std::condition_variable m_rowReady;
    /// Renderers wait here for room in the window.
    std::condition_variable m_space;
    int m_waitingFor = -1;
    int m_renderersWaiting = 0;
    std::vector<FileRow> m_rows;
    /// The row held by each slot, or -1.
    std::vector<int> m_ready;
    int m_next = 0;
    int m_taken = 0;
    bool m_stop = false;
};

// A path as one file: absolute, without "." and ".." parts, and case-folded in a folder that takes names differing
// only in case for one file. The naming strategies make such paths already, and they are taken as they are: the loop
// asks for a key per row.
QString pathKey(const QString& path, bool foldsCase)
{
    QString key = path;
    if (!path.startsWith(QLatin1Char('/')) || path.contains(QLatin1String("/.")) || path.contains(QLatin1String("//")))
        key = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    return foldsCase ? key.toCaseFolded() : key;
}

/// The file names of one separate-files run, given out in row order. No row's file replaces a file written earlier
/// in the same run, also where two names differ only in case in a folder that takes them for one file (FAT, exFAT,
/// SMB shares: such a folder is found out once, and its names are compared case-folded): when overwriting, a row whose
/// path was given out already takes the next name of the free-name numbering that is neither given out nor another
/// row's own path (a file of that name from before the run is replaced); otherwise every name is one that no file had
/// and no earlier row was given. A file takes its name only once it is complete (the writers), so a name is never
/// claimed by an empty file. The numbering of each base name goes on where it got to, so that many rows of one name
/// cost as little as rows of different names.
class RunNames
{
public:
    RunNames(const BatchSourceGrid& grid, bool overwrite) : m_grid(grid), m_overwrite(overwrite)
    {
        m_given.reserve(grid.rowCount());
    }

    /// Names the row's file: its folder (made when missing, stale temporary files of ours removed from it and its
    /// handling of case found out, once), and its path.
    void claim(FileRow& file)
    {
        try
        {
            const QFileInfo info(file.gridPath);
            const QString directory = QDir::toNativeSeparators(info.absolutePath());
            auto folder = m_folders.find(directory);
            if (folder == m_folders.end())
            {
                makeDirectory(directory);
                if (const int removed = removeStaleTemporaryFiles(directory))
                    spdlog::info("Removed {} temporary files left by an earlier run from '{}'", removed, directory);
                folder = m_folders.insert(directory, folderFoldsCase(directory));
            }
            const bool folds = folder.value();
            const QString baseName = sanitizeFileName(info.completeBaseName(), info.suffix());
            std::lock_guard<std::mutex> lock(m_mutex);
            if (file.exportFailed)
            {
                if (!m_overwrite)
                    reserveFreeName(directory, baseName, info.suffix());
                return fail(file, file.exportFailure);
            }
            if (!m_overwrite)
            {
                file.directory = directory;
                file.baseName = baseName;
                file.suffix = info.suffix();
                file.foldsCase = folds;
                file.path = reserveFreeName(
                    directory, baseName, info.suffix(),
                    [&](const QString& candidate) {
                        return !m_given.contains(pathKey(candidate, folds)) && !QFileInfo::exists(candidate);
                    },
                    m_memory);
                m_given.insert(pathKey(file.path, folds));
                return;
            }
            file.overwrite = true;
            QString key = pathKey(file.gridPath, folds);
            if (!m_given.contains(key))
            {
                file.path = QDir::toNativeSeparators(file.gridPath);
            }
            else
            {
                const QSet<QString>& ownPaths = rowsOwnPaths(folds);
                file.path = reserveFreeName(
                    directory, baseName, info.suffix(),
                    [&](const QString& candidate) {
                        const QString candidateKey = pathKey(candidate, folds);
                        return !m_given.contains(candidateKey) && !ownPaths.contains(candidateKey);
                    },
                    m_memory);
                key = pathKey(file.path, folds);
            }
            m_given.insert(key);
        }
        catch (const std::exception& e)
        {
            fail(file, QString::fromUtf8(e.what()));
        }
    }

    /// A writer's complete file whose name was taken meanwhile by someone else takes the next free name of its
    /// numbering that no row was given; returns that path. Throws as PendingFile and reserveFreeName do.
    QString nameAgain(const FileRow& file, PendingFile& pending)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const QString path = reserveFreeName(
            file.directory, file.baseName, file.suffix,
            [&](const QString& candidate) {
                return !m_given.contains(pathKey(candidate, file.foldsCase)) && pending.nameIfFree(candidate);
            },
            m_memory);
        m_given.insert(pathKey(path, file.foldsCase));
        return path;
    }

private:
    /// Every row's own path, gathered when two rows first share one; case-folded for a folder that folds case.
    const QSet<QString>& rowsOwnPaths(bool foldsCase)
    {
        QSet<QString>& paths = foldsCase ? m_ownPathsFolded : m_ownPaths;
        if (paths.isEmpty())
        {
            const int count = m_grid.rowCount();
            paths.reserve(count);
            for (int row = 0; row < count; ++row)
                paths.insert(pathKey(m_grid.value(row, BatchSourceGrid::FILE_NAME_COLUMN), foldsCase));
        }
        return paths;
    }

    const BatchSourceGrid& m_grid;
    const bool m_overwrite;
    /// Each folder named so far, and whether it folds case.
    QHash<QString, bool> m_folders;
    /// The loop names rows while writers may ask for a name again.
    std::mutex m_mutex;
    /// The paths given out so far; when overwriting, also every row's own path.
    QSet<QString> m_given;
    QSet<QString> m_ownPaths;
    QSet<QString> m_ownPathsFolded;
    FreeNameMemory m_memory;
};

void writeRow(FileRow& file, RunNames& names)
{
    try
    {
        // The file is complete before it has a name: a run killed meanwhile leaves no cut file under it.
        PendingFile pending(file.path, file.bytes);
        if (!pending.nameIfFree(file.path))
        {
            if (file.overwrite)
                pending.replace(file.path);
            else
                file.path = names.nameAgain(file, pending);
        }
    }
    catch (const std::exception& e)
    {
        fail(file, QString::fromUtf8(e.what()));
    }
    file.bytes.clear();
}

// The exported bytes that rows rendered ahead of the loop may hold, roughly.
constexpr qint64 BYTES_AHEAD = 64 << 20;

// Rows and bytes handed to one writer task at most.
constexpr int ROWS_PER_WRITE_TASK = 8;
constexpr qint64 BYTES_PER_WRITE_TASK = 4 << 20;

} // namespace

void exportToSeparateFiles(const QVariantMap& templateMap, const std::shared_ptr<BatchSourceGrid>& grid, bool overwrite,
                           const GeneratorsFactoryPtr& factory, const ProgressCallback& progress, const StopCheck& stop)
{
    checkGrid(grid);
    const BatchSourceGrid& source = *grid;
    const int count = grid->rowCount();
    PendingLines pending;
    RunNames names(source, overwrite);
    // Rows are rendered ahead on every core and taken here in row order, named, and written on the writer pool
    // while the next rows render. Each group of rows up to a progress report is written completely before the
    // callback runs, so a cancelled run leaves nothing of the rows after that report, and result lines keep the
    // row order.
    // The template is read once; every row loads its own document from it.
    const Model::SavedBarcode savedTemplate(templateMap);
    RenderAhead ahead(count, [&](int row) { return renderFileRow(row, savedTemplate, source, factory); });
    // The rows of the current group, read by the writers: declared before them, so that the writers are waited for
    // before the rows go, whichever way this function ends.
    std::vector<std::unique_ptr<FileRow>> group;
    // Rows go to the writers a few at a time: one task per row would wake a thread per row.
    std::vector<FileRow*> batch;
    qint64 batchBytes = 0;
    TaskGroup writes(TaskGroup::Pool::Writers);
    // Each writer with a task in hand and one waiting; with one processor the writers take turns with the loop
    // anyway, and rows waiting for them only hold memory that each run touches afresh.
    const int tasksInFlight = ahead.processors() > 1 ? 2 * writes.threads() : 2;
    const auto sendBatch = [&] {
        if (batch.empty())
            return;
        writes.waitUntilFewer(tasksInFlight);
        writes.run([rows = std::move(batch), &names] {
            for (FileRow* row : rows)
                writeRow(*row, names);
        });
        batch.clear();
        batchBytes = 0;
    };
    const auto finishGroup = [&] {
        sendBatch();
        writes.wait();
        for (const std::unique_ptr<FileRow>& row : group)
            pending.addRow(row->outcome, QStringLiteral(" - EXPORTED TO: %1").arg(row->path));
        group.clear();
    };
    qint64 takenBytes = 0;
    int lines = pending.size();
    for (int r = 0; r < count; ++r)
    {
        if (stop && stop())
        {
            // The rows in hand are written to the end; nothing after them is started.
            finishGroup();
            pending.report(progress, static_cast<double>(r) / count, STATUS_CANCELLED);
            return;
        }
        group.push_back(std::make_unique<FileRow>(ahead.take(r)));
        FileRow& file = *group.back();
        // Rows ahead: as many as BYTES_AHEAD holds at the mean size so far.
        takenBytes += file.bytes.size();
        ahead.setRowsAhead(static_cast<int>(std::min<qint64>(BYTES_AHEAD * (r + 1) / std::max<qint64>(1, takenBytes),
                                                             std::numeric_limits<int>::max())));
        // Every row ends with its result line and an empty line.
        lines += file.outcome.lines.size() + 2;
        if (!file.outcome.failed)
            names.claim(file);
        if (!file.outcome.failed)
        {
            batch.push_back(&file);
            batchBytes += file.bytes.size();
            if (static_cast<int>(batch.size()) >= ROWS_PER_WRITE_TASK || batchBytes >= BYTES_PER_WRITE_TASK)
                sendBatch();
        }
        if (lines <= PENDING_LINES_LIMIT && r + 1 < count)
            continue;
        finishGroup();
        if (!pending.reportWhenFull(progress, static_cast<double>(r) / count))
            return;
        lines = pending.size();
    }
    pending.report(progress, 1.0, STATUS_ALMOST_THERE);
}

QString exportToSingleFile(const QVariantMap& templateMap, const std::shared_ptr<BatchSourceGrid>& grid,
                           const QString& outputFile, bool overwrite, const GeneratorsFactoryPtr& factory,
                           const ProgressCallback& progress, const StopCheck& stop)
{
    checkGrid(grid);
    const QFileInfo output(outputFile);
    if (output.suffix().toLower() != QLatin1String("pdf"))
        throw Exception(QStringLiteral("Output path '%1' is not a PDF file").arg(QDir::toNativeSeparators(outputFile)));
    const QString directory = QDir::toNativeSeparators(output.absolutePath());
    makeDirectory(directory);

    const Model::SavedBarcode savedTemplate(templateMap);
    const std::shared_ptr<Model::Main> sheetTemplate = loadSavedBarcode(savedTemplate, factory);
    const SheetSettings sheet = readSheetSettings(sheetTemplate->metadata(BATCH_SETTINGS_METADATA).toMap());
    // Refused before any row is processed: the PDF writer could only fail once every barcode was rendered.
    Rendering::checkPdfPageSize(QSizeF(sheet.sheetWidth, sheet.sheetHeight));
    // Every slot has the template's size, whatever a row's data does to its own barcode: the sheets keep the pitch
    // of the label stock and of the wizard's preview. Slots past the sheet's edge would lose their labels from the
    // PDF: the layout is refused before any row.
    const QSizeF slotSize = Rendering::barcodeSize(*sheetTemplate, factory);
    checkSlotsOnSheet(sheet, slotSize);

    PendingLines pending;
    std::vector<std::shared_ptr<Model::Main>> prepared;
    const int count = grid->rowCount();
    const auto stopped = [&](double fraction) {
        if (!stop || !stop())
            return false;
        pending.report(progress, fraction, STATUS_CANCELLED);
        return true;
    };
    for (int i = 0; i < count; ++i)
    {
        if (stopped(static_cast<double>(i) / count * 0.9))
            return QString();
        QSizeF rowSize;
        RowOutcome row = prepareRow(i, savedTemplate, *grid, factory, FixFailure::Plain,
                                    [&](const std::shared_ptr<Model::Main>& model) {
                                        rowSize = Rendering::barcodeSize(*model, factory);
                                        prepared.push_back(model);
                                    });
        if (!row.failed && exceedsSlot(rowSize, slotSize))
            row.lines.append(oversizeWarning(row.label, rowSize, slotSize));
        pending.addRow(row, QStringLiteral(" - GENERATED"));
        if (!pending.reportWhenFull(progress, static_cast<double>(i) / count * 0.9))
            return QString();
    }
    pending.report(progress, 0.9, STATUS_ALMOST_THERE);

    const QList<Rendering::Page> pages = layoutSheets(prepared, sheet, slotSize);
    pending.addLine(QStringLiteral("Generating PDF, this may take a while..."));
    if (!pending.report(progress, 0.91, QStringLiteral("Pages prepared, generating output...")))
        return QString();
    const QByteArray bytes = Rendering::exportPdfPages(pages, factory);
    if (stopped(0.97))
        return QString();

    if (const int removed = removeStaleTemporaryFiles(directory))
        spdlog::info("Removed {} temporary files left by an earlier run from '{}'", removed, directory);
    const QString path = QDir::toNativeSeparators(output.absoluteFilePath());
    if (overwrite)
    {
        if (output.exists())
        {
            pending.addLine(QStringLiteral("WARNING: File '%1' exists, overwriting").arg(path));
            pending.report(progress, 0.98, STATUS_SAVING);
        }
        pending.report(progress, 0.99, STATUS_SAVING);
        writeFile(path, bytes);
        return path;
    }

    // The complete PDF takes the first free name of the numbering and never replaces a file: a name that another run
    // or program takes while this one is saving is skipped, so neither PDF is lost.
    PendingFile file(path, bytes, QString(), true);
    const QString written = reserveFreeName(directory, output.completeBaseName(), output.suffix(),
                                            [&](const QString& candidate) { return file.nameIfFree(candidate); });
    if (written != path)
    {
        pending.addLine(QStringLiteral("WARNING: File '%1' exists, saving to '%2'").arg(path, written));
        pending.report(progress, 0.98, STATUS_SAVING);
    }
    pending.report(progress, 0.99, STATUS_SAVING);
    return written;
}

} // namespace Batch
