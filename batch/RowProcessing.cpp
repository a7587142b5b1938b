#include "batch/RowProcessing.h"

#include "common/Exception.h"
#include "model/DataRecord.h"
#include "model/Main.h"

#include <QThread>
#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace Batch
{

namespace
{

void fix(Model::Main& model, const GeneratorsFactoryPtr& factory, FixFailure fixFailure)
{
    if (!model.supportsFixing())
        throw Exception(QStringLiteral("Can't fix this barcode"));
    const ProblemInfo fixed = fixModel(model, factory);
    if (!fixed.hasProblem)
        return;
    if (fixFailure == FixFailure::Plain)
        throw Exception(QStringLiteral("Fixing failed"));
    throw Exception(QStringLiteral("Fixing failed: %1").arg(fixed.message));
}

} // namespace

RowOutcome prepareRow(int row, const QVariantMap& templateMap, const BatchSourceGrid& grid,
                      const GeneratorsFactoryPtr& factory, FixFailure fixFailure, const RowStep& step)
{
    RowOutcome outcome;
    const QString fallback = QStringLiteral("#%1").arg(row + 1);
    try
    {
        const DataRecord record = grid.record(row);
        outcome.label = DataRecord::toString(record, fallback);
        outcome.lines.append(QStringLiteral("Processing barcode '%1'...").arg(outcome.label));
        const std::shared_ptr<Model::Main> model = loadSavedBarcode(templateMap, factory);
        if (!model->applyData(record))
            throw Exception(QStringLiteral("Unable to parse this barcode, skipping"));
        model->set_textVariables(record.variables, true);
        const ProblemInfo problem = checkNeedsFixing(*model, factory);
        if (problem.hasProblem)
        {
            outcome.problem = true;
            outcome.lines.append(QStringLiteral(" - ERROR: %1").arg(problem.message));
            fix(*model, factory, fixFailure);
            outcome.lines.append(QStringLiteral(" - FIXED TO: \"%1\"")
                                     .arg(DataRecord::toString(DataRecord::fromModel(*model), fallback)));
        }
        step(model);
    }
    catch (const std::exception& e)
    {
        outcome.failed = true;
        outcome.failure = QString::fromUtf8(e.what());
    }
    catch (...)
    {
        outcome.failed = true;
        outcome.failure = QStringLiteral("Unknown error");
    }
    return outcome;
}

void parallelFor(int count, const std::function<void(int)>& body)
{
    const int threads = std::min(count, std::max(1, QThread::idealThreadCount()));
    std::atomic<int> next{0};
    const auto work = [&] {
        for (int i = next++; i < count; i = next++)
            body(i);
    };
    std::vector<std::thread> helpers;
    for (int t = 1; t < threads; ++t)
        helpers.emplace_back(work);
    work();
    for (std::thread& helper : helpers)
        helper.join();
}

BackgroundFor::BackgroundFor(int count, int threads, std::function<void(int)> body)
    : m_body(std::move(body)), m_count(count)
{
    const int n = std::min(count, std::max(1, threads));
    for (int t = 0; t < n; ++t)
        m_threads.emplace_back([this] {
            for (int i = m_next++; i < m_count; i = m_next++)
                m_body(i);
        });
}

BackgroundFor::~BackgroundFor()
{
    wait();
}

void BackgroundFor::wait()
{
    for (std::thread& thread : m_threads)
        thread.join();
    m_threads.clear();
}

} // namespace Batch
