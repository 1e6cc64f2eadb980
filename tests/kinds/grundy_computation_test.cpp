/*
 * Works out the nimbers of Cram boards and Sprouts starts with the Grundy kind and holds them
 * against brute force, the Nimber kind and saved files. The bases, the settings and the iteration
 * counter outlive a single run, so a test purges the bases when a result must be worked out afresh
 * and leaves them filled when reuse is the point. The iteration counter is read right after the
 * run it belongs to. The last tests drive a computation thread by hand, to save, pause, stop and
 * resume a search while it is under way.
 */
#include "bases/base_file.h"
#include "bases/base_registry.h"
#include "computation_harness.h"
#include "engine/computation_control.h"
#include "setup/computation_setup.h"
#include "engine/computation_thread.h"
#include "engine/node_store.h"
#include "games/base_game.h"
#include "games/start_position.h"
#include "kinds/cram_grundy_search.h"
#include "kinds/grundy_node.h"
#include "kinds/nimber_node.h"
#include "foundation/diagnostic.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <random>
#include <string>
#include <thread>

namespace {

std::string nimberText(int nimber) { return "nimber=" + std::to_string(nimber); }

// The path is chosen through a static flag that stays set after the call, so a test that calls
// compute directly runs on the path set last. Nothing is purged here: callers decide whether the
// run may use nimbers already stored.
std::string grundy(const CramBoard& board, bool bitBoards = true, Settings more = {})
{
    GrundyNode::useBitBoards = bitBoards;
    return compute("Cram", "Grundy", "Alpha-beta", cramSettings(board, std::move(more))).result;
}

std::string nimberKind(const CramBoard& board)
{
    return compute("Cram", "Nimber", "Alpha-beta", cramSettings(board, {{"computeOutcome", "false"}})).result;
}

// Random boards of 2 to maxCells cells, each cell covered with a chance of the board's own.
std::vector<CramBoard> randomBoards(int count, int maxCells, unsigned seed)
{
    // A fixed seed gives the same boards on every run, so a failure can be repeated.
    std::mt19937 random(seed);
    std::vector<CramBoard> boards;
    while (static_cast<int>(boards.size()) < count) {
        // One board in four long and thin, for the wide frame of the bit-board search.
        const bool thin = random() % 4 == 0;
        // Thin boards have 1 or 2 rows and 9 to 14 columns, the others 1 to 6 rows and 1 to 8
        // columns.
        const int rows = 1 + static_cast<int>(random() % (thin ? 2 : 6));
        const int columns = thin ? 9 + static_cast<int>(random() % 6) : 1 + static_cast<int>(random() % 8);
        // A rejected shape does not count towards the total, so the loop draws again. The covered
        // cells are bits of one unsigned, so maxCells must not pass 32, and below 2 no shape would
        // ever be accepted.
        if (rows * columns > maxCells || rows * columns < 2)
            continue;
        // Between 0 and 39 percent, drawn once for each board, so the sample runs from empty
        // boards to well covered ones.
        const unsigned chance = random() % 40;
        unsigned blocked = 0;
        for (int cell = 0; cell < rows * columns; ++cell)
            if (random() % 100 < chance)
                blocked |= 1u << cell;
        boards.push_back({rows, columns, blocked});
    }
    return boards;
}

// The board with its covered cells made their own image under the half-turn, the centre
// cell or cells covered or not at random.
CramBoard halfTurned(CramBoard board, std::mt19937& random)
{
    const int count = board.rows * board.columns;
    // The cells of the first half are copied onto their images in the second: with 6 cells, 0 goes
    // to 5, 1 to 4 and 2 to 3.
    for (int cell = 0; cell < count / 2; ++cell) {
        const unsigned image = 1u << (count - 1 - cell);
        // The image's bit is cleared before it is set, so an image covered in the drawn board does
        // not survive when its cell is free. On 6 cells, a mask with bit 4 alone becomes empty,
        // and one with bit 0 alone becomes bits 0 and 5.
        board.blocked = (board.blocked & ~image) | (board.blocked >> cell & 1 ? image : 0);
    }
    board.blocked ^= (random() % 2) << (count / 2);
    return board;
}

// The bases are shared by the whole process, so they are emptied on both sides of a test: nimbers
// left by an earlier one could answer a run without any search.
class GrundyComputation : public testing::Test {
protected:
    void SetUp() override { purgeAllBases(); }
    void TearDown() override { purgeAllBases(); }

    void resumesWithLessWork(const CramBoard& board);
};

}

