/*
 * Stores each line and its result back to back in one pool, found through an open-addressed hash
 * table of slots. A caller asks find first and, on a miss, computes the result and hands it to
 * keep. Nothing is removed singly: keep empties the whole memo when the new pair would not fit.
 */
#include "games/sprouts/line_memo.h"

#include <algorithm>
#include <bit>

// A power of two lets a mask stand in for the modulo: 1000 becomes 1024. With at least 2 slots,
// one stays empty to end a probe.
LineMemo::LineMemo(std::size_t tableSize, std::size_t poolCodes)
    : table(std::bit_ceil(std::max<std::size_t>(tableSize, 2))), poolCodes(poolCodes)
{
}

std::uint64_t LineMemo::hashOf(const std::uint32_t* line, std::size_t size)
{
    // Two codes a round: the table compares whole lines, so the hash only has to spread them.
    std::uint64_t hash = 0x9e3779b97f4a7c15u ^ size;
    std::size_t i = 0;
    for (; i + 1 < size; i += 2) {
        hash = (hash ^ (line[i] | static_cast<std::uint64_t>(line[i + 1]) << 32)) * 0xff51afd7ed558ccdu;
        hash ^= hash >> 29;
    }
    if (i < size) {
        hash = (hash ^ line[i]) * 0xff51afd7ed558ccdu;
        hash ^= hash >> 29;
    }
    // 0 marks an empty slot, so no line may hash to it.
    return hash == 0 ? 1 : hash;
}

bool LineMemo::holds(const Slot& slot, std::uint64_t hash, const std::uint32_t* line, std::size_t size) const
{
    return slot.hash == hash && slot.size == size && std::equal(line, line + size, pool.data() + slot.offset);
}

bool LineMemo::find(const std::uint32_t* line, std::size_t size, std::span<const std::uint32_t>& kept) const
{
    if (used == 0)
        return false;
    const std::uint64_t hash = hashOf(line, size);
    const std::size_t mask = table.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const Slot& slot = table[i];
        if (slot.hash == 0)
            return false;
        if (holds(slot, hash, line, size)) {
            // The span points into the pool and holds until a later keep clears the memo and
            // writes over it.
            kept = std::span<const std::uint32_t>(pool.data() + slot.offset + slot.size, slot.resultSize);
            return true;
        }
    }
}

void LineMemo::keep(const std::uint32_t* line, std::size_t size, const std::uint32_t* result, std::size_t resultSize)
{
    const std::size_t codes = size + resultSize;
    // Tested before clearing, so that a pair that can never fit does not cost the others their
    // place.
    if (codes > poolCodes)
        return;
    // At most half the table in use, so that a probe for a line not kept ends soon.
    if (poolUsed + codes > poolCodes || 2 * (used + 1) > table.size())
        clear();
    // Allocated whole on the first keep, the pool does not move afterwards.
    if (pool.size() < poolCodes)
        pool.resize(poolCodes);
    const std::uint64_t hash = hashOf(line, size);
    const std::size_t mask = table.size() - 1;
    std::size_t i = hash & mask;
    for (; table[i].hash != 0; i = (i + 1) & mask)
        if (holds(table[i], hash, line, size))
            return;
    std::copy(line, line + size, pool.data() + poolUsed);
    std::copy(result, result + resultSize, pool.data() + poolUsed + size);
    table[i] = {hash, static_cast<std::uint32_t>(poolUsed), static_cast<std::uint32_t>(size),
                static_cast<std::uint32_t>(resultSize)};
    poolUsed += codes;
    ++used;
}

void LineMemo::clear()
{
    std::fill(table.begin(), table.end(), Slot());
    poolUsed = 0;
    used = 0;
}
