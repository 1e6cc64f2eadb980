/*
 * Starts worker processes, exchanges messages with them over socket pairs and reaps them at the
 * end. The sockets, process ids and loss flags are parallel vectors indexed by worker number. At
 * the worker's end a closed socket turns into a Quit message, so the destructor drops the master's
 * ends before it waits for the processes.
 */
#include "app/local_workers.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr auto exitGrace = std::chrono::seconds(10);

std::string programPath()
{
    const char* other = std::getenv(LocalWorkers::workerProgramVariable);
    // An empty variable counts as unset; the fallback is the Linux link to the running program.
    return other && *other ? other : "/proc/self/exe";
}

}

LocalWorkers::LocalWorkers(int count, const std::vector<std::string>& arguments)
{
    for (int i = 0; i < count; ++i) {
        int ends[2];
        // When no pair can be made, workerCount gives just the workers started so far.
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
            break;
        // The master's copy of the worker's end is closed right after: were it kept, the worker's
        // death would not show as end of stream.
        const pid_t process = startWorker(ends[1], arguments);
        ::close(ends[1]);
        sockets.push_back(std::make_unique<FramedSocket>(ends[0]));
        processes.push_back(process);
        lostReported.push_back(false);
    }
}

pid_t LocalWorkers::startWorker(int workerEnd, const std::vector<std::string>& arguments)
{
    const std::string program = programPath();
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const pid_t process = ::fork();
    // A failed fork gives -1, which is stored too: its far end is closed, so that worker is
    // reported Lost.
    if (process != 0)
        return process;
    // The child: its end of the pair survives the exec, the master's ends do not.
    const int descriptor = ::dup(workerEnd);
    ::setenv(workerFdVariable, std::to_string(descriptor).c_str(), 1);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
}

LocalWorkers::~LocalWorkers()
{
    sockets.clear();
    const auto deadline = std::chrono::steady_clock::now() + exitGrace;
    // The deadline is shared by all workers, so the grace is 10 seconds in total, not for each.
    for (const pid_t process : processes) {
        if (process <= 0)
            continue;
        while (::waitpid(process, nullptr, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                ::kill(process, SIGKILL);
                ::waitpid(process, nullptr, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
}

void LocalWorkers::send(int worker, const ParallelMessage& message)
{
    sockets[worker]->send(message);
}

bool LocalWorkers::receive(int& worker, ParallelMessage& message, int timeoutMs)
{
    const int count = workerCount();
    // The first pass takes what is there already, the second what came during the wait.
    for (int pass = 0; pass < 2; ++pass) {
        // Round robin, so that a chatty worker does not starve the others.
        for (int step = 0; step < count; ++step) {
            const int i = (nextToRead + step) % count;
            FramedSocket& socket = *sockets[i];
            if (socket.isOpen())
                socket.readAvailable();
            // What a worker sent before it ended comes first, then its loss.
            const bool taken = socket.takeMessage(message);
            if (!taken && (socket.isOpen() || lostReported[i]))
                continue;
            if (!taken) {
                lostReported[i] = true;
                message = {ParallelMessage::Lost, {}};
            }
            worker = i;
            nextToRead = (i + 1) % count;
            return true;
        }
        if (pass == 0) {
            std::vector<FramedSocket*> all;
            for (const auto& socket : sockets)
                all.push_back(socket.get());
            waitForInput(all.data(), count, timeoutMs);
        }
    }
    return false;
}

bool SocketMasterChannel::receive(ParallelMessage& message, int timeoutMs)
{
    // Bytes already buffered do not wake poll, so a whole message held here must be taken before
    // waiting.
    if (socket.takeMessage(message))
        return true;
    FramedSocket* const self[] = {&socket};
    waitForInput(self, 1, timeoutMs);
    socket.readAvailable();
    if (socket.takeMessage(message))
        return true;
    // Part of a frame also ends the wait, so false can come before timeoutMs is over.
    if (socket.isOpen())
        return false;
    message = {ParallelMessage::Quit, {}};
    return true;
}