TEST_F(GrundyComputation, EmptyBoardsUpTo20CellsAgreeWithBruteForceOnBothPaths)
{
    std::vector<CramBoard> boards;
    for (int rows = 1; rows <= 5; ++rows)
        for (int columns = rows; rows * columns <= 20; ++columns)
            boards.push_back({rows, columns, 0});
    for (const CramBoard& board : boards) {
        const std::string expected = nimberText(bruteCramNimber(board.rows, board.columns, board.blocked));
        purgeAllBases();
        EXPECT_EQ(grundy(board), expected) << boardText(board);
        // Without this purge the generic path would find the nimbers just stored by the bit-board
        // path, and the comparison would prove nothing about it.
        purgeAllBases();
        EXPECT_EQ(grundy(board, false), expected) << boardText(board) << " generic";
    }
}

TEST_F(GrundyComputation, RectangularBoardsUpTo28CellsAgreeWithTheNimberKind)
{
    for (int rows = 1; rows <= 5; ++rows) {
        for (int columns = rows; rows * columns <= 28; ++columns) {
            // Boards up to 20 cells were held against brute force above, so with two rows only
            // 2x11 to 2x14 remain. Single rows are kept at every length, from 1x1 to 1x28.
            if (rows * columns <= 20 && rows > 1)
                continue;
            const CramBoard board {rows, columns, 0};
            purgeAllBases();
            const std::string expected = nimberKind(board);
            // Both kinds keep their nimbers in the same base, so the reference run must be wiped
            // before the Grundy run.
            purgeAllBases();
            EXPECT_EQ(grundy(board), expected) << boardText(board);
        }
    }
}

TEST_F(GrundyComputation, RandomBoardsAgreeAcrossTheKindsAndThePaths)
{
    int sample = 0;
    for (const CramBoard& board : randomBoards(3000, 20, 5)) {
        const std::string expected = nimberText(bruteCramNimber(board.rows, board.columns, board.blocked));
        purgeAllBases();
        EXPECT_EQ(grundy(board), expected) << boardText(board);
        purgeAllBases();
        EXPECT_EQ(grundy(board, false), expected) << boardText(board) << " generic";
        // Only every tenth board goes on to the Nimber kind, 300 of the 3000.
        if (++sample % 10 != 0)
            continue;
        purgeAllBases();
        EXPECT_EQ(nimberKind(board), expected) << boardText(board) << " Nimber kind";
    }
}

TEST_F(GrundyComputation, HalfTurnedBoardsAgreeWithBruteForceInEveryNormalKind)
{
    std::mt19937 random(23);
    for (const CramBoard& drawn : randomBoards(400, 20, 29)) {
        const CramBoard board = halfTurned(drawn, random);
        // Kept as a number as well as text, because the WinLoss check below needs to know whether
        // it is zero: the player to move loses exactly when the nimber is 0.
        const int nimber = bruteCramNimber(board.rows, board.columns, board.blocked);
        const std::string expected = nimberText(nimber);
        purgeAllBases();
        EXPECT_EQ(grundy(board), expected) << boardText(board);
        purgeAllBases();
        EXPECT_EQ(grundy(board, false), expected) << boardText(board) << " generic";
        purgeAllBases();
        EXPECT_EQ(nimberKind(board), expected) << boardText(board) << " Nimber kind";
        purgeAllBases();
        EXPECT_EQ(compute("Cram", "WinLoss", "Alpha-beta", cramSettings(board)).result,
                  nimber == 0 ? "outcome=Loss" : "outcome=Win")
            << boardText(board) << " WinLoss";
    }
}

// Parts that are their own image under the half-turn are met below the root, and the root of
// an empty even-by-even board is decided without a search.
TEST_F(GrundyComputation, TheHalfTurnDecidesPartsDeepInTheSearch)
{
    // The counter belongs to the search object of the computation's thread and may already hold
    // hits of earlier runs, so the test looks at the increase and not at the value.
    const auto hits = [] { return CramGrundySearch<BitPiece>::ofThread(GrundyNode::computation).halfTurnZeroCount(); };
    const std::uint64_t before = hits();
    EXPECT_EQ(grundy({4, 5, 0}), nimberText(bruteCramNimber(4, 5, 0)));
    EXPECT_GT(hits(), before + 100);
    EXPECT_GT(NodeStore::instance().iterations, 100);
    // With both sides even, no domino meets its own half-turn image, so the second player can
    // answer each move with its image and the nimber is 0. On 4x5 the upright domino in the centre
    // is its own image, so that root has to be searched.
    for (const CramBoard board : {CramBoard {6, 6, 0}, CramBoard {8, 8, 0}, CramBoard {6, 8, 0}}) {
        purgeAllBases();
        EXPECT_EQ(grundy(board), "nimber=0") << boardText(board);
        // One iteration means that the root was settled without visiting a position below it.
        EXPECT_EQ(NodeStore::instance().iterations, 1) << boardText(board);
        purgeAllBases();
        EXPECT_EQ(grundy(board, false), "nimber=0") << boardText(board) << " generic";
        EXPECT_EQ(NodeStore::instance().iterations, 1) << boardText(board) << " generic";
        purgeAllBases();
        EXPECT_EQ(nimberKind(board), "nimber=0") << boardText(board) << " Nimber kind";
        EXPECT_EQ(NodeStore::instance().iterations, 1) << boardText(board) << " Nimber kind";
    }
}

