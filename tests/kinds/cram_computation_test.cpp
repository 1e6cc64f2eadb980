/*
 * Runs whole Cram computations through compute() and compares the text they return with
 * brute-force values or with known strategy results, across kinds of computation, traversals and
 * settings. The databases live in the process and keep what earlier runs stored, so where
 * purgeAllBases() is called decides what a test shows: a purge before a run makes it search from
 * nothing, while two runs without a purge between them show that stored results are reused.
 * Further tests cover check runs, the reset of process state and positions made of several boards.
 */
#include "computation_harness.h"

#include "engine/base_node.h"
#include "engine/computation_settings.h"
#include "engine/depth_first_pn.h"
#include "setup/computation_setup.h"
#include "engine/general_options.h"
#include "engine/node_store.h"
#include "games/sprouts/sprouts_settings.h"
#include "kinds/win_loss_node.h"
#include "foundation/diagnostic.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Builds the text that compute() is expected to return. The prefix depends on the kind of play, so
// a misère win is "misere=Win" and a normal loss "outcome=Loss".
std::string outcomeText(int win, bool misere)
{
    // The first operand has to be a std::string, as two bare literals cannot be joined with +.
    return std::string(misere ? "misere=" : "outcome=") + (win ? "Win" : "Loss");
}

// Every empty board of up to twelve cells, and a few partly filled ones.
std::vector<CramBoard> boardsUpTo(int cells)
{
    // Both orientations are listed, 3x4 as well as 4x3, and boards without a move such as 1x1 are
    // included.
    std::vector<CramBoard> boards;
    for (int rows = 1; rows <= cells; ++rows)
        for (int columns = 1; rows * columns <= cells; ++columns)
            boards.push_back({rows, columns, 0});
    // These three are added whatever the limit is. Bits count row by row from zero: here bits 1
    // and 6 cover row 0 column 1 and row 1 column 2. The next board loses two opposite corners,
    // the last one its centre.
    boards.push_back({3, 4, 0b000001000010});
    boards.push_back({4, 3, 0b100000000001});
    boards.push_back({3, 3, 0b000010000});
    return boards;
}

class CramComputation : public testing::Test {
protected:
    // The databases outlast a test, so without this a test could find its answers already stored
    // by the one before.
    void SetUp() override { purgeAllBases(); }
};

}

TEST_F(CramComputation, OutcomesAgreeWithBruteForceForEveryTraversal)
{
    for (const bool misere : {false, true}) {
        for (const CramBoard& board : boardsUpTo(12)) {
            // Brute force runs once per board and kind of play; its value serves the three
            // traversals and the minimal-recursion run.
            const std::string expected =
                outcomeText(bruteCramOutcome(board.rows, board.columns, board.blocked, misere), misere);
            const Settings settings = cramSettings(board, {{"isMisere", misere ? "true" : "false"}});
            const std::string name = cramBoard(board.rows, board.columns, board.blocked);
            for (const char* traversal : {"Alpha-beta", "PN-Search", "DF-PN"}) {
                // Without this purge the second and third traversals could read the root's outcome
                // stored by the first and would no longer be tested themselves.
                purgeAllBases();
                EXPECT_EQ(compute("Cram", "WinLoss", traversal, settings).result, expected) << name << " " << traversal;
            }
            purgeAllBases();
            EXPECT_EQ(compute("Cram", "WinLoss", "Alpha-beta", settings, true).result, expected) << name << " minimal";
        }
    }
}

