#include "batch/BatchLoops.h"

#include "batch/BatchParameters.h"
#include "batch/SheetLayout.h"
#include "common/Exception.h"
#include "common/FileUtils.h"
#include "common/QStringFormatter.h"
#include "model/DataRecord.h"
#include "model/Main.h"
#include "rendering/Export.h"
#include "rendering/PdfPages.h"

#include <QDir>
#include <QFileInfo>
#include <spdlog/spdlog.h>

namespace Batch
{

namespace
{

const QString STATUS_EXPORTING = QStringLiteral("Exporting barcodes...");
const QString STATUS_ALMOST_THERE = QStringLiteral("Almost there...");
const QString STATUS_SAVING = QStringLiteral("Saving PDF...");

enum class FixFailure
{
    WithMessage,
    Plain,
};

using RowStep = std::function<void(const std::shared_ptr<Model::Main>& model, QStringList& lines)>;

// The part of a row that both loops share, and the lines and error count pending for the callback.
class RowRunner
{
public:
    RowRunner(const QVariantMap& templateMap, const std::shared_ptr<BatchSourceGrid>& grid,
              const GeneratorsFactoryPtr& factory, FixFailure fixFailure)
        : m_template(templateMap), m_grid(grid), m_factory(factory), m_fixFailure(fixFailure)
    {
    }

    void run(int row, const RowStep& step)
    {
        const QString fallback = QStringLiteral("#%1").arg(row + 1);
        const DataRecord record = m_grid->record(row);
        const QString label = DataRecord::toString(record, fallback);
        m_lines.append(QStringLiteral("Processing barcode '%1'...").arg(label));
        bool counted = false;
        try
        {
            const std::shared_ptr<Model::Main> model = loadSavedBarcode(m_template, m_factory);
            if (!model->applyData(record))
                throw Exception(QStringLiteral("Unable to parse this barcode, skipping"));
            model->set_textVariables(record.variables, true);
            const ProblemInfo problem = checkNeedsFixing(*model, m_factory);
            if (problem.hasProblem)
            {
                ++m_errorCount;
                counted = true;
                m_lines.append(QStringLiteral(" - ERROR: %1").arg(problem.message));
                fix(*model);
                m_lines.append(QStringLiteral(" - FIXED TO: \"%1\"")
                                   .arg(DataRecord::toString(DataRecord::fromModel(*model), fallback)));
            }
            step(model, m_lines);
        }
        catch (const std::exception& e)
        {
            spdlog::error("Error processing barcode '{}': {}", label, e.what());
            m_lines.append(QStringLiteral(" - FAILED: %1").arg(QString::fromUtf8(e.what())));
            // A row that failed is a row in error, so a caller can tell such a run from a clean one.
            if (!counted)
                ++m_errorCount;
        }
        m_lines.append(QString());
    }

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

    void addLine(const QString& line) { m_lines.append(line); }

private:
    void fix(Model::Main& model)
    {
        if (!model.supportsFixing())
            throw Exception(QStringLiteral("Can't fix this barcode"));
        const ProblemInfo fixed = fixModel(model, m_factory);
        if (!fixed.hasProblem)
            return;
        if (m_fixFailure == FixFailure::Plain)
            throw Exception(QStringLiteral("Fixing failed"));
        throw Exception(QStringLiteral("Fixing failed: %1").arg(fixed.message));
    }