TEST_F(GrundyComputation, StoredKeysAreNormalFormsHoldingTheirNimbers)
{
    chosenGame = CramGame;
    for (const CramBoard& board : randomBoards(40, 30, 3)) {
        purgeAllBases();
        grundy(board);
        BaseRegistry& registry = BaseRegistry::instance();
        const std::string root = boardText(board);
        std::vector<std::pair<std::string, int>> entries;
        // The keys are gathered first and looked up after the walk. The values must be read now
        // too, since the purge further down empties the base while the entries are still being
        // checked.
        registry.forEachKey(NimberNode::nimberBase, [&](std::string_view key) { entries.emplace_back(key, 0); });
        for (auto& [key, value] : entries) {
            ASSERT_TRUE(registry.findPosition(key, NimberNode::nimberBase, false));
            // This reads the value of the position found last, so it has to follow its own
            // findPosition directly.
            value = registry.currentByteValue();
        }
        for (const auto& [key, value] : entries) {
            // The root is exempt from the normal form check, as it may be stored under the text it
            // was given in.
            if (key == root)
                continue;
            BaseGame game(key);
            game.normalize();
            EXPECT_EQ(game.toString(), key) << root;
            // Recomputing every entry from an empty base is costly, so it is done only for boards
            // that left fewer than 400 entries. It takes the generic path, as a check independent
            // of the bit boards; the next call of grundy switches them on again.
            if (entries.size() < 400) {
                purgeAllBases();
                GrundyNode::useBitBoards = false;
                const Settings settings {{"isClassicPosition", "false"}, {"GivenPosition", key}};
                EXPECT_EQ(compute("Cram", "Grundy", "Alpha-beta", settings).result, nimberText(value)) << key;
            }
        }
    }
}

TEST_F(GrundyComputation, SproutsNimbersAgreeWithTheNimberKind)
{
    struct Start {
        int spots;
        int topology;
    };
    for (const Start start : {Start {1, 0}, Start {2, 0}, Start {3, 0}, Start {4, 0}, Start {5, 0}, Start {6, 0},
                              Start {3, 1}, Start {2, -1}}) {
        Settings settings;
        // The single spot is passed as a position text, and its topology field is then used only
        // in the failure message.
        if (start.spots == 1) {
            settings = {{"isGivenPosition", "true"}, {"givenPosition", "0"}};
        } else {
            settings = {{"StartingSpots", std::to_string(start.spots)}, {"Topology", std::to_string(start.topology)}};
        }
        purgeAllBases();
        const std::string direct = compute("Sprouts", "Grundy", "Alpha-beta", settings).result;
        // Added after the Grundy run, so that both kinds get the same start and only the Nimber
        // kind is told to give a nimber and not an outcome.
        settings.emplace_back("computeOutcome", "false");
        purgeAllBases();
        EXPECT_EQ(compute("Sprouts", "Nimber", "Alpha-beta", settings).result, direct)
            << start.spots << " spots, topology " << start.topology;
    }
}

