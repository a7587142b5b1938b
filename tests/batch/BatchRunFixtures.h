// Helpers of the batch-run tests: templates, grids, a recording progress callback and external checkers.
#pragma once

#include "batch/BatchLoops.h"
#include "batch/BatchSourceGrid.h"
#include "model/GeneratorBridge.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <memory>

namespace Batch
{

/// One registry for every test, as the application shares one.
const GeneratorsFactoryPtr& batchFactory();

/// The saved map of a default document of `symbology`, with `metadata` entries added.
QVariantMap templateOf(const QString& symbology, const QVariantMap& metadata = {});

/// A grid with the header row "data" and one row per text.
std::shared_ptr<BatchSourceGrid> dataGrid(const QStringList& data);

/// Everything a loop told its callback.
struct ProgressLog
{
    QStringList lines;
    QList<double> progress;
    QStringList statuses;
    int errorCount = -1;
    int calls = 0;
    /// Answer false from this call on (1-based); 0 never.
    int cancelAt = 0;

    ProgressCallback callback();
};

struct ToolResult
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

/// Runs a program with the arguments and waits up to 10 minutes; exit code -1 when it cannot start.
ToolResult runTool(const QString& program, const QStringList& args);

} // namespace Batch