TEST_F(CramComputation, SymmetryStrategiesDecideEvenBoards)
{
    // Both sides even: the second player mirrors through the centre; one side even and
    // one odd: the first player takes the central domino, then mirrors.
    for (const CramBoard board : {CramBoard{2, 2, 0}, CramBoard{2, 4, 0}, CramBoard{4, 4, 0}, CramBoard{2, 6, 0}, CramBoard{4, 6, 0}})
        EXPECT_EQ(compute("Cram", "WinLoss", "Alpha-beta", cramSettings(board)).result, "outcome=Loss")
            << board.rows << "x" << board.columns;
    // On 3x4 the half-turn sends cell i to cell 11 - i, so the central domino on cells 5 and 6 is
    // its own image. Once it is placed, a domino and its image cannot overlap, and the first
    // player can answer each move with its mirror.
    for (const CramBoard board : {CramBoard{2, 3, 0}, CramBoard{3, 4, 0}, CramBoard{2, 5, 0}, CramBoard{4, 5, 0}})
        EXPECT_EQ(compute("Cram", "WinLoss", "Alpha-beta", cramSettings(board)).result, "outcome=Win")
            << board.rows << "x" << board.columns;
}

TEST_F(CramComputation, NimbersAgreeWithBruteForceAndTheOutcomeKind)
{
    // The databases are not purged between these boards, so later boards may use components stored
    // by earlier ones, and stale or wrongly keyed entries would show up as wrong nimbers.
    std::vector<CramBoard> boards = boardsUpTo(15);
    // Bit 8 of a five-column board is row 1 column 3. The 5x3 board loses opposite corners, and
    // bit 7 of the 2x7 board is row 1 column 0.
    boards.push_back({3, 5, 0b000000100000000});
    boards.push_back({5, 3, 0b100000000000001});
    boards.push_back({2, 7, 0b00000010000000});
    for (const CramBoard& board : boards) {
        const std::string name = cramBoard(board.rows, board.columns, board.blocked);
        const int nimber = bruteCramNimber(board.rows, board.columns, board.blocked);
        EXPECT_EQ(compute("Cram", "Nimber", "Alpha-beta", cramSettings(board, {{"computeOutcome", "false"}})).result,
                  "nimber=" + std::to_string(nimber))
            << name;
        // Without computeOutcome set to false the Nimber kind answers with an outcome, so the
        // nimber is reduced to win or loss here: zero is a loss for the player to move.
        if (board.rows * board.columns <= 12) {
            for (const char* traversal : {"PN-Search", "DF-PN"})
                EXPECT_EQ(compute("Cram", "Nimber", traversal, cramSettings(board)).result, outcomeText(nimber != 0, false))
                    << name << " " << traversal;
        }
    }
}

TEST_F(CramComputation, StartNimberPartAddsANimHeap)
{
    const CramBoard board{3, 4, 0};
    const int nimber = bruteCramNimber(3, 4, 0);
    // The heap joins the board by nim-sum, and the sum is lost exactly when the heap equals the
    // board's nimber. With a board of nimber 1, heap 1 would give 1 ^ 1 = 0, a loss, and heap 2
    // would give 3, a win.
    for (int heap = 0; heap < 4; ++heap) {
        purgeAllBases();
        EXPECT_EQ(compute("Cram", "Nimber", "Alpha-beta", cramSettings(board, {{"startNimberPart", std::to_string(heap)}}))
                      .result,
                  outcomeText((nimber ^ heap) != 0, false))
            << heap;
    }
}

TEST_F(CramComputation, SecondNimberComputationReusesTheStoredComponents)
{
    const Settings settings = cramSettings({4, 5, 0}, {{"computeOutcome", "false"}});
    const ComputationResult first = compute("Cram", "Nimber", "Alpha-beta", settings);
    // No purge comes before this run, as it has to find what the first one stored.
    const ComputationResult second = compute("Cram", "Nimber", "Alpha-beta", settings);
    EXPECT_EQ(first.result, second.result);
    // This lower bound gives the next comparison a meaning: a first run of 21 iterations would
    // allow the second at most 2.
    EXPECT_GT(first.iterations, 20);
    EXPECT_LE(second.iterations * 10, first.iterations);
}

