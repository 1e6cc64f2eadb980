#ifndef VINX_APP_PARALLEL_WORKER_H
#define VINX_APP_PARALLEL_WORKER_H

#include "app/entry_exchange.h"
#include "app/parallel_channel.h"

#include <functional>
#include <mutex>
#include <string>
#include <vector>

class BaseMerger;
class ComputationRun;

// A worker of a run of several processes: it computes each job it is given with the
// ordinary search of one process, from its own databases (with the entries the master
// passed on), and sends back the result and the entries it made.
class ParallelWorker {
public:
    struct Hooks {
        // Why the worker must stop now (a signal, a limit of this process), or an empty text.
        std::function<std::string()> stopReason;
        // Makes the position the start of the next computation.
        std::function<void(const std::string& position)> startFrom;
    };

    ParallelWorker(MasterChannel& channel, ComputationRun& run, EntryExchange& exchange, BaseMerger& merger,
                   Hooks hooks);
    ~ParallelWorker();
    ParallelWorker(const ParallelWorker&) = delete;
    ParallelWorker& operator=(const ParallelWorker&) = delete;

    // Serves jobs until the master says quit; returns the exit status of the process.
    int run();

private:
    MasterChannel& channel;
    ComputationRun& computation;
    EntryExchange& exchange;
    BaseMerger& merger;
    Hooks hooks;
    bool quitting = false;
    // The entries of a running job go out and the others' come in between two turns of its
    // thread: these hold them meanwhile, under exchangeMutex.
    std::mutex exchangeMutex;
    std::vector<std::string> incoming;
    std::vector<std::string> outgoing;
    std::string exchangeRefusal;
    // Entries went to the master, whose answer has not come yet.
    bool awaitingReply = false;

    // Returns the exit status when the worker must end, -1 to go on.
    int computeJob(const std::string& payload);
    std::string mergeForwarded(MessageReader& reader);
    void exchangeBetweenTurns();
    void sendOutgoing();
    void takeReply(std::string& payload);
    void flushOutgoing();
    void awaitReply();
    std::string mergeIncoming();
    void fail(const std::string& reason);
};

#endif
