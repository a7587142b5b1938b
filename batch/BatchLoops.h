// The two batch loops: one file per grid row, or every row laid out on the sheets of one multi-page PDF.
#pragma once

#include "batch/BatchSourceGrid.h"
#include "model/GeneratorBridge.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <memory>

namespace Batch
{

/// Called by the loops with the result lines gathered since the previous call (the callee takes them over), the
/// progress from 0 to 1, the number of rows in error so far and a status line. Returning false asks the loop to
/// stop. Called on the loop's thread.
using ProgressCallback =
    std::function<bool(const QStringList& messages, double progress, int errorCount, const QString& status)>;

/// Asked by the loops before each row (and, for one PDF, before writing it); true cancels the run at that point:
/// the rows in hand are finished (their files written whole, their lines handed to the callback with the status
/// "Cancelled"), nothing after them is started, and the loop returns as when the callback answers false. Called on
/// the loop's thread; must be cheap.
using StopCheck = std::function<bool()>;

/// The callback is called only once more than this many result lines are pending, and at the end.
constexpr int PENDING_LINES_LIMIT = 500;

/// Exports every row of the grid, which must carry the hidden file-name column, to its own file in the format of
/// the path's suffix; without `overwrite` an existing file keeps its content and the row goes to a free name. Each
/// row loads its own copy of the saved barcode map `templateMap`, applies the row, checks and where possible fixes
/// it. A row in error ("Processing barcode ...", " - ERROR: ...", " - FIXED TO: ...", " - FAILED: ...",
/// " - EXPORTED TO: ...", then an empty line) never stops the run; the error count counts every row that had a
/// problem or failed. No row replaces a file written earlier in the same run: with `overwrite`, a row whose path
/// an earlier row took gets the next name of reserveFreeName's numbering that no row of the run uses (a file from
/// before the run is replaced). A failed write leaves no file behind. Stale temporary files of an earlier, killed
/// run are removed from each output folder. Throws Exception "No barcode data provided, cannot continue with the
/// generation" for a missing or empty grid. Returns at once when the callback answers false or `stop` says so.
void exportToSeparateFiles(const QVariantMap& templateMap, const std::shared_ptr<BatchSourceGrid>& grid, bool overwrite,
                           const GeneratorsFactoryPtr& factory, const ProgressCallback& progress,
                           const StopCheck& stop = {});

/// Lays every row out on the sheets described by the template's "batch-settings" metadata and writes one PDF;
/// returns the path written (a free name next to `outputFile` when it exists and `overwrite` is off), or an empty
/// string when the callback or `stop` cancelled the run (nothing is written then). Each slot is as large as the largest
/// barcode placed, so no barcode overlaps its neighbours. Throws Exception for the grid as above, "Output path '%1'
/// is not a PDF file", "Unable to create directory: '%1'", a sheet larger than a PDF page and slots of the template's
/// size that do not all lie on the sheet (sheetOverflowMessage; both before any row is processed), slots of the
/// largest barcode placed that do not (after the rows, before anything is written), and the exceptions of the PDF
/// writer and of writing the file.
QString exportToSingleFile(const QVariantMap& templateMap, const std::shared_ptr<BatchSourceGrid>& grid,
                           const QString& outputFile, bool overwrite, const GeneratorsFactoryPtr& factory,
                           const ProgressCallback& progress, const StopCheck& stop = {});

} // namespace Batch
