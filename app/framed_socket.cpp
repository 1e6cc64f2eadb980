/*
 * Cuts a byte stream into messages. Sending writes header and payload in full, waiting while the
 * socket's buffer is full; receiving is split in two, readAvailable appending what has arrived to
 * one buffer and takeMessage cutting complete frames from its front. Frames can still be taken
 * after the socket has closed, since the buffered bytes remain.
 */
#include "app/framed_socket.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::size_t headerSize = 12;
constexpr std::size_t readChunk = std::size_t{1} << 16;

// Lowest byte first, whatever the machine's own order: 258 in 4 bytes becomes 2, 1, 0, 0.
void put(char* out, std::uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out[i] = static_cast<char>(value >> (8 * i));
}

std::uint64_t get(const char* in, int bytes)
{
    std::uint64_t value = 0;
    // Through unsigned char, or a byte above 127 could be sign-extended and set all the higher
    // bits.
    for (int i = 0; i < bytes; ++i)
        value |= static_cast<std::uint64_t>(static_cast<unsigned char>(in[i])) << (8 * i);
    return value;
}

bool writeAll(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        // With MSG_NOSIGNAL a peer that is gone gives an error here instead of a SIGPIPE, which
        // would end the process by default.
        const ssize_t written = ::send(fd, data, size, MSG_NOSIGNAL);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                pollfd wanted{fd, POLLOUT, 0};
                ::poll(&wanted, 1, 100);
                continue;
            }
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

}

FramedSocket::FramedSocket(int descriptor) : fd(descriptor)
{
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
}

FramedSocket::~FramedSocket()
{
    ::close(fd);
}

bool FramedSocket::send(const ParallelMessage& message)
{
    if (!open)
        return false;
    char header[headerSize];
    put(header, message.type, 4);
    put(header + 4, message.payload.size(), 8);
    // A failure may leave half a frame on the stream, so nothing more is sent after it.
    open = writeAll(fd, header, headerSize) && writeAll(fd, message.payload.data(), message.payload.size());
    return open;
}

bool FramedSocket::readAvailable()
{
    while (open) {
        const std::size_t kept = received.size();
        received.resize(kept + readChunk);
        const ssize_t count = ::read(fd, received.data() + kept, readChunk);
        received.resize(kept + (count > 0 ? static_cast<std::size_t>(count) : 0));
        if (count > 0)
            continue;
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;
        open = false;
    }
    return open;
}

bool FramedSocket::takeMessage(ParallelMessage& message)
{
    const std::size_t available = received.size() - consumed;
    if (available < headerSize)
        return false;
    const char* header = received.data() + consumed;
    const std::uint64_t size = get(header + 4, 8);
    // A payload of 5 makes a frame of 17 bytes; with 15 available, 15 - 12 = 3 is less than 5 and
    // the frame waits.
    if (available - headerSize < size)
        return false;
    message.type = static_cast<ParallelMessage::Type>(get(header, 4));
    message.payload.assign(header + headerSize, size);
    consumed += headerSize + size;
    // Drop what was read once it is a good part of the buffer, so the buffer stays small.
    if (consumed == received.size() || consumed > readChunk) {
        received.erase(0, consumed);
        consumed = 0;
    }
    return true;
}

void waitForInput(FramedSocket* const* sockets, int count, int timeoutMs)
{
    // With no open socket the list stays empty and poll just sleeps for the timeout.
    std::vector<pollfd> wanted;
    for (int i = 0; i < count; ++i)
        if (sockets[i]->isOpen())
            wanted.push_back({sockets[i]->descriptor(), POLLIN, 0});
    ::poll(wanted.data(), wanted.size(), timeoutMs);
}
