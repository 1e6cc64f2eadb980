#ifndef VINX_APP_PARALLEL_MESSAGE_H
#define VINX_APP_PARALLEL_MESSAGE_H

#include <cstdint>
#include <string>
#include <string_view>

// What the master and its workers say to each other: a type and its bytes. The payload
// packs fields in order: numbers as 8 bytes, texts as their length and their bytes.
struct ParallelMessage {
    enum Type : std::uint32_t {
        // worker -> master
        Ready = 1,
        Progress = 2,
        JobDone = 3,
        Failed = 4,
        // the worker reached one of its limits or was signalled: the run stops
        Stopped = 5,
        // both ways: entries made while a job runs
        Entries = 6,
        // master -> worker
        Job = 10,
        Cancel = 11,
        Quit = 12,
        // made by the master's transport when a worker's process has ended
        Lost = 20,
    };

    Type type = Ready;
    std::string payload;
};

// Appends fields to a payload.
class MessageWriter {
public:
    void number(std::uint64_t value);
    void text(std::string_view value);

    std::string payload;
};

// Reads the fields of a payload back in the order they were written; a payload too
// short for a field reads as zero or empty and leaves ok() false.
class MessageReader {
public:
    explicit MessageReader(std::string_view payload) : rest(payload) {}

    std::uint64_t number();
    std::string_view text();
    // What is left to read.
    std::string_view remaining() const { return rest; }
    bool ok() const { return intact; }

private:
    std::string_view rest;
    bool intact = true;
};

#endif
