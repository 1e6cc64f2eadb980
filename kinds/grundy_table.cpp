#include "kinds/grundy_table.h"

namespace {

constexpr std::size_t initialSlots = std::size_t {1} << 16;

}

GrundyTable::GrundyTable()
{
    resize(initialSlots);
}

void GrundyTable::clear()
{
    std::vector<std::uint64_t>().swap(words);
    count = 0;
    resize(initialSlots);
}

void GrundyTable::set(std::uint64_t key, unsigned state)
{
    if ((count + 1) * 4 > words.size() * 3)
        resize(words.size() * 2);
    std::size_t slot = slotOf(key);
    while (words[slot] != 0 && (words[slot] & keyMask) != key)
        slot = (slot + 1) & mask;
    if (words[slot] == 0)
        ++count;
    words[slot] = key | (static_cast<std::uint64_t>(state) << keyBits);
}

void GrundyTable::resize(std::size_t slotCount)
{
    std::vector<std::uint64_t> old(slotCount, 0);
    old.swap(words);
    mask = slotCount - 1;
    shift = 64 - __builtin_ctzll(slotCount);
    for (const std::uint64_t word : old) {
        if (word == 0)
            continue;
        std::size_t slot = slotOf(word & keyMask);
        while (words[slot] != 0)
            slot = (slot + 1) & mask;
        words[slot] = word;
    }
}
