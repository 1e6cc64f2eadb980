/*
 * Tests the score table, a cache of score ranges by position text. Raising a minimum stores or
 * tightens an entry, and find copies the range out. A full bucket gives up entries, so a failed
 * find says nothing about the position.
 */
#include "kinds/score_table.h"

#include <gtest/gtest.h>

#include <string>

TEST(ScoreTable, AnOffTableHoldsNothing)
{
    ScoreTable table;
    table.resize(0);
    EXPECT_FALSE(table.isOn());
    // Asking for a single byte still gives the smallest table, with room for two entries.
    table.resizeBytes(1);
    ASSERT_TRUE(table.isOn());
    EXPECT_EQ(table.figures().capacity, 2u);
}

TEST(ScoreTable, RaisedMinimaAreFoundUnderTheirKeyOnly)
{
    ScoreTable table;
    table.resize(1);
    table.raiseMinimum("BLCLB*F", 2, 3);
    table.raiseMinimum("BLCLB*F", 1, 3);
    ScoreRange range;
    ASSERT_TRUE(table.find("BLCLB*F", range));
    EXPECT_EQ(range.minimum, 2) << "a smaller minimum leaves the bound";
    EXPECT_EQ(range.maximum, 3) << "a new entry is bounded by the coins";
    EXPECT_FALSE(table.find("BLCLCLB*F", range));
    // Both find calls count as lookups and one as a hit; raising a minimum counts as neither.
    EXPECT_EQ(table.figures().lookups, 2u);
    EXPECT_EQ(table.figures().hits, 1u);
}

// One bucket: the first entry keeps the position of most coins, the second takes the
// newest of the others, and what falls out is only missing, never mistaken.
TEST(ScoreTable, AFullBucketKeepsTheLargestPositionAndTheNewest)
{
    ScoreTable table;
    table.resizeBytes(1);
    table.raiseMinimum("large", 5, 12);
    table.raiseMinimum("small", 1, 3);
    // This pushes out "small" although it has fewer coins, 2 against 3: in the second place the
    // newest wins.
    table.raiseMinimum("smaller", 1, 2);
    ScoreRange range;
    ASSERT_TRUE(table.find("large", range));
    EXPECT_EQ(range.minimum, 5);
    EXPECT_EQ(range.maximum, 12);
    EXPECT_FALSE(table.find("small", range));
    ASSERT_TRUE(table.find("smaller", range));
    EXPECT_EQ(range.minimum, 1);
    table.raiseMinimum("larger", 6, 14);
    ASSERT_TRUE(table.find("larger", range));
    EXPECT_EQ(range.minimum, 6);
    EXPECT_TRUE(table.find("large", range)) << "the former first entry moves to the second place";
    EXPECT_FALSE(table.find("smaller", range));
}
