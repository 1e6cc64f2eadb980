#include "app/parallel_worker.h"

#include "app/batch_run.h"
#include "engine/base_node.h"
#include "engine/computation_control.h"
#include "engine/computation_settings.h"
#include "engine/depth_first_pn.h"
#include "engine/node_store.h"
#include "foundation/error_slot.h"
#include "setup/computation_run.h"

#include <QElapsedTimer>

#include <climits>

namespace {

constexpr int pollMs = 50;
constexpr qint64 progressMs = 1000;
// How often a running job sends its new entries and merges the others': often enough that
// two workers seldom prove the same position, seldom enough to cost little.
constexpr qint64 exchangeMs = 500;
// A job with thresholds looks at its root's numbers this often, and runs this long at least,
// so that a job whose numbers the master underrated still brings back some work.
constexpr int thresholdPollMs = 10;
constexpr qint64 shortestJobMs = 20;

// Whether the numbers of the search's root have reached one of the thresholds: a sibling of
// the job's position is then the cheaper one to prove, and the master hands it out.
bool rootReached(std::uint32_t pnThreshold, std::uint32_t dnThreshold)
{
    QMutexLocker lock(&NodeStore::instance().storeMutex);
    const std::uint32_t pn = DepthFirstPN::rootPn;
    const std::uint32_t dn = DepthFirstPN::rootDn;
    return pn != 0 && dn != 0 && (pn >= pnThreshold || dn >= dnThreshold);
}

}

ParallelWorker::ParallelWorker(MasterChannel& channel, ComputationRun& computation, EntryExchange& exchange,
                               BaseMerger& merger, Hooks hooks)
    : channel(channel), computation(computation), exchange(exchange), merger(merger), hooks(std::move(hooks))
{
}

ParallelWorker::~ParallelWorker() { ComputationControl::instance().setTurnHook({}); }

int ParallelWorker::run()
{
    ComputationControl::instance().setTurnHook([this] { exchangeBetweenTurns(); });
    // What this process loaded, the master and the other workers loaded too.
    exchange.markAllSent();
    keepSearchTables = true;
    channel.send({ParallelMessage::Ready, {}});
    while (!quitting) {
        const std::string reason = hooks.stopReason();
        if (!reason.empty()) {
            channel.send({ParallelMessage::Stopped, reason});
            return BatchStopped;
        }
        ParallelMessage message;
        if (!channel.receive(message, pollMs))
            continue;
        if (message.type == ParallelMessage::Quit)
            return BatchComputed;
        if (message.type == ParallelMessage::Entries) {
            // Between jobs every entry of this process was sent: those merged now are the others'.
            MessageReader reader(message.payload);
            if (const std::string refusal = mergeForwarded(reader); !refusal.empty()) {
                fail(refusal);
                return BatchFatal;
            }
            exchange.markAllSent();
            continue;
        }
        if (message.type != ParallelMessage::Job)
            continue;
        const int status = computeJob(message.payload);
        if (status >= 0)
            return status;
    }
    return BatchComputed;
}

int ParallelWorker::computeJob(const std::string& payload)
{
    MessageReader reader(payload);
    const std::uint64_t job = reader.number();
    const std::string position(reader.text());
    const auto budgetMs = static_cast<qint64>(reader.number());
    const auto pnThreshold = static_cast<std::uint32_t>(reader.number());
    const auto dnThreshold = static_cast<std::uint32_t>(reader.number());
    const bool hasThresholds = pnThreshold != DepthFirstPN::infinity || dnThreshold != DepthFirstPN::infinity;
    if (const std::string refusal = mergeForwarded(reader); !refusal.empty()) {
        fail(refusal);
        return BatchFatal;
    }
    exchange.markAllSent();
    hooks.startFrom(position);
    DepthFirstPN::rootPn = 0;
    DepthFirstPN::rootDn = 0;

    computation.start();
    QElapsedTimer clock;
    clock.start();
    qint64 lastProgress = 0;
    qint64 lastExchange = 0;
    bool cancelled = false;
    std::string stoppedBecause;
    while (!computation.wait(hasThresholds ? thresholdPollMs : pollMs)) {
        ErrorSlot::instance().serve();
        ParallelMessage message;
        while (!quitting && channel.receive(message, 0)) {
            // A cancel meant for the job before this one is late, not for this one.
            const bool cancelsThisJob
                = message.type == ParallelMessage::Cancel && MessageReader(message.payload).number() == job;
            cancelled = cancelled || cancelsThisJob || message.type == ParallelMessage::Quit;
            quitting = quitting || message.type == ParallelMessage::Quit;
            if (message.type == ParallelMessage::Entries)
                takeReply(message.payload);
        }
        if (!awaitingReply && clock.elapsed() - lastExchange >= exchangeMs) {
            ComputationControl::instance().requestTurnHook();
            lastExchange = clock.elapsed();
        }
        sendOutgoing();
        if (std::lock_guard lock(exchangeMutex); !exchangeRefusal.empty()) {
            fail(exchangeRefusal);
            computation.requestStop();
            computation.wait(ULONG_MAX);
            computation.finish();
            return BatchFatal;
        }
        if (stoppedBecause.empty())
            stoppedBecause = hooks.stopReason();
        const bool pastBudget = budgetMs > 0 && clock.elapsed() >= budgetMs;
        const bool pastThresholds = hasThresholds && clock.elapsed() >= shortestJobMs
            && rootReached(pnThreshold, dnThreshold);
        if (cancelled || pastBudget || pastThresholds || !stoppedBecause.empty())
            computation.requestStop();
        if (clock.elapsed() - lastProgress >= progressMs) {
            MessageWriter progress;
            progress.number(static_cast<std::uint64_t>(NodeStore::instance().statistics().iterations));
            channel.send({ParallelMessage::Progress, std::move(progress.payload)});
            lastProgress = clock.elapsed();
        }
    }
    ErrorSlot::instance().serve();
    computation.finish();
    flushOutgoing();
    if (computation.endedByFatalError()) {
        fail("the computation ended with a fatal error");
        return BatchFatal;
    }

    MessageWriter done;
    done.number(job);
    done.number(ComputationRun::wasStopped() ? 1 : 0);
    done.text(resultText);
    done.number(static_cast<std::uint64_t>(NodeStore::instance().statistics().iterations));
    // Of a job cut short, how far its search has come: the numbers of a DF-PN search's root.
    done.number(DepthFirstPN::rootPn);
    done.number(DepthFirstPN::rootDn);
    exchange.writeNewEntries(done);
    channel.send({ParallelMessage::JobDone, std::move(done.payload)});
    if (const std::string refusal = mergeIncoming(); !refusal.empty()) {
        fail(refusal);
        return BatchFatal;
    }
    if (!stoppedBecause.empty()) {
        channel.send({ParallelMessage::Stopped, stoppedBecause});
        return BatchStopped;
    }
    return quitting ? BatchComputed : -1;
}