TEST_F(CramComputation, CheckRunReprovesTheResultWithoutInconsistency)
{
    const CramBoard board{3, 4, 0};
    // The normal run fills the databases that the check runs below go over again, so they must not
    // be purged in between.
    const std::string normal = compute("Cram", "WinLoss", "Alpha-beta", cramSettings(board)).result;
    for (const int cycles : {0, 1, 3}) {
        // A fresh capture in each round keeps the count of size lines to the output of that round.
        DiagnosticCapture capture;
        const std::string checked = compute("Cram", "WinLoss", "Alpha-beta",
                                            cramSettings(board, {{"isCheck", "true"},
                                                                 {"RandomCheckCycles", std::to_string(cycles)}}))
                                        .result;
        const std::string output = capture.text();
        EXPECT_EQ(checked, normal) << cycles;
        EXPECT_EQ(output.find("Inconsistent: "), std::string::npos) << output;
        // Each further cycle hands the check twin over with one "normal -> check" size line.
        std::size_t handovers = 0;
        for (std::size_t at = output.find(" -> "); at != std::string::npos; at = output.find(" -> ", at + 1))
            ++handovers;
        // Three cycles give two handovers; zero or one cycle gives none.
        EXPECT_EQ(handovers, static_cast<std::size_t>(cycles > 1 ? cycles - 1 : 0)) << output;
    }
}

// What one computation leaves in the process (its settings, the store's statistics, the
// root) is gone after the reset, so the same computation runs again exactly as the first.
TEST_F(CramComputation, AResetProcessRunsAComputationAsAFreshOneDoes)
{
    const Settings settings = cramSettings({3, 4, 0}, {{"computeOutcome", "false"}});
    // Both the databases and the process state are cleared, so the reference run has nothing to
    // build on.
    purgeAllBases();
    ComputationSetup::resetProcessState();
    const ComputationResult fresh = compute("Cram", "Nimber", "PN-Search", settings);

    // These runs move the settings checked below away from their defaults, across two games and
    // several kinds, so that a value the reset forgets becomes visible.
    compute("Sprouts", "WinLoss", "Alpha-beta", {{"StartingSpots", "3"}});
    compute("Sprouts", "Nimber", "DF-PN", {{"StartingSpots", "3"}, {"dfpnTableMB", "2"}, {"dfpnEpsilon", "0"}});
    compute("Cram", "WinLoss", "Alpha-beta",
            cramSettings({3, 3, 0}, {{"isMisere", "true"}, {"isCheck", "true"}, {"RandomCheckCycles", "2"},
                                     {"normalCheckLast", "true"}, {"positionsLimit", "5"}}));
    ComputationSetup::resetProcessState();
    EXPECT_FALSE(isCheck);
    EXPECT_FALSE(normalCheckLast);
    EXPECT_FALSE(WinLossNode::isMisere);
    EXPECT_EQ(positionsLimit, 0);
    EXPECT_EQ(sproutsSettings().startingSpots, SproutsSettings().startingSpots);
    EXPECT_TRUE(resultText.empty());
    EXPECT_TRUE(rootNode().isEmpty());
    const NodeStore::Statistics statistics = NodeStore::instance().statistics();
    EXPECT_EQ(statistics.iterations, 0);
    EXPECT_EQ(statistics.maxNodes, 0);
    EXPECT_FALSE(NodeStore::instance().pnActive);
    // The DF-PN run above asked for 2 and 0, so finding 16 and 25 shows that the defaults are
    // back.
    EXPECT_EQ(DepthFirstPN::tableMegabytes, 16);
    EXPECT_EQ(DepthFirstPN::epsilonPercent, 25);
    EXPECT_EQ(DepthFirstPN::table().size(), 0u);

    // Stored results would shorten the search, and the iteration counts compared below would then
    // differ even after a complete reset.
    purgeAllBases();
    const ComputationResult again = compute("Cram", "Nimber", "PN-Search", settings);
    EXPECT_EQ(again.result, fresh.result);
    // Equal iteration counts are a stricter test than equal results, as leftover state could
    // change the path of the search and still give the right nimber.
    EXPECT_EQ(again.iterations, fresh.iterations);

    // The DF-PN table of one run does not guide the next.
    purgeAllBases();
    const ComputationResult first = compute("Cram", "Nimber", "DF-PN", settings);
    // Just the databases are emptied here, without a process reset, so a table still filled by the
    // first run would show in the second one's iteration count.
    purgeAllBases();
    const ComputationResult second = compute("Cram", "Nimber", "DF-PN", settings);
    EXPECT_EQ(second.result, fresh.result);
    EXPECT_EQ(second.iterations, first.iterations);
}

