#include "batch/RowProcessing.h"

#include "common/Exception.h"
#include "model/DataRecord.h"
#include "model/Main.h"
#include "platform/Platform.h"

#include <QRunnable>
#include <QThreadPool>
#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>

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

RowOutcome prepareRow(int row, const Model::SavedBarcode& savedTemplate, const BatchSourceGrid& grid,
                      const GeneratorsFactoryPtr& factory, FixFailure fixFailure, const RowStep& step)
{
    RowOutcome outcome;
    // Joined rather than formatted with arg(), which parses its pattern on every row; the texts are the same.
    const QString fallback = QLatin1Char('#') + QString::number(row + 1);
    try
    {
        const DataRecord record = grid.record(row);
        outcome.label = DataRecord::toString(record, fallback);
        outcome.lines.append(QStringLiteral("Processing barcode '") + outcome.label + QStringLiteral("'..."));
        const std::shared_ptr<Model::Main> model = loadSavedBarcode(savedTemplate, factory);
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

// Writers mostly wait on the disk, so there are at least four of them; beyond that one per processor. Creating files
// in one folder is one at a time in the file system: more writers only queue for the folder while taking processor
// time from the rows being rendered (twice as many ran about 8 % fewer rows per second on eight processors).
constexpr int WRITERS_PER_PROCESSOR = 1;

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

/// The group's tasks that have not started, and the count of those queued or running.
struct TaskGroup::Queue
{
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::function<void()>> waiting;
    int pending = 0;
    /// The count the waiting thread waits to go below, or 0.
    int waitingBelow = 0;

    /// Runs the oldest task not yet started, if any; `lock` holds the mutex before and after.
    bool runOne(std::unique_lock<std::mutex>& lock)
    {
        if (waiting.empty())
            return false;
        std::function<void()> task = std::move(waiting.front());
        waiting.pop_front();
        lock.unlock();
        task();
        lock.lock();
        --pending;
        // Only a waiter whose count is now reached is woken.
        if (pending < waitingBelow)
            changed.notify_all();
        return true;
    }
};

/// One pool runnable per task queued: it runs whichever of the group's tasks is still waiting, or nothing when a
/// waiting thread has run them all.
class TaskGroup::Task : public QRunnable
{
public:
    explicit Task(std::shared_ptr<Queue> queue) : m_queue(std::move(queue)) {}

    void run() override
    {
        std::unique_lock<std::mutex> lock(m_queue->mutex);
        m_queue->runOne(lock);
    }

private:
    std::shared_ptr<Queue> m_queue;
};

TaskGroup::TaskGroup(Pool pool) : m_pool(poolOf(pool)), m_queue(std::make_shared<Queue>())
{
}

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
        std::lock_guard<std::mutex> lock(m_queue->mutex);
        m_queue->waiting.push_back(std::move(task));
        ++m_queue->pending;
    }
    m_pool->start(new Task(m_queue));
}

void TaskGroup::waitUntilFewer(int count)
{
    Queue& queue = *m_queue;
    std::unique_lock<std::mutex> lock(queue.mutex);
    while (queue.pending >= count)
    {
        // A task no pool thread has taken may never be taken (no thread could be started): it runs here. What is
        // left to wait for then runs on threads that did start.
        if (queue.runOne(lock))
            continue;
        queue.waitingBelow = std::max(queue.waitingBelow, count);
        queue.changed.wait(lock, [&] { return queue.pending < count || !queue.waiting.empty(); });
        queue.waitingBelow = 0;
    }
}

void TaskGroup::wait()
{
    waitUntilFewer(1);
}

} // namespace Batch
