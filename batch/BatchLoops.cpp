#include "batch/BatchLoops.h"

#include "batch/BatchParameters.h"
#include "batch/RowProcessing.h"
#include "batch/SheetLayout.h"
#include "common/Exception.h"
#include "common/FileUtils.h"
#include "common/QStringFormatter.h"
#include "model/Main.h"
#include "rendering/Export.h"
#include "rendering/PdfPages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <spdlog/spdlog.h>

namespace Batch
{

namespace
{

const QString STATUS_EXPORTING = QStringLiteral("Exporting barcodes...");
const QString STATUS_ALMOST_THERE = QStringLiteral("Almost there...");
const QString STATUS_SAVING = QStringLiteral("Saving PDF...");

// Rows prepared at once by the separate-files loop: enough to keep every core busy, few enough to bound the memory
// of the exported bytes held before they are written.
constexpr int ROWS_PER_ROUND = 64;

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

// One row of the separate-files loop: rendered on a helper thread, written in row order.
struct FileRow
{
    RowOutcome outcome;
    QString gridPath;
    QByteArray bytes;
    bool exportFailed = false;
    QString exportFailure;
    QString path;
};

FileRow renderFileRow(int row, const QVariantMap& templateMap, const BatchSourceGrid& grid,
                      const GeneratorsFactoryPtr& factory)
{
    FileRow file;
    file.outcome = prepareRow(
        row, templateMap, grid, factory, FixFailure::WithMessage, [&](const std::shared_ptr<Model::Main>& model) {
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

// Folder, free name and, unless overwriting, an empty file that holds the name for this row until it is written,
// so that the next rows of the round see it taken.
void claimPath(FileRow& file, bool overwrite)
{
    try
    {
        const QFileInfo info(file.gridPath);
        const QString directory = QDir::toNativeSeparators(info.absolutePath());
        makeDirectory(directory);
        QString path = overwrite ? file.gridPath
                                 : reserveFreeName(directory, sanitizeFileName(info.completeBaseName(), info.suffix()),
                                                   info.suffix());
        file.path = QDir::toNativeSeparators(path);
        if (file.exportFailed)
            return fail(file, file.exportFailure);
        if (!overwrite)
        {
            QFile placeholder(file.path);
            if (!placeholder.open(QIODevice::WriteOnly | QIODevice::NewOnly))
                throw Exception(QStringLiteral("Unable to reserve the file name '%1'").arg(file.path));
        }
    }
    catch (const std::exception& e)
    {
        fail(file, QString::fromUtf8(e.what()));
    }
}

void writeRow(FileRow& file, bool overwrite)
{
    try
    {
        writeFile(file.path, file.bytes);
    }
    catch (const std::exception& e)
    {
        if (!overwrite)
            QFile::remove(file.path);
        fail(file, QString::fromUtf8(e.what()));
    }
    file.bytes.clear();
}

// Atomic writes wait on the disk's sync far more than on the processor: more writers than cores keep it busy.
constexpr int WRITER_THREADS = 32;

// Claims the names of rows [first, last] of a round in row order; returns the rows to write. Rows that overwrite a
// path claimed earlier in the same group are written first, in row order, so the later row's file stays.
std::vector<int> claimFiles(std::vector<FileRow>& rows, int first, int last, bool overwrite)
{
    std::vector<int> claimed;
    QSet<QString> paths;
    for (int r = first; r <= last; ++r)
    {
        FileRow& file = rows[r];
        if (file.outcome.failed)
            continue;
        claimPath(file, overwrite);
        if (file.outcome.failed)
            continue;
        if (paths.contains(file.path))
        {
            BackgroundFor(static_cast<int>(claimed.size()), WRITER_THREADS,
                          [&](int k) { writeRow(rows[claimed[k]], overwrite); });
            claimed.clear();
            paths.clear();
        }
        paths.insert(file.path);
        claimed.push_back(r);
    }
    return claimed;
}

std::vector<FileRow> renderRound(int start, int size, const QVariantMap& templateMap, const BatchSourceGrid& grid,
                                 const GeneratorsFactoryPtr& factory)
{
    std::vector<FileRow> rows(static_cast<size_t>(size));
    parallelFor(size, [&](int k) { rows[k] = renderFileRow(start + k, templateMap, grid, factory); });
    return rows;
}

} // namespace

void exportToSeparateFiles(const QVariantMap& templateMap, const std::shared_ptr<BatchSourceGrid>& grid, bool overwrite,
                           const GeneratorsFactoryPtr& factory, const ProgressCallback& progress)
{
    checkGrid(grid);
    const BatchSourceGrid& source = *grid;
    const int count = grid->rowCount();
    PendingLines pending;
    // Rendering has no side effects, so rows are rendered a round at a time on every core, the next round while the
    // files of the last one are written. Files are written only up to the row at which the callback runs, so a
    // cancelled run leaves nothing of the rows after that row, and result lines keep the row order.
    std::vector<FileRow> rows = renderRound(0, std::min(ROWS_PER_ROUND, count), templateMap, source, factory);
    for (int start = 0; start < count; start += ROWS_PER_ROUND)
    {
        const int size = static_cast<int>(rows.size());
        const int nextStart = start + size;
        std::vector<FileRow> next;
        int first = 0;
        int lines = pending.size();
        for (int k = 0; k < size; ++k)
        {
            // Every row ends with its result line and an empty line.
            lines += rows[k].outcome.lines.size() + 2;
            const bool last = k + 1 == size;
            if (lines <= PENDING_LINES_LIMIT && !last)
                continue;
            const std::vector<int> claimed = claimFiles(rows, first, k, overwrite);
            {
                BackgroundFor writes(static_cast<int>(claimed.size()), WRITER_THREADS,
                                     [&](int c) { writeRow(rows[claimed[c]], overwrite); });
                if (last && nextStart < count)
                    next = renderRound(nextStart, std::min(ROWS_PER_ROUND, count - nextStart), templateMap, source,
                                       factory);
            }
            for (int r = first; r <= k; ++r)
                pending.addRow(rows[r].outcome, QStringLiteral(" - EXPORTED TO: %1").arg(rows[r].path));
            if (!pending.reportWhenFull(progress, static_cast<double>(start + k) / count))
                return;
            first = k + 1;
            lines = pending.size();
        }
        rows = std::move(next);
    }
    pending.report(progress, 1.0, STATUS_ALMOST_THERE);
}

QString exportToSingleFile(const QVariantMap& templateMap, const std::shared_ptr<BatchSourceGrid>& grid,
                           const QString& outputFile, bool overwrite, const GeneratorsFactoryPtr& factory,
                           const ProgressCallback& progress)
{
    checkGrid(grid);
    const QFileInfo output(outputFile);
    if (output.suffix().toLower() != QLatin1String("pdf"))
        throw Exception(QStringLiteral("Output path '%1' is not a PDF file").arg(QDir::toNativeSeparators(outputFile)));
    const QString directory = QDir::toNativeSeparators(output.absolutePath());
    makeDirectory(directory);

    const std::shared_ptr<Model::Main> sheetTemplate = loadSavedBarcode(templateMap, factory);
    const SheetSettings sheet = readSheetSettings(sheetTemplate->metadata(BATCH_SETTINGS_METADATA).toMap());
    // Refused before any row is processed: the PDF writer could only fail once every barcode was rendered.
    Rendering::checkPdfPageSize(QSizeF(sheet.sheetWidth, sheet.sheetHeight));

    PendingLines pending;
    std::vector<std::shared_ptr<Model::Main>> prepared;
    std::vector<QSizeF> sizes;
    const int count = grid->rowCount();
    for (int i = 0; i < count; ++i)
    {
        const RowOutcome row = prepareRow(i, templateMap, *grid, factory, FixFailure::Plain,
                                          [&](const std::shared_ptr<Model::Main>& model) {
                                              const QSizeF size = Rendering::barcodeSize(*model, factory);
                                              prepared.push_back(model);
                                              sizes.push_back(size);
                                          });
        pending.addRow(row, QStringLiteral(" - GENERATED"));
        if (!pending.reportWhenFull(progress, static_cast<double>(i) / count * 0.9))
            return QString();
    }
    pending.report(progress, 0.9, STATUS_ALMOST_THERE);

    // A row's data can make its barcode larger than the template's: every slot holds the largest one placed.
    const QList<Rendering::Page> pages = layoutSheets(prepared, sheet, largestSize(sizes));
    pending.addLine(QStringLiteral("Generating PDF, this may take a while..."));
    if (!pending.report(progress, 0.91, QStringLiteral("Pages prepared, generating output...")))
        return QString();
    const QByteArray bytes = Rendering::exportPdfPages(pages, factory);

    QString path = QDir::toNativeSeparators(output.absoluteFilePath());
    if (output.exists())
    {
        if (overwrite)
        {
            pending.addLine(QStringLiteral("WARNING: File '%1' exists, overwriting").arg(path));
        }
        else
        {
            const QString freePath = reserveFreeName(directory, output.completeBaseName(), output.suffix());
            pending.addLine(QStringLiteral("WARNING: File '%1' exists, saving to '%2'").arg(path, freePath));
            path = freePath;
        }
        pending.report(progress, 0.98, STATUS_SAVING);
    }
    pending.report(progress, 0.99, STATUS_SAVING);
    writeFile(path, bytes);
    return path;
}

} // namespace Batch
