#ifndef VINX_KINDS_GRUNDY_TABLE_H
#define VINX_KINDS_GRUNDY_TABLE_H

#include <cstddef>
#include <cstdint>
#include <vector>

// What the bit-board search knows of its pieces: a nonzero 64-bit key to one byte, either
// the exact nimber or a lower bound of it (every value below it is the value of an
// option). Open addressing with linear probing, at most three quarters full; nine bytes a
// slot. Nimbers and bounds below 128 only: a piece of 64 cells has at most 112 moves.
class GrundyTable {
public:
    static constexpr unsigned char exactFlag = 0x80;

    GrundyTable();

    // The byte of key, or nullptr.
    const unsigned char* find(std::uint64_t key) const
    {
        for (std::size_t slot = slotOf(key);; slot = (slot + 1) & mask) {
            if (keys[slot] == key)
                return &states[slot];
            if (keys[slot] == 0)
                return nullptr;
        }
    }

    void setExact(std::uint64_t key, unsigned nimber) { set(key, static_cast<unsigned char>(nimber | exactFlag)); }
    void setLowerBound(std::uint64_t key, unsigned bound) { set(key, static_cast<unsigned char>(bound)); }

    std::size_t size() const { return count; }
    std::size_t exactCount() const { return exact; }
    std::uint64_t memoryBytes() const { return keys.capacity() * sizeof(std::uint64_t) + states.capacity(); }
    void clear();

private:
    std::vector<std::uint64_t> keys;
    std::vector<unsigned char> states;
    std::size_t mask = 0;
    std::size_t count = 0;
    std::size_t exact = 0;
    int shift = 0;

    std::size_t slotOf(std::uint64_t key) const { return (key * 0x9E3779B97F4A7C15ULL) >> shift; }
    void set(std::uint64_t key, unsigned char state);
    void resize(std::size_t slots);
};

#endif
