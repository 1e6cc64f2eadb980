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
    keys.clear();
    states.clear();
    keys.shrink_to_fit();
    states.shrink_to_fit();
    count = 0;
    exact = 0;
    resize(initialSlots);
}

void GrundyTable::set(std::uint64_t key, unsigned char state)
{
    if ((count + 1) * 4 > keys.size() * 3)
        resize(keys.size() * 2);
    std::size_t slot = slotOf(key);
    while (keys[slot] != 0 && keys[slot] != key)
        slot = (slot + 1) & mask;
    if (keys[slot] == 0) {
        keys[slot] = key;
        ++count;
    } else if (states[slot] & exactFlag) {
        --exact;
    }
    states[slot] = state;
    if (state & exactFlag)
        ++exact;
}

void GrundyTable::resize(std::size_t slots)
{
    std::vector<std::uint64_t> oldKeys(slots, 0);
    std::vector<unsigned char> oldStates(slots, 0);
    oldKeys.swap(keys);
    oldStates.swap(states);
    mask = slots - 1;
    shift = 64 - __builtin_ctzll(slots);
    for (std::size_t i = 0; i < oldKeys.size(); ++i) {
        if (oldKeys[i] == 0)
            continue;
        std::size_t slot = slotOf(oldKeys[i]);
        while (keys[slot] != 0)
            slot = (slot + 1) & mask;
        keys[slot] = oldKeys[i];
        states[slot] = oldStates[i];
    }
}
