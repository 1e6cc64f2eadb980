#ifndef VINX_APP_MPI_CHANNEL_H
#define VINX_APP_MPI_CHANNEL_H

#include "app/parallel_channel.h"

// The processes of a run started by mpirun: rank 0 is the master, every other rank a
// worker. Open MPI ends the whole job when one process dies, so no Lost message comes.
class MpiProcesses {
public:
    MpiProcesses();
    ~MpiProcesses();
    MpiProcesses(const MpiProcesses&) = delete;
    MpiProcesses& operator=(const MpiProcesses&) = delete;

    int rank() const { return ownRank; }
    int size() const { return processCount; }
    // Ends every process of the job with that status.
    void abort(int status);

private:
    int ownRank = 0;
    int processCount = 1;
};

// Rank 0's side: worker i is rank i + 1.
class MpiWorkerChannel : public WorkerChannel {
public:
    explicit MpiWorkerChannel(const MpiProcesses& processes) : count(processes.size() - 1) {}

    int workerCount() const override { return count; }
    void send(int worker, const ParallelMessage& message) override;
    bool receive(int& worker, ParallelMessage& message, int timeoutMs) override;

private:
    int count;
};

// A worker's side: the master is rank 0.
class MpiMasterChannel : public MasterChannel {
public:
    void send(const ParallelMessage& message) override;
    bool receive(ParallelMessage& message, int timeoutMs) override;
};

#endif
