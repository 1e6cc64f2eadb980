/*
 * Hands out 64-bit offsets into blocks made of fixed-size windows, keeping one pointer per window
 * so that growth never moves a stored record. A record of at most one window never straddles two,
 * and a longer one gets a contiguous block of its own.
 */
#include "bases/record_arena.h"

#include <cassert>

std::uint64_t RecordArena::allocate(std::size_t size)
{
    const std::uint64_t windowEnd = windows.size() * windowSize;
    std::uint64_t offset;
    // At the very end of the last window the masked position is 0 and any small record would seem
    // to fit, hence the first test.
    if (nextOffset < windowEnd && (nextOffset & (windowSize - 1)) + size <= windowSize) {
        offset = nextOffset;
        nextOffset += size;
    } else if (size <= windowSize) {
        offset = addBlock(1);
        nextOffset = offset + size;
    } else {
        // Rounds up: windowSize + 1 bytes take two windows, and the unused rest is skipped.
        offset = addBlock((size + windowSize - 1) / windowSize);
        nextOffset = windows.size() * windowSize;
    }
    assert(nextOffset < offsetLimit);
    // Counts record bytes only; skipped window ends show up in reserved alone.
    allocated += size;
    return offset;
}

void RecordArena::clear()
{
    blocks.clear();
    blocks.shrink_to_fit();
    windows.clear();
    windows.shrink_to_fit();
    nextOffset = 0;
    allocated = 0;
    reserved = 0;
}

// Appends a block of whole windows and returns the offset of its first byte.
std::uint64_t RecordArena::addBlock(std::size_t windowCount)
{
    const std::uint64_t offset = windows.size() * windowSize;
    blocks.push_back(std::make_unique_for_overwrite<char[]>(windowCount * windowSize));
    for (std::size_t i = 0; i < windowCount; ++i)
        windows.push_back(blocks.back().get() + i * windowSize);
    reserved += windowCount * windowSize;
    return offset;
}
