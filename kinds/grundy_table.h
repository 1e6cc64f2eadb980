#ifndef VINX_KINDS_GRUNDY_TABLE_H
#define VINX_KINDS_GRUNDY_TABLE_H

#include <cstddef>
#include <cstdint>
#include <vector>

// What the bit-board search knows of its pieces: a nonzero key of at most 56 bits to one
// byte, either the exact nimber (with exactFlag) or the values below 7 that the nimber is
// shown not to be, one bit each. One 64-bit word a slot, the byte above the key, so that
// a lookup reads one word; open addressing with linear probing, at most three quarters
// full. Nimbers below 128 only: a piece of 56 cells has at most 97 moves.
class GrundyTable {
public:
    static constexpr int keyBits = 56;
    static constexpr std::uint64_t keyMask = (std::uint64_t {1} << keyBits) - 1;
    static constexpr unsigned exactFlag = 0x80;
    static constexpr unsigned refutableValues = 7;
    static constexpr int noState = -1;

    GrundyTable();

    // The byte of key, or noState.
    int find(std::uint64_t key) const
    {
        for (std::size_t slot = slotOf(key);; slot = (slot + 1) & mask) {
            const std::uint64_t word = words[slot];
            if ((word & keyMask) == key)
                return static_cast<int>(word >> keyBits);
            if (word == 0)
                return noState;
        }
    }
    void prefetch(std::uint64_t key) const { __builtin_prefetch(&words[slotOf(key)]); }

    void setExact(std::uint64_t key, unsigned nimber) { set(key, nimber | exactFlag); }
    void setRefuted(std::uint64_t key, unsigned values) { set(key, values); }

    void clear();

private:
    std::vector<std::uint64_t> words;
    std::size_t mask = 0;
    std::size_t count = 0;
    int shift = 0;

    std::size_t slotOf(std::uint64_t key) const { return (key * 0x9E3779B97F4A7C15ULL) >> shift; }
    void set(std::uint64_t key, unsigned state);
    void resize(std::size_t slotCount);
};

#endif