    const QVariantMap& m_template;
    std::shared_ptr<BatchSourceGrid> m_grid;
    GeneratorsFactoryPtr m_factory;
    FixFailure m_fixFailure;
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
    if (!QDir().mkpath(directory))
        throw Exception(QStringLiteral("Unable to create directory: '%1'").arg(directory));
}

void exportRow(const Model::Main& model, const QString& gridPath, bool overwrite, const GeneratorsFactoryPtr& factory,
               QStringList& lines)
{
    if (gridPath.isEmpty())
        throw Exception(QStringLiteral("Output file name is not defined"));
    const QFileInfo info(gridPath);
    const QString directory = QDir::toNativeSeparators(info.absolutePath());
    if (!QFileInfo(directory).isDir())
        makeDirectory(directory);
    QString path =
        overwrite ? gridPath
                  : reserveFreeName(directory, sanitizeFileName(info.completeBaseName(), info.suffix()), info.suffix());
    path = QDir::toNativeSeparators(path);
    writeFile(path, Rendering::exportBarcode(model, factory, info.suffix()));
    lines.append(QStringLiteral(" - EXPORTED TO: %1").arg(path));
}

} // namespace

void exportToSeparateFiles(const QVariantMap& templateMap, const std::shared_ptr<BatchSourceGrid>& grid, bool overwrite,
                           const GeneratorsFactoryPtr& factory, const ProgressCallback& progress)
{
    checkGrid(grid);
    RowRunner runner(templateMap, grid, factory, FixFailure::WithMessage);
    const int count = grid->rowCount();
    for (int i = 0; i < count; ++i)
    {
        runner.run(i, [&](const std::shared_ptr<Model::Main>& model, QStringList& lines) {
            exportRow(*model, grid->value(i, BatchSourceGrid::FILE_NAME_COLUMN), overwrite, factory, lines);
        });
        if (!runner.reportWhenFull(progress, static_cast<double>(i) / count))
            return;
    }
    runner.report(progress, 1.0, STATUS_ALMOST_THERE);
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
    if (!QFileInfo(directory).isDir())
        makeDirectory(directory);

    const std::shared_ptr<Model::Main> sheetTemplate = loadSavedBarcode(templateMap, factory);
    const SheetSettings sheet = readSheetSettings(sheetTemplate->metadata(BATCH_SETTINGS_METADATA).toMap());
    // Refused before any row is processed: the PDF writer could only fail once every barcode was rendered.
    Rendering::checkPdfPageSize(QSizeF(sheet.sheetWidth, sheet.sheetHeight));

    RowRunner runner(templateMap, grid, factory, FixFailure::Plain);
    std::vector<std::shared_ptr<Model::Main>> prepared;
    std::vector<QSizeF> sizes;
    const int count = grid->rowCount();
    for (int i = 0; i < count; ++i)
    {
        runner.run(i, [&](const std::shared_ptr<Model::Main>& model, QStringList& lines) {
            const QSizeF size = Rendering::barcodeSize(*model, factory);
            prepared.push_back(model);
            sizes.push_back(size);
            lines.append(QStringLiteral(" - GENERATED"));
        });
        if (!runner.reportWhenFull(progress, static_cast<double>(i) / count * 0.9))
            return QString();
    }
    runner.report(progress, 0.9, STATUS_ALMOST_THERE);

    // A row's data can make its barcode larger than the template's: every slot holds the largest one placed.
    const QList<Rendering::Page> pages = layoutSheets(prepared, sheet, largestSize(sizes));
    runner.addLine(QStringLiteral("Generating PDF, this may take a while..."));
    if (!runner.report(progress, 0.91, QStringLiteral("Pages prepared, generating output...")))
        return QString();
    const QByteArray bytes = Rendering::exportPdfPages(pages, factory);

    QString path = QDir::toNativeSeparators(output.absoluteFilePath());
    if (output.exists())
    {
        if (overwrite)
        {
            runner.addLine(QStringLiteral("WARNING: File '%1' exists, overwriting").arg(path));
        }
        else
        {
            const QString freePath = reserveFreeName(directory, output.completeBaseName(), output.suffix());
            runner.addLine(QStringLiteral("WARNING: File '%1' exists, saving to '%2'").arg(path, freePath));
            path = freePath;
        }
        runner.report(progress, 0.98, STATUS_SAVING);
    }
    runner.report(progress, 0.99, STATUS_SAVING);
    writeFile(path, bytes);
    return path;
}

} // namespace Batch
