#ifndef VINX_KINDS_GRUNDY_TABLE_H
#define VINX_KINDS_GRUNDY_TABLE_H

#include <cstddef>
#include <cstdint>
#include <vector>

// What the bit-board search knows of its pieces: a nonzero key of at most 56 bits to one
// byte, either the exact nimber (with exactFlag) or the values below 7 that the nimber is
// shown not to be, one bit each. One 64-bit word a slot, the byte above the key, so that
// a lookup reads one word; open addressing with linear probing. Nimbers below 128 only: a
// piece of 56 cells has at most 97 moves.
//
// The table doubles from a small start when three quarters full; from an eighth of its limit
// it grows to the limit at once, so that the old table held beside the new one while it grows
// costs at most an eighth more. The limit need not be a power of two. There a
// new entry takes the place of the cheapest entry of the first slots from its home, when that
// one costs no more than the new one; otherwise the new entry is dropped. What an entry costs
// to compute again grows with the cells of its piece, which its key holds one bit each, and
// an exact nimber costs more than a refutation of the same piece. A lost entry costs work,
// never a wrong result. An erased entry's followers move back, so that no probe sequence is
// cut.
class GrundyTable {
public:
    static constexpr int keyBits = 56;
    static constexpr std::uint64_t keyMask = (std::uint64_t {1} << keyBits) - 1;
    static constexpr unsigned exactFlag = 0x80;
    static constexpr unsigned refutableValues = 7;
    static constexpr int noState = -1;
    static constexpr std::size_t slotBytes = sizeof(std::uint64_t);

    GrundyTable();

    // The byte of key, or noState.
    int find(std::uint64_t key) const
    {
        for (std::size_t slot = slotOf(key);; slot = next(slot)) {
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

    // Empties the table; it then grows up to limitBytes (at least its starting size).
    void clear(std::size_t limitBytes);

    std::size_t size() const { return count; }
    std::size_t bytes() const { return words.size() * slotBytes; }

private:
    std::vector<std::uint64_t> words;
    std::size_t maxSlots = 0;
    std::size_t count = 0;

    // The hash scaled to the number of slots, which need not be a power of two.
    std::size_t slotOf(std::uint64_t key) const
    {
        return static_cast<std::size_t>((static_cast<unsigned __int128>(key * 0x9E3779B97F4A7C15ULL) * words.size()) >> 64);
    }
    std::size_t next(std::size_t slot) const { return slot + 1 == words.size() ? 0 : slot + 1; }
    void set(std::uint64_t key, unsigned state);
    bool makeRoomFor(std::uint64_t word);
    void erase(std::size_t slot);
    void resize(std::size_t slotCount);
};

#endif
