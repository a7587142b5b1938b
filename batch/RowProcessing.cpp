#include "batch/RowProcessing.h"

#include "common/Exception.h"
#include "model/DataRecord.h"
#include "model/Main.h"
#include "platform/Platform.h"

#include <QRunnable>
#include <QThreadPool>
#include <algorithm>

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

namespace
{

// Writers mostly wait on the disk; a few per processor keep it busy.
constexpr int WRITERS_PER_PROCESSOR = 2;

QThreadPool* makePool(int threads)
{
    // Never destroyed: its threads outlive every batch and simply stop with the process.
    auto* pool = new QThreadPool;
    pool->setExpiryTimeout(-1);
    pool->setMaxThreadCount(std::max(1, threads));
    return pool;
}

QThreadPool* poolOf(TaskGroup::Pool pool)
{
    // One processing thread per processor the process may run on (a run pinned to one core gets one), not per
    // processor of the machine.
    static QThreadPool* const processors = makePool(availableProcessorCount());
    static QThreadPool* const writers = makePool(WRITERS_PER_PROCESSOR * std::max(4, availableProcessorCount()));
    return pool == TaskGroup::Pool::Processors ? processors : writers;
}

} // namespace

class TaskGroup::Task : public QRunnable
{
public:
    Task(TaskGroup& group, std::function<void()> body) : m_group(group), m_body(std::move(body)) {}

    void run() override
    {
        m_body();
        std::lock_guard<std::mutex> lock(m_group.m_mutex);
        --m_group.m_pending;
        // Only a waiter whose count is now reached is woken.
        if (m_group.m_pending < m_group.m_waitingBelow)
            m_group.m_changed.notify_all();
    }

private:
    TaskGroup& m_group;
    std::function<void()> m_body;
};

TaskGroup::TaskGroup(Pool pool) : m_pool(poolOf(pool)) {}

TaskGroup::~TaskGroup()
{
    wait();
}

int TaskGroup::threads() const
{
    return m_pool->maxThreadCount();
}

void TaskGroup::run(std::function<void()> task)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_pending;
    }
    m_pool->start(new Task(*this, std::move(task)));
}

void TaskGroup::waitUntilFewer(int count)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_waitingBelow = std::max(m_waitingBelow, count);
    m_changed.wait(lock, [&] { return m_pending < count; });
    m_waitingBelow = 0;
}

void TaskGroup::wait()
{
    waitUntilFewer(1);
}

} // namespace Batch