// Runs in the computation's thread, between two turns: the entries this process made since
// the last send go out first, so that those merged now, the others', are not sent back.
void ParallelWorker::exchangeBetweenTurns()
{
    std::lock_guard lock(exchangeMutex);
    if (outgoing.empty()) {
        // Sent even when empty: the master's answer brings the others' entries.
        MessageWriter out;
        exchange.writeNewEntries(out);
        outgoing.push_back(std::move(out.payload));
    }
    if (incoming.empty())
        return;
    for (const std::string& payload : incoming) {
        MessageReader reader(payload);
        if (std::string refusal = mergeForwarded(reader); !refusal.empty() && exchangeRefusal.empty())
            exchangeRefusal = std::move(refusal);
    }
    incoming.clear();
    exchange.markAllSent();
}

// Both sides send with blocking calls, so that two long messages sent to each other at once
// would wait for each other for ever: a worker sends its entries only when no answer is due,
// and the master sends entries to a running job only as the answer.
void ParallelWorker::sendOutgoing()
{
    std::string payload;
    {
        std::lock_guard lock(exchangeMutex);
        if (awaitingReply || outgoing.empty())
            return;
        payload = std::move(outgoing.front());
        outgoing.erase(outgoing.begin());
    }
    awaitingReply = true;
    channel.send({ParallelMessage::Entries, std::move(payload)});
}

void ParallelWorker::takeReply(std::string& payload)
{
    std::lock_guard lock(exchangeMutex);
    incoming.push_back(std::move(payload));
    awaitingReply = false;
}

// Before the job's answer, which may be long, every entry made goes out, and the master's
// answers are taken in.
void ParallelWorker::flushOutgoing()
{
    do {
        awaitReply();
        sendOutgoing();
    } while (awaitingReply && !quitting);
}

// A quit meanwhile ends the wait; the job's answer still goes out.
void ParallelWorker::awaitReply()
{
    while (awaitingReply) {
        ParallelMessage message;
        if (!channel.receive(message, pollMs))
            continue;
        if (message.type == ParallelMessage::Entries)
            takeReply(message.payload);
        else if (message.type == ParallelMessage::Quit) {
            quitting = true;
            awaitingReply = false;
        }
    }
}

// What came while the job ended, once its own entries went out with its answer.
std::string ParallelWorker::mergeIncoming()
{
    std::lock_guard lock(exchangeMutex);
    for (const std::string& payload : incoming) {
        MessageReader reader(payload);
        if (std::string refusal = mergeForwarded(reader); !refusal.empty())
            return refusal;
    }
    incoming.clear();
    exchange.markAllSent();
    return {};
}

std::string ParallelWorker::mergeForwarded(MessageReader& reader)
{
    const std::uint64_t count = reader.number();
    // A count larger than the blocks present ends at the first short read, and blocks merged
    // before that stay merged.
    for (std::uint64_t i = 0; i < count && reader.ok(); ++i) {
        MessageReader block(reader.text());
        std::int64_t merged = 0;
        if (const std::string refusal = EntryExchange::mergeEntries(block, merger, merged); !refusal.empty())
            return refusal;
    }
    return reader.ok() ? std::string() : "a job message is cut short";
}

void ParallelWorker::fail(const std::string& reason)
{
    channel.send({ParallelMessage::Failed, reason});
}
