/*
 * Supplies the batch-run tests with inputs, a progress recorder and a way to run outside programs.
 * Templates are saved from a model set up through one shared factory, and grids are built from
 * plain texts. The recorder's callback notes what a loop reports and decides by its call count
 * whether to go on.
 */
#include "tests/batch/BatchRunFixtures.h"

#include "model/Main.h"

#include <QProcess>

namespace Batch
{

const GeneratorsFactoryPtr& batchFactory()
{
    static const GeneratorsFactoryPtr factory = std::make_shared<BarcodesLib::GeneratorsFactory>();
    return factory;
}

QVariantMap templateOf(const QString& symbology, const QVariantMap& metadata)
{
    auto model = std::make_shared<Model::Main>(symbology);
    initFromGenerator(*model, batchFactory());
    for (auto it = metadata.begin(); it != metadata.end(); ++it)
        model->setMetadata(it.key(), it.value());
    return model->save();
}

std::shared_ptr<BatchSourceGrid> dataGrid(const QStringList& data)
{
    GridRows rows{{QStringLiteral("data")}};
    for (const QString& text : data)
        rows.push_back({text});
    auto grid = std::make_shared<BatchSourceGrid>();
    grid->initFromRows(rows, true);
    return grid;
}

ProgressCallback ProgressLog::callback()
{
    // Captures this, so the log must outlive the callback and not be moved. With cancelAt 2, the
    // first call returns true and the second false.
    return [this](const QStringList& messages, double fraction, int errors, const QString& status) {
        ++calls;
        lines += messages;
        progress.append(fraction);
        statuses.append(status);
        errorCount = errors;
        return cancelAt == 0 || calls < cancelAt;
    };
}

ToolResult runTool(const QString& program, const QStringList& args)
{
    QProcess process;
    process.start(program, args);
    ToolResult result;
    // A timeout also ends here, with exit code -1 and both outputs empty.
    if (!process.waitForStarted() || !process.waitForFinished(600000))
        return result;
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

} // namespace Batch
