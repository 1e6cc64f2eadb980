#ifndef VINX_GAMES_SPROUTS_LINE_MEMO_H
#define VINX_GAMES_SPROUTS_LINE_MEMO_H

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// What a step of the normal form made of a line, by the exact line it was given. The steps
// that work region by region are pure functions of the region, and a search meets the same
// regions again and again: a move changes one region of a land and leaves the others as
// they were, so almost every region it normalises was seen shortly before. Memory is
// bounded: when the table or its pool is full, everything kept goes at once.
class LineMemo {
public:
    static constexpr std::size_t defaultTableSize = 1u << 15;
    static constexpr std::size_t defaultPoolCodes = 1u << 19;

    explicit LineMemo(std::size_t tableSize = defaultTableSize, std::size_t poolCodes = defaultPoolCodes);

    // The result kept for this line, if any.
    bool find(const std::uint32_t* line, std::size_t size, std::span<const std::uint32_t>& kept) const;

    // Keeps what a step made of a line that find did not know; a pair too long for the
    // pool is not kept.
    void keep(const std::uint32_t* line, std::size_t size, const std::uint32_t* result, std::size_t resultSize);

    std::size_t entries() const { return used; }

private:
    struct Slot {
        std::uint64_t hash = 0;  // 0: empty
        std::uint32_t offset = 0;
        std::uint32_t size = 0;
        std::uint32_t resultSize = 0;
    };

    std::vector<Slot> table;
    std::vector<std::uint32_t> pool;
    std::size_t poolCodes;
    std::size_t poolUsed = 0;
    std::size_t used = 0;

    static std::uint64_t hashOf(const std::uint32_t* line, std::size_t size);
    bool holds(const Slot& slot, std::uint64_t hash, const std::uint32_t* line, std::size_t size) const;
    void clear();
};

#endif
