// Naming strategies of a batch run: fill the grid's hidden file-name column from the data, a counter or a column.
#pragma once

#include "batch/BatchSourceGrid.h"
#include "model/GeneratorBridge.h"

#include <QString>
#include <QVariantMap>
#include <memory>

namespace Batch
{

/// An output path pattern split into its parts: the directory (absolute, native separators), the prefix (the
/// complete base name) and the extension (the suffix). "/out/.png" is directory "/out", no prefix, extension "png".
struct OutputPattern
{
    QString directory;
    QString prefix;
    QString extension;

    static OutputPattern parse(const QString& pattern);
    /// "<directory>/<sanitised name>.<extension>" in native separators.
    QString path(const QString& name) const;
};

/// Names from a grid column (found ignoring case): each row's path is the pattern's directory and extension around
/// the sanitised prefix + cell; with an empty pattern the cells themselves are the paths. Throws Exception "Unable
/// to find column '%1' in the data source". With `log` the settings are written to the log.
void makeFileNamesFromColumn(const std::shared_ptr<BatchSourceGrid>& grid, const QString& pattern,
                             const QString& column, bool log);

/// Names from a counter: row i gets prefix + (start + i), padded with zeros to the digits of the last number
/// (from 8 with 3 rows: 08, 09, 10). Numbers are 64-bit and unsigned from 0, so no start wraps; a negative start
/// counts as 0.
void makeFileNamesFromCounter(const std::shared_ptr<BatchSourceGrid>& grid, const QString& pattern, qint64 start,
                              bool log);

/// Names from the data as the symbology prints it: each row is applied to a fresh copy of the template and named
/// after its fixed main text (and ";" + add-on), else after its record's text; prefix added, then passed through
/// the export naming script; an empty name becomes the 1-based row number. Exceptions of loading the template end
/// the naming. Rows with equal data get equal paths.
void makeFileNamesFromData(const std::shared_ptr<BatchSourceGrid>& grid, const QString& pattern,
                           const QVariantMap& templateMap, const QString& barcodeName,
                           const GeneratorsFactoryPtr& factory, bool log);

} // namespace Batch
