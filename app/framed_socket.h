#ifndef VINX_APP_FRAMED_SOCKET_H
#define VINX_APP_FRAMED_SOCKET_H

#include "app/parallel_message.h"

#include <string>

// One end of a stream socket carrying messages framed as their type (4 bytes), the size of
// their payload (8 bytes) and the payload. Reads are non-blocking and gather partial frames;
// writes block until the whole frame is written.
class FramedSocket {
public:
    explicit FramedSocket(int descriptor);
    ~FramedSocket();
    FramedSocket(const FramedSocket&) = delete;
    FramedSocket& operator=(const FramedSocket&) = delete;

    int descriptor() const { return fd; }
    // False once the other end is gone.
    bool isOpen() const { return open; }

    // False when the other end is gone.
    bool send(const ParallelMessage& message);
    // Reads what the socket holds now; false when the other end has closed it.
    bool readAvailable();
    // Takes the next complete message read so far.
    bool takeMessage(ParallelMessage& message);

private:
    int fd;
    bool open = true;
    std::string received;
    std::size_t consumed = 0;
};

// Waits until one of the sockets has something to read or timeoutMs has passed.
void waitForInput(FramedSocket* const* sockets, int count, int timeoutMs);

#endif
