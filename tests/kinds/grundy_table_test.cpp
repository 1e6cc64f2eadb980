#include "kinds/grundy_table.h"

#include <gtest/gtest.h>

#include <random>
#include <unordered_map>
#include <vector>

namespace {

// A state of either form for the ith key stored: every nimber a piece can have, and every
// set of refuted values.
unsigned stateOf(int i)
{
    constexpr unsigned refutedSets = (1u << GrundyTable::refutableValues) - 1;
    return i % 3 == 0 ? (static_cast<unsigned>(i) % 97) | GrundyTable::exactFlag
                      : 1 + static_cast<unsigned>(i) % refutedSets;
}

void store(GrundyTable& table, std::uint64_t key, unsigned state, std::uint64_t work)
{
    if (state & GrundyTable::exactFlag)
        table.setExact(key, state & ~GrundyTable::exactFlag, work);
    else
        table.setRefuted(key, state, work);
}

// A key of a piece of about cells cells.
std::uint64_t keyOfCells(std::mt19937_64& random, int cells)
{
    std::uint64_t key = 0;
    while (__builtin_popcountll(key) < cells)
        key |= std::uint64_t {1} << (random() % GrundyTable::keyBits);
    return key;
}

}

TEST(GrundyTable, KeepsEveryStateThroughItsGrowthBelowItsLimit)
{
    GrundyTable table;
    table.clear(std::size_t {1} << 30);
    std::unordered_map<std::uint64_t, unsigned> expected;
    std::mt19937_64 random(3);
    // Enough keys for several doublings, some stored twice with another state.
    for (int i = 0; i < 300000; ++i) {
        const std::uint64_t key = (random() & GrundyTable::keyMask) | 1;
        store(table, key, stateOf(i), random() % 100000);
        expected[key] = stateOf(i);
    }
    for (const auto& [key, state] : expected)
        ASSERT_EQ(table.find(key), static_cast<int>(state)) << key;
    EXPECT_EQ(table.size(), expected.size());
    EXPECT_EQ(table.find(GrundyTable::keyMask - 1), GrundyTable::noState);
    table.clear(0);
    EXPECT_EQ(table.find(expected.begin()->first), GrundyTable::noState);
}

// At its limit the table stays within it and gives up the entries of least work first, even
// against more cells: those that cost much stay, also when learnt again cheaply, and whatever
// it still holds is what was stored.
TEST(GrundyTable, AtItsLimitKeepsTheEntriesOfMostWork)
{
    constexpr std::size_t limit = std::size_t {1} << 20;
    GrundyTable table;
    table.clear(limit);
    std::unordered_map<std::uint64_t, unsigned> expected;
    std::vector<std::uint64_t> costly;
    std::mt19937_64 random(7);
    const int keys = static_cast<int>(limit / GrundyTable::slotBytes) * 4;
    for (int i = 0; i < keys; ++i) {
        const bool isCostly = i % 64 == 0;
        const std::uint64_t key = keyOfCells(random, isCostly ? 10 : 30 + i % 20);
        store(table, key, stateOf(i), isCostly ? 5000 : 1 + i % 4);
        expected[key] = stateOf(i);
        if (isCostly) {
            store(table, key, 3 | GrundyTable::exactFlag, 1);
            expected[key] = 3 | GrundyTable::exactFlag;
            costly.push_back(key);
        }
    }
    const int slots = static_cast<int>(table.bytes() / GrundyTable::slotBytes);
    EXPECT_LE(table.bytes(), limit);
    EXPECT_GT(table.bytes() * 2, limit);
    EXPECT_LE(static_cast<int>(table.size()), slots * 3 / 4);
    int kept = 0;
    for (const auto& [key, state] : expected) {
        const int found = table.find(key);
        if (found == GrundyTable::noState)
            continue;
        ASSERT_EQ(found, static_cast<int>(state)) << key;
        ++kept;
    }
    EXPECT_GE(kept, slots * 3 / 4 - 1);
    int costlyKept = 0;
    for (const std::uint64_t key : costly)
        costlyKept += table.find(key) != GrundyTable::noState;
    EXPECT_GT(costlyKept, static_cast<int>(costly.size()) * 95 / 100);
}
