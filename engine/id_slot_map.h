#ifndef VINX_ENGINE_ID_SLOT_MAP_H
#define VINX_ENGINE_ID_SLOT_MAP_H

#include <cstddef>
#include <cstdint>
#include <vector>

// The slot of every stored node id, in one open-addressing table: ids grow without end
// and are never given twice, while the slots of deleted nodes are given again.
class IdSlotMap {
public:
    // The slot of id, or -1.
    int find(int id) const;
    // Records a new id, which must not be in the map yet.
    void insert(int id, int slot);
    void erase(int id);
    void clear();
    std::size_t size() const { return count; }

    template <typename Visit>
    void forEach(Visit visit) const
    {
        for (const Entry& entry : entries)
            if (entry.id >= 0)
                visit(entry.id, entry.slot);
    }

private:
    struct Entry {
        int id = -1;
        int slot = -1;
    };
    std::vector<Entry> entries;
    std::size_t count = 0;
    unsigned shift = 32;

    std::size_t home(int id) const
    {
        return static_cast<std::size_t>((static_cast<std::uint32_t>(id) * 0x9E3779B1u) >> shift);
    }
    std::size_t mask() const { return entries.size() - 1; }
    void grow();
};

#endif
