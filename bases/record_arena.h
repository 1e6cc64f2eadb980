#ifndef VINX_BASES_RECORD_ARENA_H
#define VINX_BASES_RECORD_ARENA_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// Append-only storage of small variable-size records. A record is addressed by its
// offset, which stays valid until clear(): memory comes in windows of 1 MiB that never
// move, so growing never copies and never doubles the peak memory. A record never
// straddles two windows; one larger than a window gets a contiguous block of its own.
class RecordArena {
public:
    static constexpr unsigned windowBits = 20;
    static constexpr std::uint64_t windowSize = std::uint64_t{1} << windowBits;
    // Offsets fit in 40 bits, so an index slot can carry a hash tag beside one.
    static constexpr std::uint64_t offsetLimit = std::uint64_t{1} << 40;

    // Reserves size contiguous bytes and returns their offset; the bytes are uninitialised.
    std::uint64_t allocate(std::size_t size);

    char* at(std::uint64_t offset) { return windows[offset >> windowBits] + (offset & (windowSize - 1)); }
    const char* at(std::uint64_t offset) const
    {
        return windows[offset >> windowBits] + (offset & (windowSize - 1));
    }

    // Tells whether offset lies inside memory handed out by allocate.
    bool holds(std::uint64_t offset) const { return offset < windows.size() * windowSize; }
    // Sum of the sizes passed to allocate since the last clear.
    std::uint64_t bytesAllocated() const { return allocated; }
    // Memory taken from the system, whether touched or not.
    std::uint64_t bytesReserved() const { return reserved; }
    void clear();

private:
    std::vector<std::unique_ptr<char[]>> blocks;
    // Start of every window; a large block contributes several consecutive windows.
    std::vector<char*> windows;
    std::uint64_t nextOffset = 0;
    std::uint64_t allocated = 0;
    std::uint64_t reserved = 0;

    std::uint64_t addBlock(std::size_t windowCount);
};

#endif
