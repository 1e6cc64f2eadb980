#include "computation_harness.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Normal-play outcomes of the n-spot start positions on the plane.
const char* const knownOutcomes[] = {"", "Loss", "Loss", "Win", "Win", "Win", "Loss"};

Settings spots(int count, Settings more = {})
{
    if (count == 1) {
        more.emplace_back("isGivenPosition", "true");
        more.emplace_back("givenPosition", "0");
    } else {
        more.emplace_back("StartingSpots", std::to_string(count));
    }
    return more;
}

class SproutsComputation : public testing::Test {
protected:
    void SetUp() override { purgeAllBases(); }
};

}

TEST_F(SproutsComputation, StartOutcomesAgreeAcrossKindsAndTraversals)
{
    for (int count = 1; count <= 6; ++count) {
        const std::string outcome = std::string("outcome=") + knownOutcomes[count];
        for (const char* traversal : {"Alpha-beta", "PN-Search"}) {
            purgeAllBases();
            EXPECT_EQ(compute("Sprouts", "WinLoss", traversal, spots(count)).result, outcome) << count << traversal;
            purgeAllBases();
            EXPECT_EQ(compute("Sprouts", "Nimber", traversal, spots(count)).result, outcome) << count << traversal;
        }
        purgeAllBases();
        const std::string nimber = compute("Sprouts", "Nimber", "Alpha-beta", spots(count, {{"computeOutcome", "false"}})).result;
        EXPECT_EQ(nimber == "nimber=0", std::string(knownOutcomes[count]) == "Loss") << count << " " << nimber;
    }
}