TEST_F(GrundyComputation, AFileOfEitherKindDecidesTheOtherKindsRootAtOnce)
{
    QTemporaryDir folder;
    const QString file = folder.filePath("nimber.spr");
    BaseRegistry& registry = BaseRegistry::instance();
    for (const CramBoard& board : {CramBoard {4, 5, 0}, CramBoard {3, 6, 0b000000100000000001}}) {
        // Both directions are tried: a file written by the Grundy kind read by the Nimber kind,
        // and the reverse.
        for (const bool grundyFirst : {true, false}) {
            purgeAllBases();
            const std::string first = grundyFirst ? grundy(board) : nimberKind(board);
            const int base = NimberNode::nimberBase;
            ASSERT_EQ(writeBaseFile(file, base), "");
            // With the base emptied, the nimbers can reach the second run only through the file.
            purgeAllBases();
            ASSERT_EQ(loadBaseFile(file, base, nullptr).status, LoadOutcome::Loaded);
            const std::int64_t loaded = registry.baseSize(base);
            const std::string second = grundyFirst ? nimberKind(board) : grundy(board);
            EXPECT_EQ(second, first) << boardText(board);
            EXPECT_EQ(NodeStore::instance().iterations, 1) << boardText(board) << (grundyFirst ? " into Nimber" : " into Grundy");
            // An unchanged size shows that the second kind found the root under the key the first
            // one wrote, and added nothing of its own.
            EXPECT_EQ(registry.baseSize(base), loaded);
        }
    }
}

TEST_F(GrundyComputation, TheBitBoardSearchUsesTheNimbersStoredBeforeTheRun)
{
    const CramBoard smaller {4, 5, 0};
    const CramBoard larger {4, 7, 0};
    const std::string alone = grundy(larger);
    const int aloneIterations = NodeStore::instance().iterations;
    purgeAllBases();
    grundy(smaller);
    const std::int64_t stored = BaseRegistry::instance().baseSize(NimberNode::nimberBase);
    // No purge before this run, on purpose: the nimbers of the smaller board are what should make
    // it shorter than the run alone.
    EXPECT_EQ(grundy(larger), alone);
    EXPECT_LT(NodeStore::instance().iterations, aloneIterations);
    EXPECT_GT(BaseRegistry::instance().baseSize(NimberNode::nimberBase), stored);
}

TEST_F(GrundyComputation, CheckRunsReproveTheStoredNimbers)
{
    const CramBoard board {4, 5, 0};
    const std::string normal = grundy(board);
    // The normal base stays filled from the run above, which gives the check something to compare
    // with. Its own results go to the base numbered one higher.
    for (const int cycles : {0, 2}) {
        DiagnosticCapture capture;
        const std::string checked = grundy(board, true, {{"isCheck", "true"}, {"RandomCheckCycles", std::to_string(cycles)}});
        const std::string output = capture.text();
        EXPECT_EQ(checked, normal);
        EXPECT_EQ(output.find("Inconsistent: "), std::string::npos) << output;
        EXPECT_GT(BaseRegistry::instance().baseSize(NimberNode::nimberBase + 1), 10);
    }
    // A wrong value in the normal database is reported by the check.
    BaseRegistry& registry = BaseRegistry::instance();
    // The check's earlier results are dropped so that it works the position out again. It should
    // then arrive at 0, against the 3 planted in the normal base, and report the difference.
    registry.purgeBase(NimberNode::nimberBase + 1);
    registry.storeByteValue("00*00F", 3, NimberNode::nimberBase, false, false);
    DiagnosticCapture capture2;
    grundy(board, true, {{"isCheck", "true"}});
    EXPECT_NE(capture2.text().find("Inconsistent: 00*00F 0"), std::string::npos);
}

// The tables saved while the search runs and once it is stopped let the next run go on from
// where it was: the same nimber, and the work done before the stop is not done again; on a
// frame of one word (5x7) and on the frame on two words (3x15).
TEST_F(GrundyComputation, ARunResumedFromItsSavedTablesGivesTheSameNimberWithLessWork)
{
    for (const CramBoard& board : {CramBoard {5, 7, 0}, CramBoard {3, 15, 0}}) {
        SCOPED_TRACE(boardText(board));
        purgeAllBases();
        // The bit-board searches keep tables of their own besides the bases, so purging alone
        // would leave the work of the previous board in place.
        resetBitBoardSearches();
        resumesWithLessWork(board);
    }
}

