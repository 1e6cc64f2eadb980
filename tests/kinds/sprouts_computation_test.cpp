/*
 * Runs whole Sprouts computations and compares their results across node kinds, traversals and the
 * known outcomes. Most comparisons purge the bases first, because entries left by one run would
 * answer the next one and hide a disagreement. The last test looks at the stored keys themselves,
 * then sends the base through a file and back.
 */
#include "bases/base_file.h"
#include "bases/base_registry.h"
#include "computation_harness.h"
#include "games/base_game.h"
#include "games/start_position.h"
#include "kinds/nimber_node.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <string>

namespace {

// Normal-play outcomes of the n-spot start positions on the plane.
const char* const knownOutcomes[] = {"", "Loss", "Loss", "Win", "Win", "Win", "Loss"};

class SproutsComputation : public testing::Test {
protected:
    void SetUp() override { purgeAllBases(); }
};

}

TEST_F(SproutsComputation, StartOutcomesAgreeAcrossKindsAndTraversals)
{
    for (int count = 1; count <= 6; ++count) {
        const std::string outcome = std::string("outcome=") + knownOutcomes[count];
        for (const char* traversal : {"Alpha-beta", "PN-Search", "DF-PN"}) {
            purgeAllBases();
            EXPECT_EQ(compute("Sprouts", "WinLoss", traversal, spots(count)).result, outcome) << count << traversal;
            purgeAllBases();
            EXPECT_EQ(compute("Sprouts", "Nimber", traversal, spots(count)).result, outcome) << count << traversal;
        }
        // With computeOutcome off the run gives the nimber itself, which is 0 exactly when the
        // outcome is a loss.
        purgeAllBases();
        const std::string nimber = compute("Sprouts", "Nimber", "Alpha-beta", spots(count, {{"computeOutcome", "false"}})).result;
        EXPECT_EQ(nimber == "nimber=0", std::string(knownOutcomes[count]) == "Loss") << count << " " << nimber;
        purgeAllBases();
        EXPECT_EQ(compute("Sprouts", "Nimber", "DF-PN", spots(count, {{"computeOutcome", "false"}})).result, nimber) << count;
    }
}

// The search table of DF-PN is keyed by the whole couple: the numbers of (0, P) must not
// stand for (k, P). A heap of the position's own nimber beside it is a loss, any other a win.
TEST_F(SproutsComputation, DepthFirstPnTellsCouplesWithOtherHeapsApart)
{
    // These are the spot counts listed as wins, so their nimber is not 0 and the heap of 0 must
    // give a win.
    for (int count = 3; count <= 5; ++count) {
        purgeAllBases();
        const std::string nimber = compute("Sprouts", "Nimber", "Alpha-beta", spots(count, {{"computeOutcome", "false"}})).result;
        for (int heap = 0; heap <= 3; ++heap) {
            purgeAllBases();
            // The sum is compared before the choice is made: if the position has "nimber=1", heap
            // 1 expects a loss and heaps 0, 2 and 3 expect a win.
            const std::string expected = "nimber=" + std::to_string(heap) == nimber ? "outcome=Loss" : "outcome=Win";
            EXPECT_EQ(compute("Sprouts", "Nimber", "DF-PN", spots(count, {{"startNimberPart", std::to_string(heap)}})).result,
                      expected)
                << count << " spots, heap " << heap;
        }
    }
}
TEST_F(SproutsComputation, StoredKeysAreNormalFormsAndSurviveAFile)
{
    compute("Sprouts", "Nimber", "Alpha-beta", spots(6, {{"computeOutcome", "false"}}));
    BaseRegistry& registry = BaseRegistry::instance();
    const int base = NimberNode::nimberBase;
    const std::int64_t size = registry.baseSize(base);
    ASSERT_GT(size, 20);

    chosenGame = SproutsGame;
    // Counts the keys visited, so that the comparison after the walk shows that none was skipped.
    int unchanged = 0;
    registry.forEachKey(base, [&unchanged](std::string_view key) {
        const std::string text(key);
        BaseGame game(text);
        game.normalize();
        EXPECT_EQ(game.toString(), text);
        ++unchanged;
    });
    EXPECT_EQ(unchanged, size);

    QTemporaryDir folder;
    const QString file = folder.filePath("nimber.spr");
    ASSERT_EQ(writeBaseFile(file, base), "");
    // Emptied first, so that the final size can come only from the file.
    registry.purgeBase(base);
    EXPECT_EQ(loadBaseFile(file, base, nullptr).status, LoadOutcome::Loaded);
    EXPECT_EQ(registry.baseSize(base), size);
}
