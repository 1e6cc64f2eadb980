#include "kinds/grundy_table.h"

#include <algorithm>
#include <climits>

namespace {

constexpr std::size_t initialSlots = std::size_t {1} << 16;
// At its limit a store looks this far along the probe sequence for the cheapest entry.
constexpr int replacementProbes = 8;

}

// What an entry would cost to compute again: in the order of its work class, its cells, then
// exact before refuted. A class weighs more than twice the cells of any key and one.
template <typename Word>
int GrundyTableOf<Word>::costOf(Word word)
{
    constexpr int classShift = 2 * keyBits + 1 < (1 << 7) ? 2 : 3;
    const unsigned stored = static_cast<unsigned>(word >> keyBits);
    return static_cast<int>((stored & workMask) << classShift) + BitWord<Word>::count(word & keyMask) * 2
        + ((stored & exactFlag) != 0);
}

template <typename Word>
GrundyTableOf<Word>::GrundyTableOf()
{
    clear(0);
}

template <typename Word>
void GrundyTableOf<Word>::clear(std::size_t limitBytes)
{
    std::vector<Word>().swap(words);
    largeNimbers.clear();
    count = 0;
    maxSlots = std::max(initialSlots, limitBytes / slotBytes);
    resize(initialSlots);
}

template <typename Word>
void GrundyTableOf<Word>::reserve(std::size_t entries)
{
    std::size_t slots = words.size();
    while (slots < maxSlots && entries * 4 > slots * 3)
        slots = slots * 8 > maxSlots ? maxSlots : slots * 2;
    if (slots != words.size())
        resize(slots);
}

template <typename Word>
void GrundyTableOf<Word>::setExactOfClass(Word key, unsigned nimber, unsigned workBits)
{
    if (nimber >= largeNimber)
        largeNimbers[key] = static_cast<unsigned char>(nimber);
    set(key, exactFlag | workBits | (nimber < largeNimber ? nimber : largeNimber));
}

template <typename Word>
void GrundyTableOf<Word>::restore(Word key, int state, unsigned workClass)
{
    const unsigned workBits = (workClass << workShift) & workMask;
    if (state & exactFlag)
        setExactOfClass(key, static_cast<unsigned>(state) & ~exactFlag, workBits);
    else
        set(key, (static_cast<unsigned>(state) & payloadMask) | workBits);
}

// An entry learnt again keeps the larger of its two work classes.
template <typename Word>
void GrundyTableOf<Word>::set(Word key, unsigned state)
{
    std::size_t slot = slotOf(key);
    while (words[slot] != 0 && (words[slot] & keyMask) != key)
        slot = next(slot);
    if (words[slot] != 0) {
        const unsigned work = std::max(state & workMask, static_cast<unsigned>(words[slot] >> keyBits) & workMask);
        words[slot] = key | static_cast<Word>((state & ~workMask) | work) << keyBits;
        return;
    }
    const Word word = key | (static_cast<Word>(state) << keyBits);
    if ((count + 1) * 4 > words.size() * 3) {
        if (words.size() >= maxSlots && !makeRoomFor(word))
            return;
        if (words.size() < maxSlots)
            resize(words.size() * 8 > maxSlots ? maxSlots : words.size() * 2);
        slot = slotOf(key);
        while (words[slot] != 0)
            slot = next(slot);
    }
    ++count;
    words[slot] = word;
}

// Erases the cheapest entry of the first slots from the new entry's home; false when there is none.
template <typename Word>
bool GrundyTableOf<Word>::makeRoomFor(Word word)
{
    std::size_t slot = slotOf(word & keyMask);
    std::size_t cheapest = words.size();
    int cheapestCost = INT_MAX;
    for (int probe = 0; probe < replacementProbes; ++probe, slot = next(slot)) {
        if (words[slot] == 0)
            continue;
        const int cost = costOf(words[slot]);
        if (cost <= cheapestCost) {
            cheapest = slot;
            cheapestCost = cost;
        }
    }
    if (cheapest == words.size())
        return false;
    erase(cheapest);
    return true;
}

// Empties the slot and moves back the entries after it that may move, so that no probe
// sequence is cut.
template <typename Word>
void GrundyTableOf<Word>::erase(std::size_t slot)
{
    std::size_t hole = slot;
    const auto distance = [&](std::size_t from, std::size_t to) { return to >= from ? to - from : to + words.size() - from; };
    for (std::size_t follower = next(hole); words[follower] != 0; follower = next(follower)) {
        const std::size_t home = slotOf(words[follower] & keyMask);
        if (distance(home, follower) >= distance(hole, follower)) {
            words[hole] = words[follower];
            hole = follower;
        }
    }
    words[hole] = 0;
    --count;
}

template <typename Word>
void GrundyTableOf<Word>::resize(std::size_t slotCount)
{
    std::vector<Word> old(slotCount, 0);
    old.swap(words);
    for (const Word word : old) {
        if (word == 0)
            continue;
        std::size_t slot = slotOf(word & keyMask);
        while (words[slot] != 0)
            slot = next(slot);
        words[slot] = word;
    }
}

template class GrundyTableOf<std::uint64_t>;
template class GrundyTableOf<WideWord>;
