#ifndef VINX_KINDS_GRUNDY_TABLE_H
#define VINX_KINDS_GRUNDY_TABLE_H

#include "games/boards/bit_word.h"

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

// What the bit-board search knows of its pieces: a nonzero key of the word's bits but its top
// byte (56 bits on one 64-bit word, 120 on a WideWord) to one byte, either the exact nimber
// (with exactFlag) or the values below 5 that the nimber is shown not to be, one bit each,
// beside the class of the work the entry cost. One word a slot, the byte above the key, so
// that a lookup reads one word; open addressing with linear probing. Nimbers from 31 up,
// which Cram pieces of this size hardly reach, are held in a small map beside the slots.
//
// The table doubles from a small start when three quarters full; from an eighth of its limit
// it grows to the limit at once, so that the old table held beside the new one while it grows
// costs at most an eighth more. The limit need not be a power of two. There a new entry takes
// the place of the cheapest entry of the first slots from its home: the one of least work,
// then of fewest cells, a refutation before an exact nimber. The new entry always goes in,
// since what was just learnt is the likeliest to be asked again soon. A lost entry costs
// work, never a wrong result. An erased entry's followers move back, so that no probe
// sequence is cut.
template <typename Word>
class GrundyTableOf {
public:
    using Key = Word;
    static constexpr int keyBits = BitWord<Word>::bits - 8;
    static constexpr Word keyMask = (Word {1} << keyBits) - 1;
    static constexpr unsigned exactFlag = 0x80;
    static constexpr unsigned refutableValues = 5;
    // The bits of the stored byte that hold the work class.
    static constexpr unsigned workMask = 0x60;
    static constexpr int workShift = 5;
    static constexpr int noState = -1;
    static constexpr std::size_t slotBytes = sizeof(Word);
    static_assert(sizeof(Word) == 8 || sizeof(Word) == 16);

    GrundyTableOf();

    // The state of key, exactFlag | nimber or the refuted values, or noState.
    int find(Word key) const
    {
        for (std::size_t slot = slotOf(key);; slot = next(slot)) {
            const Word word = words[slot];
            if ((word & keyMask) == key)
                return stateOf(key, static_cast<unsigned>(word >> keyBits));
            if (word == 0)
                return noState;
        }
    }
    void prefetch(Word key) const
    {
        const Word* slot = &words[slotOf(key)];
        // GCC 12 drops a prefetch whose address follows from a key of two words; an empty asm
        // that may change the address keeps it.
        if constexpr (sizeof(Word) > sizeof(std::uint64_t))
            asm volatile("" : "+r"(slot));
        __builtin_prefetch(slot);
    }

    // work: the pieces expanded to learn it, which weighs the entry against others at the limit.
    void setExact(Word key, unsigned nimber, std::uint64_t work) { setExactOfClass(key, nimber, workClass(work)); }
    void setRefuted(Word key, unsigned values, std::uint64_t work) { set(key, (values & payloadMask) | workClass(work)); }

    // Calls visit(key, state, work class) for every entry, the state as find gives it.
    template <typename Visit>
    void forEachEntry(Visit visit) const
    {
        for (const Word word : words) {
            if (word == 0)
                continue;
            const Word key = word & keyMask;
            const unsigned stored = static_cast<unsigned>(word >> keyBits);
            visit(key, stateOf(key, stored), (stored & workMask) >> workShift);
        }
    }
    // Stores an entry as forEachEntry gave it.
    void restore(Word key, int state, unsigned workClass);
    static constexpr unsigned workClasses = 4;

    // Empties the table; it then grows up to limitBytes (at least its starting size).
    void clear(std::size_t limitBytes);
    // Grows the table at once, within its limit, to the size its growth would reach for that
    // many entries. A file lists the entries in the order of their slots: read into a smaller
    // table, they would pile up on its first slots.
    void reserve(std::size_t entries);

    std::size_t size() const { return count; }
    std::size_t bytes() const { return words.size() * slotBytes; }

private:
    static constexpr unsigned payloadMask = 0x1F;
    static constexpr unsigned largeNimber = payloadMask;

    struct KeyHash {
        std::size_t operator()(Word key) const { return static_cast<std::size_t>(foldedKey(key)); }
    };

    std::vector<Word> words;
    std::unordered_map<Word, unsigned char, KeyHash> largeNimbers;
    std::size_t maxSlots = 0;
    std::size_t count = 0;

    // A key of two words folded onto one before the hash.
    static std::uint64_t foldedKey(Word key)
    {
        return BitWord<Word>::low(key) ^ (BitWord<Word>::high(key) * 0xC2B2AE3D27D4EB4FULL);
    }
    // The hash scaled to the number of slots, which need not be a power of two.
    std::size_t slotOf(Word key) const
    {
        const std::uint64_t hash = foldedKey(key) * 0x9E3779B97F4A7C15ULL;
        return static_cast<std::size_t>((static_cast<WideWord>(hash) * words.size()) >> 64);
    }
    int stateOf(Word key, unsigned stored) const
    {
        if ((stored & (exactFlag | payloadMask)) == (exactFlag | largeNimber))
            return static_cast<int>(exactFlag | largeNimbers.at(key));
        return static_cast<int>(stored & (exactFlag | payloadMask));
    }
    std::size_t next(std::size_t slot) const { return slot + 1 == words.size() ? 0 : slot + 1; }
    // Four classes: under 2, 8, 32 pieces expanded, and more; finer classes keep fewer of
    // the entries asked again soon.
    static unsigned workClass(std::uint64_t work)
    {
        const int length = 64 - __builtin_clzll(work | 1);
        return static_cast<unsigned>(length / 2 < 3 ? length / 2 : 3) << workShift;
    }
    static int costOf(Word word);
    void setExactOfClass(Word key, unsigned nimber, unsigned workBits);
    void set(Word key, unsigned state);
    bool makeRoomFor(Word word);
    void erase(std::size_t slot);
    void resize(std::size_t slotCount);
};

// The tables of the frames on one 64-bit word, and on a WideWord.
using GrundyTable = GrundyTableOf<std::uint64_t>;
using WideGrundyTable = GrundyTableOf<WideWord>;

#endif