// Takes an uninterrupted run as the measure, then starts the same search on a thread, saves its
// tables while running, paused and stopped, and resumes from the last file. It returns void
// because the ASSERT macros need it; a failing one leaves this helper only, and the caller goes on
// to its next board.
void GrundyComputation::resumesWithLessWork(const CramBoard& board)
{
    const Settings settings = {{"grundyTableMB", "64"}};
    const std::string full = grundy(board, true, settings);
    const int fullIterations = NodeStore::instance().iterations;
    purgeAllBases();

    ComputationThread thread;
    ComputationSetup setup(thread.minimalRecursion);
    const int kind = setup.findKind("Grundy");
    const int game = setup.findGame("Cram");
    const int traversal = setup.findTraversal("Alpha-beta");
    for (const auto& [key, value] : cramSettings(board, settings))
        ASSERT_EQ(setup.setParameter(key, value, kind, game, traversal), "") << key;
    // The settings must be in force before the thread starts, as the search begins with them at
    // once.
    setup.commit(kind, game, traversal);
    ComputationControl& control = ComputationControl::instance();
    control.resetControl();
    thread.running = true;
    thread.start();
    // Long enough for the tables to fill, yet the whole search must outlast all the waits up to
    // the stop; the ASSERT on stoppedIterations catches a board that finishes too soon.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    QTemporaryDir folder;
    const QString during = folder.filePath("during.spr");
    ASSERT_EQ(saveBitBoardTables(during), "");
    // A paused search does not hold the save up.
    control.pauseMutex.lock();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const QString paused = folder.filePath("paused.spr");
    // EXPECT and not ASSERT: returning here would leave the pause mutex locked and the search
    // waiting on it.
    EXPECT_EQ(saveBitBoardTables(paused), "");
    control.pauseMutex.unlock();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    control.setStopRequested(true);
    ASSERT_TRUE(thread.wait(5000));
    // The control is shared by all computations, so the stop request has to be cleared or it would
    // still stand for the resumed run.
    control.resetControl();
    const int stoppedIterations = NodeStore::instance().iterations;
    ASSERT_LT(stoppedIterations, fullIterations);
    const QString after = folder.filePath("after.spr");
    ASSERT_EQ(saveBitBoardTables(after), "");
    EXPECT_GT(QFileInfo(during).size(), 1000);
    // The search only goes forward between the saves, so a later file may be as large as an
    // earlier one but not smaller.
    EXPECT_GE(QFileInfo(paused).size(), QFileInfo(during).size());
    EXPECT_GE(QFileInfo(after).size(), QFileInfo(paused).size());

    // The tables in memory are dropped first, so that it is the load which brings them back.
    resetBitBoardSearches();
    std::string notice;
    ASSERT_EQ(loadBitBoardTables(after, notice), "");
    EXPECT_EQ(grundy(board, true, settings), full);
    // At least half of the work before the stop must be saved. If the full run takes 1000
    // iterations and the stop came at 400, the resumed one must stay below 800; repeating
    // everything would take about 1000.
    EXPECT_LT(NodeStore::instance().iterations, fullIterations - stoppedIterations / 2);
}

TEST_F(GrundyComputation, ALongRunStopsAtOnceAndKeepsWhatItDecided)
{
    ComputationThread thread;
    ComputationSetup setup(thread.minimalRecursion);
    const int kind = setup.findKind("Grundy");
    const int game = setup.findGame("Cram");
    const int traversal = setup.findTraversal("Alpha-beta");
    ASSERT_EQ(kind, GrundyKind);
    ASSERT_EQ(setup.setParameter("BoardRows", "7", kind, game, traversal), "");
    ASSERT_EQ(setup.setParameter("BoardColumns", "8", kind, game, traversal), "");
    setup.commit(kind, game, traversal);
    ComputationControl& control = ComputationControl::instance();
    control.resetControl();
    thread.running = true;
    thread.start();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // The search thread is still counting, so the counter is read under the store's mutex. The
    // lambda ends the lock with the read, and the search is not held up afterwards.
    const int iterations = [] {
        QMutexLocker lock(&NodeStore::instance().storeMutex);
        return NodeStore::instance().iterations;
    }();
    EXPECT_GT(iterations, 100);
    control.pauseMutex.lock();
    // The first wait lets the search reach the pause, the second gives it time to store something
    // if it had not stopped. Only the size after the first wait is compared.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const std::int64_t pausedSize = BaseRegistry::instance().baseSize(NimberNode::nimberBase);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(BaseRegistry::instance().baseSize(NimberNode::nimberBase), pausedSize);
    control.pauseMutex.unlock();
    QElapsedTimer clock;
    clock.start();
    control.setStopRequested(true);
    // The 5000 ms merely bound the wait if the search never stops; the real demand is the next
    // line's, under 250 ms from the request to the end of the thread.
    ASSERT_TRUE(thread.wait(5000));
    EXPECT_LT(clock.elapsed(), 250);
    // Stopping must not throw away the nimbers already decided, so they are still in the base
    // after the thread has ended.
    EXPECT_GT(BaseRegistry::instance().baseSize(NimberNode::nimberBase), 100);
    control.resetControl();
}
