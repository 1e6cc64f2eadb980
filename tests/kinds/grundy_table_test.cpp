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

template <typename Table>
void store(Table& table, typename Table::Key key, unsigned state, std::uint64_t work)
{
    if (state & GrundyTable::exactFlag)
        table.setExact(key, state & ~GrundyTable::exactFlag, work);
    else
        table.setRefuted(key, state, work);
}

// A key of a piece of about cells cells.
template <typename Table>
typename Table::Key keyOfCells(std::mt19937_64& random, int cells)
{
    using Key = typename Table::Key;
    Key key = 0;
    while (BitWord<Key>::count(key) < cells)
        key |= Key {1} << (random() % Table::keyBits);
    return key;
}

// A random nonzero key over all the key's bits.
template <typename Table>
typename Table::Key randomKey(std::mt19937_64& random)
{
    using Key = typename Table::Key;
    Key key = random();
    if constexpr (sizeof(Key) > 8)
        key = key << 64 | random();
    return (key & Table::keyMask) | 1;
}

template <typename Word>
struct KeyHash {
    std::size_t operator()(Word key) const { return std::hash<std::uint64_t>()(BitWord<Word>::low(key) ^ BitWord<Word>::high(key)); }
};

template <typename Table>
using Expected = std::unordered_map<typename Table::Key, unsigned, KeyHash<typename Table::Key>>;

}

template <typename Table>
class GrundyTableTest : public testing::Test {};

// The table of the frames on one word, and that of the frame on two.
using Tables = testing::Types<GrundyTable, WideGrundyTable>;
TYPED_TEST_SUITE(GrundyTableTest, Tables);

TYPED_TEST(GrundyTableTest, KeepsEveryStateThroughItsGrowthBelowItsLimit)
{
    using Table = TypeParam;
    Table table;
    table.clear(std::size_t {1} << 30);
    Expected<Table> expected;
    std::mt19937_64 random(3);
    // Enough keys for several doublings, some stored twice with another state.
    for (int i = 0; i < 300000; ++i) {
        const typename Table::Key key = randomKey<Table>(random);
        store(table, key, stateOf(i), random() % 100000);
        expected[key] = stateOf(i);
    }
    for (const auto& [key, state] : expected)
        ASSERT_EQ(table.find(key), static_cast<int>(state)) << BitWord<typename Table::Key>::low(key);
    EXPECT_EQ(table.size(), expected.size());
    EXPECT_EQ(table.find(Table::keyMask - 1), Table::noState);
    table.clear(0);
    EXPECT_EQ(table.find(expected.begin()->first), Table::noState);
}

// At its limit the table stays within it and gives up the entries of least work first, even
// against more cells: those that cost much stay, also when learnt again cheaply, and whatever
// it still holds is what was stored.
// The cheap keys have many more cells than the costly ones: on two words, more than the 56
// cells that a key of one word holds, so that cells never outweigh work.
TYPED_TEST(GrundyTableTest, AtItsLimitKeepsTheEntriesOfMostWork)
{
    using Table = TypeParam;
    constexpr std::size_t limit = std::size_t {1} << 20;
    constexpr int scale = Table::keyBits > 56 ? 2 : 1;
    Table table;
    table.clear(limit);
    Expected<Table> expected;
    std::vector<typename Table::Key> costly;
    std::mt19937_64 random(7);
    const int keys = static_cast<int>(limit / Table::slotBytes) * 4;
    for (int i = 0; i < keys; ++i) {
        const bool isCostly = i % 64 == 0;
        const typename Table::Key key = keyOfCells<Table>(random, isCostly ? 10 : scale * (30 + i % 20));
        store(table, key, stateOf(i), isCostly ? 5000 : 1 + i % 4);
        expected[key] = stateOf(i);
        if (isCostly) {
            store(table, key, 3 | GrundyTable::exactFlag, 1);
            expected[key] = 3 | GrundyTable::exactFlag;
            costly.push_back(key);
        }
    }
    const int slots = static_cast<int>(table.bytes() / Table::slotBytes);
    EXPECT_LE(table.bytes(), limit);
    EXPECT_GT(table.bytes() * 2, limit);
    EXPECT_LE(static_cast<int>(table.size()), slots * 3 / 4);
    int kept = 0;
    for (const auto& [key, state] : expected) {
        const int found = table.find(key);
        if (found == Table::noState)
            continue;
        ASSERT_EQ(found, static_cast<int>(state)) << BitWord<typename Table::Key>::low(key);
        ++kept;
    }
    EXPECT_GE(kept, slots * 3 / 4 - 1);
    int costlyKept = 0;
    for (const typename Table::Key key : costly)
        costlyKept += table.find(key) != Table::noState;
    EXPECT_GT(costlyKept, static_cast<int>(costly.size()) * 95 / 100);
}
