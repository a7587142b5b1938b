/*
 * Gives each row of a batch grid its output path, taken from a column, a running number or the
 * row's own data. The three makers build a list of paths in row order and append it as the hidden
 * file name column in one step at the end, so an exception on the way leaves the grid unchanged.
 * OutputPattern splits the user's pattern into directory, prefix and extension and puts the paths
 * together again.
 */
#include "batch/FileNaming.h"

#include "batch/ExportNameScript.h"
#include "common/Exception.h"
#include "common/FileUtils.h"
#include "common/QStringFormatter.h"
#include "model/Main.h"

#include <QDir>
#include <QFileInfo>
#include <spdlog/spdlog.h>

namespace Batch
{

namespace
{

void logPattern(const OutputPattern& pattern)
{
    spdlog::info(" - target directory: {}", pattern.directory);
    spdlog::info(" - output prefix: {}", pattern.prefix);
    spdlog::info(" - output extension: {}", pattern.extension.toUpper());
}

// Whether the record fills the document. A record that cannot (its variables run away) keeps its own text as the
// name; the row then fails in the loop with the reason.
bool appliesTo(Model::Main& model, const DataRecord& record)
{
    try
    {
        return model.applyData(record);
    }
    catch (const std::exception&)
    {
        return false;
    }
}

// Counts by repeated division; 0 has one digit, 1000 has four.
int decimalDigits(quint64 value)
{
    int digits = 1;
    while (value >= 10)
    {
        value /= 10;
        ++digits;
    }
    return digits;
}

} // namespace

OutputPattern OutputPattern::parse(const QString& pattern)
{
    // Only the last dot separates the extension: "label.v2.png" gives the prefix "label.v2" and
    // the extension "png". A relative directory is resolved against the current one.
    const QFileInfo info(pattern);
    return {QDir::toNativeSeparators(info.absolutePath()), info.completeBaseName(), info.suffix()};
}

QString OutputPattern::path(const QString& name) const
{
    // Only the name is sanitized; the directory is used as the pattern gave it.
    return QDir::toNativeSeparators(
        QStringLiteral("%1/%2.%3").arg(directory, sanitizeFileName(name, extension), extension));
}

void makeFileNamesFromColumn(const std::shared_ptr<BatchSourceGrid>& grid, const QString& pattern,
                             const QString& column, bool log)
{
    const int c = indexOfIgnoreCase(grid->columns(), column);
    if (c < 0)
        throw Exception(QStringLiteral("Unable to find column '%1' in the data source").arg(column));
    if (log)
        spdlog::info(" - filename column: {}", grid->columns().at(c));

    // A list of its own, so rewriting the paths below leaves the source column as it was.
    QStringList paths = grid->columnValues(c);
    // With an empty pattern the cells are used unchanged as the paths, without prefix, extension
    // or sanitizing.
    if (!pattern.isEmpty())
    {
        const OutputPattern parts = OutputPattern::parse(pattern);
        if (log)
            logPattern(parts);
        for (QString& path : paths)
            path = parts.path(parts.prefix + path);
    }
    grid->addColumn(BatchSourceGrid::FILE_NAME_COLUMN, paths);
}

void makeFileNamesFromCounter(const std::shared_ptr<BatchSourceGrid>& grid, const QString& pattern, qint64 start,
                              bool log)
{
    const OutputPattern parts = OutputPattern::parse(pattern);
    // A negative start counts as 0.
    const quint64 first = start < 0 ? 0 : static_cast<quint64>(start);
    if (log)
    {
        logPattern(parts);
        spdlog::info(" - starting index: {}", first);
    }
    const int count = grid->rowCount();
    // first <= 2^63 - 1 and count <= 2^31 - 1, so the last number fits an unsigned 64-bit value.
    const quint64 last = count > 0 ? first + static_cast<quint64>(count) - 1 : first;
    // The last number sets the width for all, so the names sort in row order: start 8 with three
    // rows ends at 10 and gives 08, 09, 10.
    const int width = decimalDigits(last);
    QStringList paths;
    paths.reserve(count);
    for (int i = 0; i < count; ++i)
        paths.append(parts.path(
            parts.prefix + QStringLiteral("%1").arg(first + static_cast<quint64>(i), width, 10, QLatin1Char('0'))));
    grid->addColumn(BatchSourceGrid::FILE_NAME_COLUMN, paths);
}

void makeFileNamesFromData(const std::shared_ptr<BatchSourceGrid>& grid, const QString& pattern,
                           const QVariantMap& templateMap, const QString& barcodeName,
                           const GeneratorsFactoryPtr& factory, bool log)
{
    const OutputPattern parts = OutputPattern::parse(pattern);
    if (log)
        logPattern(parts);
    const int count = grid->rowCount();
    QStringList paths;
    paths.reserve(count);
    for (int i = 0; i < count; ++i)
    {
        const DataRecord record = grid->record(i);
        // Loaded anew for every row, so that nothing applied from one row carries over into the
        // next.
        const std::shared_ptr<Model::Main> model = loadSavedBarcode(templateMap, factory);
        // A Wi-Fi row's data may be its password: such a row is named after its network or the barcode.
        QString name = model->wifi() ? barcodeName : DataRecord::toString(record, QString());
        if (appliesTo(*model, record))
        {
            // Asked only once the record is applied, as the name depends on the filled document;
            // an empty answer keeps the name chosen above.
            const QString dataName = fixedDataName(*model, factory, barcodeName);
            if (!dataName.isEmpty())
                name = dataName;
        }
        // The first argument makes the prefixed name the proposal. The script thus sees the prefix
        // and may drop it, which is why it is not added again below, unlike in the other two
        // makers.
        name = processExportName(true, parts.prefix + name, barcodeName, templateMap, factory);
        // Checked after cleaning, so that a name of blanks does not make a hidden ".ext" file.
        if (sanitizeFileName(name).isEmpty())
            name = QString::number(i + 1);
        paths.append(parts.path(name));
    }
    grid->addColumn(BatchSourceGrid::FILE_NAME_COLUMN, paths);
}

} // namespace Batch
