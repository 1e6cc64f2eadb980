#ifndef VINX_APP_LOCAL_WORKERS_H
#define VINX_APP_LOCAL_WORKERS_H

#include "app/framed_socket.h"
#include "app/parallel_channel.h"

#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

// Workers on this machine: each a process of the same program, started with the master's
// arguments and joined to it by a socket pair whose descriptor it finds in workerFdVariable.
// A worker that dies loses only itself: its socket closes and the master hears Lost.
class LocalWorkers : public WorkerChannel {
public:
    static constexpr const char* workerFdVariable = "VINX_WORKER_FD";
    // Names another program to start as the workers (by default this one).
    static constexpr const char* workerProgramVariable = "VINX_WORKER_PROGRAM";

    LocalWorkers(int count, const std::vector<std::string>& arguments);
    // Closes the sockets and waits a little for the workers to end, then kills those left.
    ~LocalWorkers() override;

    int workerCount() const override { return static_cast<int>(sockets.size()); }
    void send(int worker, const ParallelMessage& message) override;
    bool receive(int& worker, ParallelMessage& message, int timeoutMs) override;
    // The process of a worker, for the tests and the signals.
    pid_t processOf(int worker) const { return processes[worker]; }

private:
    std::vector<std::unique_ptr<FramedSocket>> sockets;
    std::vector<pid_t> processes;
    std::vector<bool> lostReported;
    int nextToRead = 0;

    pid_t startWorker(int workerEnd, const std::vector<std::string>& arguments);
};

// The master as a worker started by LocalWorkers sees it.
class SocketMasterChannel : public MasterChannel {
public:
    explicit SocketMasterChannel(int descriptor) : socket(descriptor) {}

    void send(const ParallelMessage& message) override { socket.send(message); }
    bool receive(ParallelMessage& message, int timeoutMs) override;

private:
    FramedSocket socket;
};

#endif