TEST_F(CramComputation, AGivenPositionOfSeveralBoardsHasTheNimSumOfTheirNimbers)
{
    // In the first sum both boards have room for one domino and so nimber 1; 1 ^ 1 = 0 makes it a
    // loss. In the second, the 2x2 board has nimber 0 and the sum is 1, a win.
    const std::vector<std::vector<CramBoard>> sums = {
        {{1, 2, 0}, {2, 1, 0}},         {{2, 2, 0}, {1, 2, 0}},          {{1, 2, 0}, {1, 3, 0}, {2, 3, 0}},
        {{2, 3, 0}, {3, 3, 0b000010000}}, {{1, 4, 0}, {2, 2, 0}, {1, 2, 0}}, {{2, 4, 0}, {1, 5, 0}},
    };
    for (const std::vector<CramBoard>& boards : sums) {
        std::string text;
        int nimber = 0;
        for (const CramBoard& board : boards) {
            // The board texts are simply joined, and the nimbers are combined by exclusive or in
            // the same loop, so text and expected value describe the same sum.
            text += cramBoard(board.rows, board.columns, board.blocked);
            nimber ^= bruteCramNimber(board.rows, board.columns, board.blocked);
        }
        // With isClassicPosition false the start position is taken from GivenPosition instead of
        // board dimensions.
        const Settings nimberSettings = {{"isClassicPosition", "false"}, {"GivenPosition", text}, {"computeOutcome", "false"}};
        const Settings outcomeSettings = {{"isClassicPosition", "false"}, {"GivenPosition", text}};
        for (const char* traversal : {"Alpha-beta", "PN-Search", "DF-PN"}) {
            purgeAllBases();
            EXPECT_EQ(compute("Cram", "Nimber", traversal, nimberSettings).result, "nimber=" + std::to_string(nimber))
                << text << " " << traversal;
            // Again with every component known from the first run.
            EXPECT_EQ(compute("Cram", "Nimber", traversal, nimberSettings).result, "nimber=" + std::to_string(nimber))
                << text << " " << traversal << " again";
            purgeAllBases();
            EXPECT_EQ(compute("Cram", "Nimber", traversal, outcomeSettings).result, outcomeText(nimber != 0, false))
                << text << " " << traversal;
            purgeAllBases();
            EXPECT_EQ(compute("Cram", "WinLoss", traversal, outcomeSettings).result, outcomeText(nimber != 0, false))
                << text << " " << traversal;
        }
        purgeAllBases();
        EXPECT_EQ(compute("Cram", "Nimber", "Alpha-beta", nimberSettings, true).result, "nimber=" + std::to_string(nimber))
            << text << " minimal";
        // With one component known beforehand.
        purgeAllBases();
        // The result is not needed: this run is there to store the first board, and no purge may
        // follow it before the whole sum is computed.
        compute("Cram", "Nimber", "Alpha-beta",
                {{"isClassicPosition", "false"},
                 {"GivenPosition", cramBoard(boards[0].rows, boards[0].columns, boards[0].blocked)},
                 {"computeOutcome", "false"}});
        EXPECT_EQ(compute("Cram", "Nimber", "Alpha-beta", nimberSettings).result, "nimber=" + std::to_string(nimber))
            << text << " first known";
    }
}
