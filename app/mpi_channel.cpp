/*
 * Carries messages between MPI ranks with blocking sends and a polled receive. Both channels go
 * through the same two helpers and differ in the ranks they name. An MpiProcesses object must
 * exist before a channel is used and outlive its last use, since its constructor starts MPI and
 * its destructor ends it.
 */
#include "app/mpi_channel.h"

#include <mpi.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <thread>

namespace {

// A message goes as a header (its type and size), then its payload in chunks that an
// MPI count can hold.
constexpr int headerTag = 1;
// A tag of its own keeps a chunk from being taken for the next header.
constexpr int chunkTag = 2;
// 2^30 fits the int count of MPI, 2^31 would not. A payload of 2.5 GiB goes as 1, 1 and 0.5 GiB.
constexpr std::size_t chunkSize = std::size_t{1} << 30;
constexpr auto pollPause = std::chrono::microseconds(500);

void sendTo(int rank, const ParallelMessage& message)
{
    const std::uint64_t header[2] = {message.type, message.payload.size()};
    MPI_Send(header, 2, MPI_UINT64_T, rank, headerTag, MPI_COMM_WORLD);
    for (std::size_t done = 0; done < message.payload.size(); done += chunkSize) {
        const std::size_t size = std::min(chunkSize, message.payload.size() - done);
        MPI_Send(message.payload.data() + done, static_cast<int>(size), MPI_BYTE, rank, chunkTag, MPI_COMM_WORLD);
    }
}

// Waits up to timeoutMs for a header from source (or any rank), then reads the message.
bool receiveFrom(int source, int& sender, ParallelMessage& message, int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    MPI_Status status;
    for (;;) {
        int arrived = 0;
        // Returns at once either way; the pause below keeps the loop from using a full core.
        MPI_Iprobe(source, headerTag, MPI_COMM_WORLD, &arrived, &status);
        if (arrived)
            break;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(pollPause);
    }
    // From here on the actual sender is named, even when any rank was allowed, so chunks of two
    // workers cannot mix.
    sender = status.MPI_SOURCE;
    std::uint64_t header[2];
    MPI_Recv(header, 2, MPI_UINT64_T, sender, headerTag, MPI_COMM_WORLD, MPI_STATUS_IGNORE);
    message.type = static_cast<ParallelMessage::Type>(header[0]);
    message.payload.resize(header[1]);
    // Repeats the sender's cutting from the size alone, as MPI keeps the order of messages with
    // one tag between two ranks. The timeout no longer applies here.
    for (std::size_t done = 0; done < message.payload.size(); done += chunkSize) {
        const std::size_t size = std::min(chunkSize, message.payload.size() - done);
        MPI_Recv(message.payload.data() + done, static_cast<int>(size), MPI_BYTE, sender, chunkTag, MPI_COMM_WORLD,
                 MPI_STATUS_IGNORE);
    }
    return true;
}

}

MpiProcesses::MpiProcesses()
{
    // Only the main thread calls MPI; the computation runs in a thread of its own.
    int provided = 0;
    MPI_Init_thread(nullptr, nullptr, MPI_THREAD_FUNNELED, &provided);
    MPI_Comm_rank(MPI_COMM_WORLD, &ownRank);
    MPI_Comm_size(MPI_COMM_WORLD, &processCount);
}

MpiProcesses::~MpiProcesses()
{
    MPI_Finalize();
}

void MpiProcesses::abort(int status)
{
    MPI_Abort(MPI_COMM_WORLD, status);
}

void MpiWorkerChannel::send(int worker, const ParallelMessage& message)
{
    sendTo(worker + 1, message);
}

bool MpiWorkerChannel::receive(int& worker, ParallelMessage& message, int timeoutMs)
{
    int sender = 0;
    if (!receiveFrom(MPI_ANY_SOURCE, sender, message, timeoutMs))
        return false;
    // A message from rank 3 is worker 2's; on a timeout worker is left as it was.
    worker = sender - 1;
    return true;
}

void MpiMasterChannel::send(const ParallelMessage& message)
{
    sendTo(0, message);
}

bool MpiMasterChannel::receive(ParallelMessage& message, int timeoutMs)
{
    int sender = 0;
    return receiveFrom(0, sender, message, timeoutMs);
}
