#ifndef VINX_APP_PARALLEL_RUN_H
#define VINX_APP_PARALLEL_RUN_H

#include "app/batch_arguments.h"
#include "app/parallel_master.h"

#include <functional>
#include <memory>
#include <string>

class ComputationSetup;
class ComputationRun;
class MpiProcesses;

// How a batch run takes part in a run of several processes: alone, as the master of
// workers on this machine (--workers) or of the other ranks of mpirun (--mpi, rank 0),
// or as a worker (a rank above 0, or a process that a master started).
class ParallelRun {
public:
    explicit ParallelRun(const BatchArguments& arguments);
    // Under mpirun, aborts the job with status 2 if this process did not take its part.
    ~ParallelRun();

    bool isParallel() const { return role != Alone; }
    bool isWorker() const { return role == Worker; }

    // Why the chosen computation cannot be shared among processes, or an empty text.
    std::string refusal(ComputationSetup& setup, int kind, int game, int traversal) const;

    // The worker's part, once the databases are loaded: returns the exit status.
    int serveJobs(ComputationSetup& setup, ComputationRun& run, int kind, std::function<std::string()> stopReason);
    // The master's part before it computes the start position itself.
    ParallelMaster::Outcome distribute(ComputationSetup& setup, int kind, int game, int traversal,
                                       ParallelMaster::Hooks hooks);

private:
    enum Role { Alone, Master, Worker };

    const BatchArguments& arguments;
    Role role = Alone;
    std::unique_ptr<MpiProcesses> mpi;
    int masterDescriptor = -1;
    // Under mpirun, a process that ends before its part (bad arguments, a file it cannot
    // load) ends the whole job, rather than leave the others waiting for it.
    bool tookPart = false;
};

#endif
