#include "engine/id_slot_map.h"

int IdSlotMap::find(int id) const
{
    if (entries.empty())
        return -1;
    for (std::size_t at = home(id);; at = (at + 1) & mask()) {
        const Entry& entry = entries[at];
        if (entry.id == id)
            return entry.slot;
        if (entry.id < 0)
            return -1;
    }
}

void IdSlotMap::insert(int id, int slot)
{
    // At most three entries in four are used, which keeps the probes short.
    if (4 * (count + 1) > 3 * entries.size())
        grow();
    std::size_t at = home(id);
    while (entries[at].id >= 0)
        at = (at + 1) & mask();
    entries[at] = {id, slot};
    ++count;
}

// Moves back the entries that probed past the freed one, so that no search stops early.
void IdSlotMap::erase(int id)
{
    if (entries.empty())
        return;
    std::size_t hole = home(id);
    while (entries[hole].id != id) {
        if (entries[hole].id < 0)
            return;
        hole = (hole + 1) & mask();
    }
    for (std::size_t at = (hole + 1) & mask(); entries[at].id >= 0; at = (at + 1) & mask()) {
        const std::size_t wanted = home(entries[at].id);
        // The entry may fill the hole when the hole lies on its probe path, from wanted to at.
        if (((at - wanted) & mask()) >= ((at - hole) & mask())) {
            entries[hole] = entries[at];
            hole = at;
        }
    }
    entries[hole] = Entry();
    --count;
}

void IdSlotMap::clear()
{
    std::vector<Entry>().swap(entries);
    count = 0;
    shift = 32;
}

void IdSlotMap::grow()
{
    std::vector<Entry> old;
    old.swap(entries);
    const std::size_t size = old.empty() ? 16 : 2 * old.size();
    entries.assign(size, Entry());
    shift = 32;
    for (std::size_t bits = size; bits > 1; bits >>= 1)
        --shift;
    count = 0;
    for (const Entry& entry : old)
        if (entry.id >= 0)
            insert(entry.id, entry.slot);
}
