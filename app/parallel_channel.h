#ifndef VINX_APP_PARALLEL_CHANNEL_H
#define VINX_APP_PARALLEL_CHANNEL_H

#include "app/parallel_message.h"

// The master's side of a transport: messages to and from workers numbered from 0.
class WorkerChannel {
public:
    virtual ~WorkerChannel() = default;

    virtual int workerCount() const = 0;
    virtual void send(int worker, const ParallelMessage& message) = 0;
    // Waits up to timeoutMs for a message of any worker; false when none came. A worker
    // whose process ended comes once as a Lost message.
    virtual bool receive(int& worker, ParallelMessage& message, int timeoutMs) = 0;
};

// A worker's side of a transport.
class MasterChannel {
public:
    virtual ~MasterChannel() = default;

    virtual void send(const ParallelMessage& message) = 0;
    // Waits up to timeoutMs for the master's next message; false when none came. A master
    // that is gone comes as a Quit message.
    virtual bool receive(ParallelMessage& message, int timeoutMs) = 0;
};

#endif
