/*
 * Tests the two kinds that work with game trees, the full tree kind and the misère kind, on Cram
 * and Sprouts. A full-tree run fills two bases, one from positions to trees and one from trees to
 * their children; a misère run uses those trees, or builds small ones itself when there are none.
 * Results are compared with brute force, with the other kinds and between runs. The bases are
 * global and outlive a computation, so whether a test purges between two runs decides if the
 * second one starts from nothing or from the trees of the first. Later tests save the bases, load
 * them back and check which files are refused.
 */
#include "bases/base_file.h"
#include "bases/base_registry.h"
#include "computation_harness.h"
#include "engine/base_node.h"
#include "engine/computation_settings.h"
#include "games/base_game.h"
#include "games/start_position.h"
#include "kinds/full_tree_node.h"
#include "kinds/rct_misere_node.h"
#include "kinds/rct_store.h"
#include "kinds/tree_builder.h"
#include "kinds/tree_files.h"
#include "foundation/diagnostic.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <map>
#include <random>
#include <string>

namespace {

std::string misereText(bool win) { return std::string("misere=") + (win ? "Win" : "Loss"); }

const Settings withInfo = {{"withFullTreeInfo", "true"}};
// With computeOutcome off, a run looks for the value, a nimber or a misère Grundy value, instead
// of the outcome.
const Settings grundyValue = {{"computeOutcome", "false"}};

// The entries of the second list go behind those of the first, and a name present in both stays
// twice.
Settings joined(Settings first, const Settings& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// The information is returned by value, so it stays valid when a later compute replaces the root.
// A root of another kind gives the default information, which reads the same as that of a position
// without moves, so call this only after a full-tree run.
FullTreeInfo rootInfo()
{
    const auto* root = dynamic_cast<const FullTreeNode*>(rootNode().concrete());
    return root ? root->info : FullTreeInfo();
}

// Both orientations are included: for 12 cells this gives 35 boards, 3x4 and 4x3 among them.
std::vector<CramBoard> rectanglesUpTo(int cells)
{
    std::vector<CramBoard> boards;
    for (int rows = 1; rows <= cells; ++rows)
        for (int columns = 1; rows * columns <= cells; ++columns)
            boards.push_back({rows, columns, 0});
    return boards;
}

std::vector<CramBoard> randomPartlyFilled(int count)
{
    // The seed is fixed and the numbers are reduced with a plain remainder, not a library
    // distribution, whose results may differ between standard libraries. The same boards therefore
    // come up on each run, and a failure can be repeated.
    std::mt19937 random(20261221);
    std::vector<CramBoard> boards;
    while (static_cast<int>(boards.size()) < count) {
        const int rows = 1 + static_cast<int>(random() % 4);
        const int columns = 2 + static_cast<int>(random() % 4);
        // One bit for each cell, row after row. The largest board is 4x5, so 20 bits are enough,
        // and about one cell in four is blocked.
        unsigned blocked = 0;
        for (int cell = 0; cell < rows * columns; ++cell)
            if (random() % 4 == 0)
                blocked |= 1u << cell;
        boards.push_back({rows, columns, blocked});
    }
    return boards;
}

// Copies a base into an ordered map, so that two snapshots compare equal whatever order the
// entries are stored in. The walk ends at the first index gotoEntry refuses, and it moves the
// registry's current entry.
std::map<std::string, std::string> entriesOf(int index)
{
    std::map<std::string, std::string> entries;
    BaseRegistry& registry = BaseRegistry::instance();
    for (std::int64_t i = 0; registry.gotoEntry(i, index); ++i)
        entries[registry.currentEntryKey()] = registry.currentEntryValueText();
    return entries;
}

class TreeComputation : public testing::Test {
protected:
    void SetUp() override { purgeAllBases(); }

    // The file of a tree base, written into the test's folder.
    QString saved(int index, const char* fileName)
    {
        const QString file = folder.filePath(fileName);
        // An empty text means that the file was written. A failure here is reported but does not
        // stop the test, so the path is returned in either case.
        EXPECT_EQ(writeBaseFile(file, index), "");
        return file;
    }

    // GoogleTest builds a new fixture for each test, so each has a folder of its own, which is
    // removed with its files when the test ends.
    QTemporaryDir folder;
};

// Checks every result the two tree kinds give for one Cram board against the brute force,
// without trees and with the board's trees computed first; returns the board's information.
FullTreeInfo expectCramTreesAgree(const CramBoard& board)
{
    // The expected values come from plain enumeration of the moves and owe nothing to the bases,
    // so they hold for the runs with and without trees alike.
    const int nimber = bruteCramNimber(board.rows, board.columns, board.blocked);
    const bool misereWin = bruteCramOutcome(board.rows, board.columns, board.blocked, true) != 0;
    const int misereGrundy = bruteCramMisereGrundy(board.rows, board.columns, board.blocked);
    const Settings settings = cramSettings(board);
    purgeAllBases();
    EXPECT_EQ(compute("Cram", "Rct Misere", "Alpha-beta", settings).result, misereText(misereWin)) << boardText(board);
    EXPECT_EQ(compute("Cram", "Rct Misere", "Alpha-beta", joined(settings, grundyValue)).result,
              "mis. Grundy=" + std::to_string(misereGrundy))
        << boardText(board);

    // Drops what the two misère runs stored. The full-tree run then fills the bases, and the same
    // two misère questions are asked again below with its trees in place.
    purgeAllBases();
    compute("Cram", "Full tree", "Alpha-beta", joined(settings, withInfo));
    // Taken now, because the misère runs that follow put their own root in its place.
    const FullTreeInfo info = rootInfo();
    EXPECT_EQ(info.nimber, nimber) << boardText(board);
    // A position is won in normal play exactly when its nimber is not 0.
    EXPECT_EQ(info.normalWin, nimber != 0) << boardText(board);
    EXPECT_EQ(info.misereWin, misereWin) << boardText(board);
    EXPECT_EQ(info.misereGrundy, misereGrundy) << boardText(board);
    EXPECT_EQ(compute("Cram", "Rct Misere", "Alpha-beta", settings).result, misereText(misereWin)) << boardText(board);
    EXPECT_EQ(compute("Cram", "Rct Misere", "Alpha-beta", joined(settings, grundyValue)).result,
              "mis. Grundy=" + std::to_string(misereGrundy))
        << boardText(board);
    return info;
}

}

TEST(FullTreeInfoText, TextsAndChildrenTabLinesFollowTheChildren)
{
    // The five trees are built by hand from the bottom up. With the only child *0, the nimber is 1
    // and the misère Grundy value 0. With children *0 and *1 both are 2. With the only child *1,
    // the nimber is 0, the smallest value not among the children, and the misère Grundy value is
    // 1.
    const FullTreeInfo empty;
    const FullTreeInfo one = FullTreeInfo::fromChildren({&empty});
    const FullTreeInfo two = FullTreeInfo::fromChildren({&empty, &one});
    const FullTreeInfo losing = FullTreeInfo::fromChildren({&one});
    const FullTreeInfo unsure = FullTreeInfo::fromChildren({&empty, &losing});
    struct Case {
        const FullTreeInfo* info;
        const char* text;
        const char* summary;
    };
    // The last two fields list the possible game lengths, first the odd or even ones kept for the
    // mover, then those kept for the opponent, each followed by a dot. In the last case the game
    // can end after 1 move or after 3, hence 1.3. and min-max 1/ 3.
    const Case cases[] = {
        {&empty, "0-1-0-0-0-0-0-0.-0.", "L/W perfect: 0/ 0 min-max: 0/ 0"},
        {&one, "1-0-1-1-1-1-1-1.-1.", "W/L perfect: 1/ 1 min-max: 1/ 1"},
        {&two, "2-2-2-1-2-1-2-1.2.-", "W/W perfect: 1/ 2 min-max: 1/ 2"},
        {&losing, "0-1-2-2-2-2-2-2.-2.", "L/W perfect: 2/ 2 min-max: 2/ 2"},
        {&unsure, "1-0-3-?-?-1-3-1.3.-", "W/L perfect: ?/ ? min-max: 1/ 3"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.info->text(), c.text);
        EXPECT_EQ(c.info->summary(), c.summary) << c.text;
        // Reading a text back must give an equal value, so the text loses nothing the comparison
        // looks at.
        FullTreeInfo read;
        ASSERT_TRUE(read.parse(c.text)) << c.text;
        EXPECT_EQ(read, *c.info) << c.text;
    }
    EXPECT_TRUE(two.moverLengths[1] && two.moverLengths[2] && two.moverLengths.count() == 2);
    EXPECT_TRUE(two.opponentLengths.none());
    FullTreeInfo read;
    // Refused are an empty text, a missing last field, a letter in place of a length, a last
    // length without its dot, and a first number of 256.
    for (const char* text : {"", "0-1-0-0-0-0-0-0.", "0-1-0-0-0-0-0-x.-0.", "0-1-0-0-0-0-0-0.-0", "256-1-0-0-0-0-0-0.-0."})
        EXPECT_FALSE(read.parse(text)) << text;
}

TEST_F(TreeComputation, FullTreeOfTheSmallestPositions)
{
    // The third member of a board is its mask of blocked cells: 0b11 covers both cells of the 1x2
    // board, so no domino fits and one iteration settles it.
    const CramBoard covered {1, 2, 0b11};
    const ComputationResult empty = compute("Cram", "Full tree", "Alpha-beta", cramSettings(covered, withInfo));
    EXPECT_EQ(empty.result, "Nim-heap 0");
    EXPECT_EQ(empty.iterations, 1);

    const CramBoard domino {1, 2, 0};
    EXPECT_EQ(compute("Cram", "Full tree", "Alpha-beta", cramSettings(domino, withInfo)).result, "Nim-heap 1");
    EXPECT_EQ(rootNode().resultLetter(), "1");
    EXPECT_EQ(rootInfo().text(), "1-0-1-1-1-1-1-1.-1.");
    // The lookup goes by the text of the normal form, so the board is normalised first. An unknown
    // text gives one empty line, not an empty list.
    BaseGame game(boardText(domino));
    game.normalize();
    EXPECT_EQ(rootNode().positionInfo(game.toString()), std::vector<std::string> {"W/L perfect: 1/ 1 min-max: 1/ 1"});
    EXPECT_EQ(rootNode().positionInfo("nothing"), std::vector<std::string> {""});
    // The bases still hold the tree of the first run, so the root is found at once.
    EXPECT_EQ(compute("Cram", "Full tree", "Alpha-beta", cramSettings(domino, withInfo)).iterations, 1);

    // With computeRct off the same board is described by another kind of tree, and the result, the
    // letter and the short name all change with it.
    const ComputationResult canonical =
        compute("Cram", "Full tree", "Alpha-beta", cramSettings(domino, {{"computeRct", "false"}}));
    EXPECT_EQ(canonical.result, "Ct Level=1");
    EXPECT_EQ(rootNode().resultLetter(), "1-1");
    EXPECT_EQ(rootNode().shortName(), "Ct");
}

TEST_F(TreeComputation, EveryRectangleUpToTwelveCellsAgreesWithBruteForceAndTheOtherKinds)
{
    for (const CramBoard& board : rectanglesUpTo(12)) {
        const FullTreeInfo info = expectCramTreesAgree(board);
        // The trees are dropped before the nimber and outcome kinds run, and these are compared
        // with the information already checked against brute force.
        purgeAllBases();
        EXPECT_EQ(compute("Cram", "Nimber", "Alpha-beta", cramSettings(board, grundyValue)).result,
                  "nimber=" + std::to_string(info.nimber))
            << boardText(board);
        EXPECT_EQ(compute("Cram", "WinLoss", "Alpha-beta", cramSettings(board)).result,
                  std::string("outcome=") + (info.normalWin ? "Win" : "Loss"))
            << boardText(board);
        EXPECT_EQ(compute("Cram", "WinLoss", "Alpha-beta", cramSettings(board, {{"isMisere", "true"}})).result,
                  misereText(info.misereWin))
            << boardText(board);
    }
}

TEST_F(TreeComputation, RandomPartlyFilledBoardsAgreeWithBruteForce)
{
    for (const CramBoard& board : randomPartlyFilled(300))
        expectCramTreesAgree(board);
}

TEST_F(TreeComputation, TreesOfALargerBoardServeTheSmallerOnes)
{
    // The only full-tree run of this test. The bases are not purged in the loop, so the misère
    // runs find the trees of 3x4 as well as what earlier boards left there.
    compute("Cram", "Full tree", "Alpha-beta", cramSettings({3, 4, 0}));
    // Guards the test: with hardly any trees stored, the loop would not show that they are of use.
    ASSERT_GT(BaseRegistry::instance().baseSize(RctStore::posRctBase), 20);
    for (const CramBoard& board : rectanglesUpTo(12)) {
        const bool misereWin = bruteCramOutcome(board.rows, board.columns, board.blocked, true) != 0;
        EXPECT_EQ(compute("Cram", "Rct Misere", "Alpha-beta", cramSettings(board)).result, misereText(misereWin))
            << boardText(board);
        for (const char* traversal : {"PN-Search", "DF-PN"})
            EXPECT_EQ(compute("Cram", "Rct Misere", traversal, cramSettings(board, grundyValue)).result,
                      "mis. Grundy=" + std::to_string(bruteCramMisereGrundy(board.rows, board.columns, board.blocked)))
                << boardText(board) << " " << traversal;
        EXPECT_EQ(compute("Cram", "Rct Misere", "DF-PN", cramSettings(board)).result, misereText(misereWin))
            << boardText(board);
    }
}

TEST_F(TreeComputation, SproutsTreesAgreeWithTheOtherKinds)
{
    for (int count = 1; count <= 4; ++count) {
        purgeAllBases();
        const std::string nimber = compute("Sprouts", "Nimber", "Alpha-beta", spots(count, grundyValue)).result;
        const std::string normal = compute("Sprouts", "WinLoss", "Alpha-beta", spots(count)).result;
        const std::string misere = compute("Sprouts", "WinLoss", "Alpha-beta", spots(count, {{"isMisere", "true"}})).result;

        // The misère kind first answers without trees. After the next purge the full-tree run
        // supplies them, and both answers must stay the same.
        purgeAllBases();
        EXPECT_EQ(compute("Sprouts", "Rct Misere", "Alpha-beta", spots(count)).result, misere) << count;
        const std::string grundy = compute("Sprouts", "Rct Misere", "Alpha-beta", spots(count, grundyValue)).result;

        purgeAllBases();
        compute("Sprouts", "Full tree", "Alpha-beta", spots(count, withInfo));
        const FullTreeInfo info = rootInfo();
        EXPECT_EQ("nimber=" + std::to_string(info.nimber), nimber) << count;
        EXPECT_EQ(std::string("outcome=") + (info.normalWin ? "Win" : "Loss"), normal) << count;
        EXPECT_EQ(misereText(info.misereWin), misere) << count;
        EXPECT_EQ("mis. Grundy=" + std::to_string(info.misereGrundy), grundy) << count;
        EXPECT_EQ(compute("Sprouts", "Rct Misere", "Alpha-beta", spots(count)).result, misere) << count;
        EXPECT_EQ(compute("Sprouts", "Rct Misere", "Alpha-beta", spots(count, grundyValue)).result, grundy) << count;
    }
    // The trees of three spots, then the misère outcomes of more spots with them.
    const char* const misereOutcomes[] = {"", "Win", "Loss", "Loss", "Loss", "Win", "Win"};
    purgeAllBases();
    compute("Sprouts", "Full tree", "Alpha-beta", spots(3));
    // The trees come from three spots only, so the runs with four to six spots have to combine
    // them with a search.
    for (int count = 2; count <= 6; ++count)
        EXPECT_EQ(compute("Sprouts", "Rct Misere", "Alpha-beta", spots(count)).result,
                  std::string("misere=") + misereOutcomes[count])
            << count;
}

namespace {

// Every position the misère kind gave a tree of by itself is no larger than the size its
// game builds trees up to; for Cram, which has no seed.
void expectBuiltTreesSmall(const std::string& what)
{
    // The limit is asked for without naming a game, so this must follow directly on the run whose
    // trees are checked.
    const int largest = TreeBuilder::sizeWorthBuilding();
    ASSERT_GT(largest, 0) << what;
    // An empty base would let the loop below pass without looking at a single tree.
    ASSERT_FALSE(BaseRegistry::instance().baseIsEmpty(RctStore::posRctBase)) << what;
    for (const auto& [position, tree] : entriesOf(RctStore::posRctBase))
        EXPECT_LE(TreeBuilder::sizeOf(BaseGame(position)), largest) << what << ": " << position << " " << tree;
}

// One misère run from empty databases, which builds its own trees and says so, against the
// two-step route: the trees of a full-tree run first, then the misère run, which uses them
// as they are and builds none.
void expectOneStepAgreesWithTwoSteps(const std::string& game, const Settings& position, const Settings& treeSource,
                                     const std::string& what)
{
    // The empty settings ask for the misère outcome and the other list for the misère Grundy
    // value; each mode starts from purged bases.
    for (const Settings& mode : {Settings {}, grundyValue}) {
        purgeAllBases();
        DiagnosticCapture oneStepOutput;
        const std::string oneStep = compute(game, "Rct Misere", "Alpha-beta", joined(position, mode)).result;
        // The notice appears only when a run starts without trees. It is required here and
        // forbidden in the second route, which shows that the two routes really differ.
        EXPECT_NE(oneStepOutput.text().find("Rct Misere: no trees loaded"), std::string::npos) << what;
        if (game == "Cram")
            expectBuiltTreesSmall(what);
        else
            EXPECT_FALSE(BaseRegistry::instance().baseIsEmpty(RctStore::posRctBase)) << what;

        purgeAllBases();
        compute(game, "Full tree", "Alpha-beta", treeSource);
        // Taken between the two runs: the comparison at the end shows that the misère run neither
        // added nor changed a tree.
        const auto trees = entriesOf(RctStore::posRctBase);
        DiagnosticCapture twoStepOutput;
        EXPECT_EQ(compute(game, "Rct Misere", "Alpha-beta", joined(position, mode)).result, oneStep) << what;
        EXPECT_EQ(twoStepOutput.text().find("no trees loaded"), std::string::npos) << what;
        EXPECT_EQ(entriesOf(RctStore::posRctBase), trees) << what;
    }
}

}

// For Sprouts the second route always takes the trees of four spots, even for a start with fewer;
// for Cram it takes those of the board itself. In the 2x6 board the mask 0b100001 blocks cells 0
// and 5, the two ends of the first row.
TEST_F(TreeComputation, WithoutLoadedTreesTheMisereKindBuildsThoseOfSmallComponents)
{
    for (int count = 1; count <= 4; ++count)
        expectOneStepAgreesWithTwoSteps("Sprouts", spots(count), spots(4), std::to_string(count) + " spots");
    // 3x5 has more cells than the kind builds trees of: its line stays beside the trees.
    for (const CramBoard& board : {CramBoard {2, 3, 0}, CramBoard {3, 3, 0}, CramBoard {2, 6, 0b100001},
                                   CramBoard {3, 5, 0}})
        expectOneStepAgreesWithTwoSteps("Cram", cramSettings(board), cramSettings(board), boardText(board));
}

// The misère Grundy value is the heap that makes the sum a loss. For the covered board, heap 0 is
// a win, since the player who cannot move wins, and heap 1 is a loss, since its single object must
// be taken; the value is 1. The domino is already lost beside heap 0, so its value is 0.
TEST_F(TreeComputation, GrundyValueSearchTriesTheHeapsInTurn)
{
    struct Case {
        CramBoard board;
        const char* result;
    };
    // A covered board has no moves; a domino is *1, a misère loss; a row of four is *2.
    const Case cases[] = {{{1, 2, 0b11}, "mis. Grundy=1"}, {{1, 2, 0}, "mis. Grundy=0"}, {{1, 4, 0}, "mis. Grundy=2"}};
    for (const Case& c : cases) {
        purgeAllBases();
        EXPECT_EQ(compute("Cram", "Rct Misere", "Alpha-beta", cramSettings(c.board, grundyValue)).result, c.result)
            << boardText(c.board);
        // The second run keeps the bases of the first and sets the last argument of compute; the
        // value must not depend on either.
        EXPECT_EQ(compute("Cram", "Rct Misere", "Alpha-beta", cramSettings(c.board, grundyValue), true).result,
                  c.result)
            << boardText(c.board);
    }
}

TEST_F(TreeComputation, NormalisationReplacesKnownComponentsByTheirTrees)
{
    // Two rows of four split by a covered row: both components are the tree *2.
    const CramBoard rows {3, 4, 0b000011110000};
    // Gives the row of four its tree, which the node needs below to recognise the two components.
    compute("Cram", "Full tree", "Alpha-beta", cramSettings({1, 4, 0}));
    // BaseGame is built from text alone, so the chosen game has to be set before one is made by
    // hand.
    chosenGame = CramGame;
    BaseGame game(boardText(rows));
    game.normalize();
    BaseNode node(RctMisereKind, 0);
    // A reference into the node, so what is written to misere.position below is what the node
    // works on.
    auto& misere = *static_cast<RctMisereNode*>(node.concrete());
    misere.position.line = game.toLine();
    // False means that the sum still has to be searched, but the call has already normalised the
    // position: both rows have left the line and stand among the trees as 2 2.
    EXPECT_FALSE(node.tryImmediateResult());
    EXPECT_EQ(childrenText(misere.position.rcts, true), "2 2");
    EXPECT_FALSE(misere.position.parity);
    EXPECT_TRUE(BaseGame(misere.position.line).isTerminal());
    // The text of a sum is its line, then the parity as 0 or 1, then its trees.
    EXPECT_EQ(node.positionString(), BaseGame(misere.position.line).toString() + " 0 2 2");

    // *1 beside a position with moves leaves the trees as parity; *0 disappears.
    BaseGame domino(boardText({1, 3, 0}));
    domino.normalize();
    // Of the three heaps given, 0 vanishes, 1 turns the parity from false to true and 2 stays as a
    // tree.
    misere.position = {domino.toLine(), false, {Rct::nimHeap(0), Rct::nimHeap(1), Rct::nimHeap(2)}};
    EXPECT_FALSE(node.tryImmediateResult());
    EXPECT_TRUE(misere.position.parity) << node.positionString();
    EXPECT_EQ(childrenText(misere.position.rcts, true), "2") << node.positionString();

    // Without moves and without trees, the sum is won unless the nim-heap of size 1 is left.
    BaseGame covered(boardText({1, 2, 0b11}));
    covered.normalize();
    const Line nothing = covered.toLine();
    for (const bool parity : {false, true}) {
        // With the parity false the player to move has no move and wins in misère play, G. With it
        // true the last object must be taken, which loses, L.
        misere.position = {nothing, parity, {}};
        EXPECT_TRUE(node.tryImmediateResult());
        EXPECT_EQ(node.resultLetter(), parity ? "L" : "G");
    }
}

TEST_F(TreeComputation, SavedTreesLoadBackAndDecideTheRootAtOnce)
{
    const Settings settings = spots(4);
    const std::string first = compute("Sprouts", "Full tree", "Alpha-beta", settings).result;
    const auto positions = entriesOf(RctStore::posRctBase);
    const auto children = entriesOf(RctStore::rctChildrenBase);
    // Guards the comparisons below, which would say little about a nearly empty base.
    ASSERT_GT(children.size(), 10u);
    const QString positionsFile = saved(RctStore::posRctBase, "positions.spr");
    const QString childrenFile = saved(RctStore::rctChildrenBase, "children.spr");

    purgeAllBases();
    // The positions are loaded first, while the base of children is still empty, and that order
    // has to be accepted too.
    for (const auto& [file, base] : {std::pair {positionsFile, RctStore::posRctBase},
                                     std::pair {childrenFile, RctStore::rctChildrenBase}}) {
        const LoadOutcome outcome = loadDatabaseFile(file, base, nullptr);
        EXPECT_EQ(outcome.status, LoadOutcome::Loaded) << outcome.message;
    }
    EXPECT_EQ(entriesOf(RctStore::posRctBase), positions);
    EXPECT_EQ(entriesOf(RctStore::rctChildrenBase), children);
    // An empty text means that the two bases fit together; otherwise the text describes the
    // mismatch.
    EXPECT_EQ(treeBasesMismatch(), "");
    const ComputationResult second = compute("Sprouts", "Full tree", "Alpha-beta", settings);
    EXPECT_EQ(second.result, first);
    // A single iteration shows that the root was answered from the loaded trees, and the unchanged
    // children below show that nothing was added.
    EXPECT_EQ(second.iterations, 1);
    EXPECT_EQ(entriesOf(RctStore::rctChildrenBase), children);
    EXPECT_EQ(compute("Sprouts", "Rct Misere", "Alpha-beta", settings).result, "misere=Loss");
}

TEST_F(TreeComputation, TreeFilesThatDoNotFitAreRefusedAndLoseNothing)
{
    compute("Sprouts", "Full tree", "Alpha-beta", spots(4));
    const QString positionsOfFour = saved(RctStore::posRctBase, "positions4.spr");
    const QString childrenOfFour = saved(RctStore::rctChildrenBase, "children4.spr");
    // A file of the misère base, used below to test that a file is refused by the base it belongs
    // to, before its trees matter.
    const QString foreign = saved(RctMisereNode::misereBase, "misere.spr");
    purgeAllBases();
    compute("Sprouts", "Full tree", "Alpha-beta", spots(3));
    const QString childrenOfThree = saved(RctStore::rctChildrenBase, "children3.spr");

    // A children file whose record carries the wrong outcome letter.
    QFile good(childrenOfFour);
    ASSERT_TRUE(good.open(QIODevice::ReadOnly));
    std::string text = good.readAll().toStdString();
    // The search lands on the dash, so the letter to change is one further on. Only that character
    // differs from the file that loads correctly at the end of this part.
    const std::size_t letter = text.find("-W ");
    ASSERT_NE(letter, std::string::npos);
    text[letter + 1] = 'L';
    const QString corrupt = folder.filePath("corrupt.spr");
    QFile bad(corrupt);
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write(text.data(), static_cast<qint64>(text.size()));
    // Closed before the file is loaded, so that the buffered bytes have reached the disk.
    bad.close();

    purgeAllBases();
    ASSERT_EQ(loadDatabaseFile(positionsOfFour, RctStore::posRctBase, nullptr).status, LoadOutcome::Loaded);
    // What the positions base must still hold after each refusal.
    const auto positions = entriesOf(RctStore::posRctBase);
    struct Case {
        QString file;
        int base;
        const char* says;
    };
    // One reason for refusal each: the file of another base, a record that contradicts itself,
    // children that lack a tree the loaded positions name, and a load into a base that already has
    // entries and cannot merge.
    const Case cases[] = {
        {foreign, RctStore::rctChildrenBase, "This file is for a different database."},
        {corrupt, RctStore::rctChildrenBase, "This file does not hold sound trees: "},
        {childrenOfThree, RctStore::rctChildrenBase, "This file does not fit with the database \"Pos/Rct\": the tree "},
        {positionsOfFour, RctStore::posRctBase, "This database doesn't support merge."},
    };
    for (const Case& c : cases) {
        const LoadOutcome outcome = loadDatabaseFile(c.file, c.base, nullptr);
        EXPECT_NE(outcome.status, LoadOutcome::Loaded) << c.says;
        // Searching backwards from position 0 can match only at the very start, so this tests that
        // the message begins with the expected text.
        EXPECT_EQ(outcome.message.rfind(c.says, 0), 0u) << outcome.message;
        EXPECT_EQ(entriesOf(RctStore::posRctBase), positions) << c.says;
        // A refused file must leave nothing half loaded, neither in the base of children nor in
        // the one at the next index.
        EXPECT_TRUE(BaseRegistry::instance().baseIsEmpty(RctStore::rctChildrenBase)) << c.says;
        EXPECT_TRUE(BaseRegistry::instance().baseIsEmpty(RctStore::rctChildrenBase + 1)) << c.says;
    }
    // Positions without their children count as a mismatch. The right file then still loads, so
    // the four refusals have left nothing in its way.
    EXPECT_NE(treeBasesMismatch().find("do not fit together"), std::string::npos);
    EXPECT_EQ(loadDatabaseFile(childrenOfFour, RctStore::rctChildrenBase, nullptr).status, LoadOutcome::Loaded);
    EXPECT_EQ(treeBasesMismatch(), "");

    // The other order: the children first, then positions computed with other children.
    purgeAllBases();
    const QString positionsOfThree = folder.filePath("positions3.spr");
    compute("Sprouts", "Full tree", "Alpha-beta", spots(3));
    ASSERT_EQ(writeBaseFile(positionsOfThree, RctStore::posRctBase), "");
    purgeAllBases();
    ASSERT_EQ(loadDatabaseFile(childrenOfThree, RctStore::rctChildrenBase, nullptr).status, LoadOutcome::Loaded);
    // Now the children of three spots are there first, and it is the positions of four spots that
    // do not fit. They are refused whole, and the positions of three spots load afterwards.
    const LoadOutcome outcome = loadDatabaseFile(positionsOfFour, RctStore::posRctBase, nullptr);
    EXPECT_EQ(outcome.message.rfind("This file does not fit with the database \"Rct/Children\": ", 0), 0u)
        << outcome.message;
    EXPECT_TRUE(BaseRegistry::instance().baseIsEmpty(RctStore::posRctBase));
    EXPECT_EQ(loadDatabaseFile(positionsOfThree, RctStore::posRctBase, nullptr).status, LoadOutcome::Loaded);
}

TEST_F(TreeComputation, CheckRunReprovesTheMisereComplexes)
{
    compute("Sprouts", "Full tree", "Alpha-beta", spots(3));
    const Settings settings = spots(5);
    const std::string normal = compute("Sprouts", "Rct Misere", "Alpha-beta", settings).result;
    const std::int64_t losing = BaseRegistry::instance().baseSize(RctMisereNode::misereBase);
    // The check run must have stored results to compare with, or the absence of complaints would
    // prove nothing.
    ASSERT_GT(losing, 0);
    // The check is made without random cycles and with two of them; neither may change the result.
    for (const int cycles : {0, 2}) {
        DiagnosticCapture capture;
        const std::string checked =
            compute("Sprouts", "Rct Misere", "Alpha-beta",
                    joined(settings, {{"isCheck", "true"}, {"RandomCheckCycles", std::to_string(cycles)}}))
                .result;
        const std::string output = capture.text();
        EXPECT_EQ(checked, normal) << cycles;
        EXPECT_EQ(output.find("Inconsistent: "), std::string::npos) << output;
        EXPECT_EQ(output.find("error in"), std::string::npos) << output;
        // Entries in the check twin show that the complexes were proved again and not just read
        // from the normal base.
        EXPECT_GT(BaseRegistry::instance().baseSize(RctMisereNode::misereBase + 1), 0) << cycles;
    }
}

TEST_F(TreeComputation, ChildrenTabShowsWhatTheDatabasesDecide)
{
    const CramBoard domino {1, 2, 0};
    const CramBoard covered {1, 2, 0b11};
    compute("Cram", "Rct Misere", "Alpha-beta", cramSettings({2, 3, 0}));
    BaseNode node(RctMisereKind, 0);
    // The covered board has no moves, so the player to move wins in misère play.
    EXPECT_EQ(node.positionInfo(boardText(covered)), (std::vector<std::string> {"Win"}));
    // Adds the tree of the domino beside what the misère run stored. It is *1, a misère loss, and
    // a loss comes with a second text, the colour.
    compute("Cram", "Full tree", "Alpha-beta", cramSettings(domino));
    BaseGame game(boardText(domino));
    game.normalize();
    EXPECT_EQ(node.positionInfo(game.toString()), (std::vector<std::string> {"Loss", "red"}));
    // A position the databases cannot decide gives an empty list, unlike the full tree kind, which
    // gives one empty text.
    EXPECT_EQ(node.positionInfo(boardText({4, 4, 0})), std::vector<std::string> {});
}

TEST_F(TreeComputation, EveryTraversalFindsTheSameTrees)
{
    struct Case {
        const char* game;
        Settings settings;
    };
    // The last case repeats Sprouts with computeRct off, so the other form of tree is covered as
    // well.
    const Case cases[] = {{"Sprouts", spots(4)}, {"Cram", cramSettings({3, 5, 0})}, {"Cram", cramSettings({4, 4, 0})},
                          {"Sprouts", spots(3, {{"computeRct", "false"}})}};
    for (const Case& c : cases) {
        purgeAllBases();
        const std::string result = compute(c.game, "Full tree", "Alpha-beta", c.settings).result;
        const std::string tree = FullTreeNode::rootTreeNotation(100000);
        // Two empty notations would compare equal, so the reference has to hold a tree.
        ASSERT_FALSE(tree.empty()) << result;
        for (const char* traversal : {"PN-Search", "DF-PN"}) {
            // Purged for each traversal, which would otherwise find the finished tree of the one
            // before.
            purgeAllBases();
            EXPECT_EQ(compute(c.game, "Full tree", traversal, c.settings).result, result) << traversal;
            EXPECT_EQ(FullTreeNode::rootTreeNotation(100000), tree) << traversal;
        }
        purgeAllBases();
        // Run once more from empty bases with the last argument of compute set: both the result
        // and the notation of the tree must stay the same.
        EXPECT_EQ(compute(c.game, "Full tree", "Alpha-beta", c.settings, true).result, result);
        EXPECT_EQ(FullTreeNode::rootTreeNotation(100000), tree);
    }
}

TEST_F(TreeComputation, LosingComplexesLoadOnlyBesideTheirTrees)
{
    compute("Sprouts", "Full tree", "Alpha-beta", spots(4));
    const QString positions = saved(RctStore::posRctBase, "positions4.spr");
    const QString children = saved(RctStore::rctChildrenBase, "children4.spr");
    // The trees of four spots are still loaded, so the complexes stored for seven spots refer to
    // them. That is why the saved file makes sense only beside those children.
    compute("Sprouts", "Rct Misere", "Alpha-beta", spots(7));
    const auto complexes = entriesOf(RctMisereNode::misereBase);
    ASSERT_GT(complexes.size(), 5u);
    const QString misere = saved(RctMisereNode::misereBase, "misere.spr");
    purgeAllBases();
    compute("Sprouts", "Full tree", "Alpha-beta", spots(3));
    const QString otherChildren = saved(RctStore::rctChildrenBase, "children3.spr");

    purgeAllBases();
    // These children come from three spots and lack a tree that the complexes name, so the file is
    // refused and the misère base stays empty.
    ASSERT_EQ(loadDatabaseFile(otherChildren, RctStore::rctChildrenBase, nullptr).status, LoadOutcome::Loaded);
    const LoadOutcome refused = loadDatabaseFile(misere, RctMisereNode::misereBase, nullptr);
    EXPECT_EQ(refused.message.rfind("This file does not fit with the database \"Rct/Children\": the tree ", 0), 0u)
        << refused.message;
    EXPECT_TRUE(BaseRegistry::instance().baseIsEmpty(RctMisereNode::misereBase));

    // Loaded before any tree, the complexes are checked once the trees are there.
    purgeAllBases();
    // With no trees there is nothing to check against, so the file loads, and the mismatch is
    // reported until positions and children are both there.
    ASSERT_EQ(loadDatabaseFile(misere, RctMisereNode::misereBase, nullptr).status, LoadOutcome::Loaded);
    EXPECT_NE(treeBasesMismatch().find("\"Rct Misere\" and \"Rct/Children\" do not fit together"), std::string::npos);
    ASSERT_EQ(loadDatabaseFile(positions, RctStore::posRctBase, nullptr).status, LoadOutcome::Loaded);
    ASSERT_EQ(loadDatabaseFile(children, RctStore::rctChildrenBase, nullptr).status, LoadOutcome::Loaded);
    EXPECT_EQ(treeBasesMismatch(), "");
    EXPECT_EQ(entriesOf(RctMisereNode::misereBase), complexes);
    // One iteration: with complexes and trees loaded, the root of seven spots is decided without a
    // new search.
    EXPECT_EQ(compute("Sprouts", "Rct Misere", "Alpha-beta", spots(7)).iterations, 1);
}
