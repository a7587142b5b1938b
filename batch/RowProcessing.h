// The part of a batch row that both loops share: load the template, apply the row, check and fix it.
#pragma once

#include "batch/BatchSourceGrid.h"
#include "model/GeneratorBridge.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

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
RowOutcome prepareRow(int row, const QVariantMap& templateMap, const BatchSourceGrid& grid,
                      const GeneratorsFactoryPtr& factory, FixFailure fixFailure, const RowStep& step);

/// Runs body(0) .. body(count - 1) on up to the ideal thread count, the calling thread included; body must not
/// throw. Returns when every call has returned.
void parallelFor(int count, const std::function<void(int)>& body);

/// Runs body(0) .. body(count - 1) on `threads` threads of its own (at most one per call) while the caller goes on;
/// wait() (or the destructor) returns once every call has returned. For work that waits on the disk rather than
/// the processor, such as atomic file writes that sync to disk. body must not throw.
class BackgroundFor
{
public:
    BackgroundFor(int count, int threads, std::function<void(int)> body);
    ~BackgroundFor();
    BackgroundFor(const BackgroundFor&) = delete;
    BackgroundFor& operator=(const BackgroundFor&) = delete;

    void wait();

private:
    std::function<void(int)> m_body;
    std::atomic<int> m_next{0};
    int m_count;
    std::vector<std::thread> m_threads;
};

} // namespace Batch
