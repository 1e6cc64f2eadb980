#include "kinds/grundy_table.h"

#include <gtest/gtest.h>

#include <random>
#include <unordered_map>

TEST(GrundyTable, KeepsEveryStateThroughItsGrowth)
{
    GrundyTable table;
    std::unordered_map<std::uint64_t, unsigned> expected;
    std::mt19937_64 random(3);
    // Enough keys for several doublings, some stored twice with another state.
    for (int i = 0; i < 300000; ++i) {
        const std::uint64_t key = (random() & GrundyTable::keyMask) | 1;
        const unsigned state = i % 3 == 0 ? (static_cast<unsigned>(i) % 97) | GrundyTable::exactFlag
                                          : 1 + static_cast<unsigned>(i) % 127;
        if (state & GrundyTable::exactFlag)
            table.setExact(key, state & ~GrundyTable::exactFlag);
        else
            table.setRefuted(key, state);
        expected[key] = state;
    }
    for (const auto& [key, state] : expected)
        ASSERT_EQ(table.find(key), static_cast<int>(state)) << key;
    EXPECT_EQ(table.find(GrundyTable::keyMask - 1), GrundyTable::noState);
    table.clear();
    EXPECT_EQ(table.find(expected.begin()->first), GrundyTable::noState);
}
