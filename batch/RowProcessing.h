// The part of a batch row that both loops share: load the template, apply the row, check and fix it.
#pragma once

#include "batch/BatchSourceGrid.h"
#include "model/GeneratorBridge.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <memory>

class QThreadPool;

namespace Batch
{

/// What happened to one row before its result line.
struct RowOutcome
{
    QString label;
    /// "Processing barcode ...", then " - ERROR: ..." and " - FIXED TO: ..." when a problem was found.
    QStringList lines;
    /// A problem was found in the data (fixed or not).
    bool problem = false;
    /// The row failed; `failure` is the message.
    bool failed = false;
    QString failure;
};

/// How a fix that leaves a problem is reported: "Fixing failed: <message>" or plain "Fixing failed".
enum class FixFailure
{
    WithMessage,
    Plain,
};

/// The loop's own step on the row's fixed model; what it throws fails the row.
using RowStep = std::function<void(const std::shared_ptr<Model::Main>& model)>;

/// Loads a fresh copy of the template, applies grid row `row`, sets its text variables, checks it and fixes it
/// where the symbology can, then runs `step`. Never throws: a std::exception (or anything else) fails the row.
/// Reads the template, the grid and the factory only, so rows may be prepared on several threads at once; nothing
/// is logged here (the caller logs failures in row order).
RowOutcome prepareRow(int row, const Model::SavedBarcode& savedTemplate, const BatchSourceGrid& grid,
                      const GeneratorsFactoryPtr& factory, FixFailure fixFailure, const RowStep& step);

/// Tasks run on one of the process's worker pools, whose threads live as long as the process so that what a
/// thread keeps between rows (its font engines, above all) is built once. Tasks must not throw. A thread that waits
/// for the group runs the group's tasks that no pool thread has started yet itself, so that a wait never depends on a
/// thread that could not be started (a pool may have none when the process is short of address space). Not
/// copyable; the destructor waits for every task run through the group.
class TaskGroup
{
public:
    enum class Pool
    {
        /// As many threads as processors: rendering.
        Processors,
        /// More threads than processors, for work that waits on the disk: writing files.
        Writers,
    };

    explicit TaskGroup(Pool pool);
    ~TaskGroup();
    TaskGroup(const TaskGroup&) = delete;
    TaskGroup& operator=(const TaskGroup&) = delete;

    /// The number of threads of the group's pool.
    int threads() const;
    /// Queues a task; it starts when a thread of the pool is free, or when a thread waits for the group.
    void run(std::function<void()> task);
    /// Returns once fewer than `count` tasks of the group are queued or running; runs queued tasks meanwhile. One
    /// thread at a time waits.
    void waitUntilFewer(int count);
    /// Returns once every task of the group has returned.
    void wait();

private:
    class Task;
    struct Queue;
    QThreadPool* m_pool;
    /// Shared with the pool's runnables, which may outlive the group when no thread ever takes them.
    std::shared_ptr<Queue> m_queue;
};

} // namespace Batch
