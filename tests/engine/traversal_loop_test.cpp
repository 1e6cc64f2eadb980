/*
 * Runs the search engine on small explicit games of the toy kind and compares its outcomes with
 * plain recursion. A test usually fills ToyNode::toyTree(), starts a run through the fixture or a
 * ComputationThread, then reads the root's result, the counters of NodeStore or the captured error
 * output; others drive the store, the proof table or the proof numbers by hand. The chosen
 * traversal, the node store, the tree and the onExpand hook are shared state, so a tree is set up
 * before a run and a hook is removed after use.
 */
#include "engine/classic_pn.h"
#include "engine/computation_control.h"
#include "engine/computation_settings.h"
#include "engine/computation_thread.h"
#include "engine/depth_first_pn.h"
#include "engine/node_store.h"
#include "engine/traversal_loop.h"
#include "foundation/fatal_error.h"
#include "toy_node.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <random>
#include <thread>

namespace {

class TraversalLoopTest : public testing::Test {
protected:
    void SetUp() override
    {
        chosenKind = ToyNode::registerOnce();
        rootPart = 1;
        chosenTraversal = AlphaBetaTraversal;
    }

    // Runs the loop in this thread from the toy root and returns the root's outcome.
    signed char runLoop(int traversal)
    {
        chosenTraversal = traversal;
        // The root is replaced by a new node and the store is emptied before the loop starts, so
        // that neither an outcome nor a node of an earlier run can pass for this one's.
        rootNode() = toyNode(0);
        NodeStore::instance().clear();
        runTraversalLoop();
        // A failed EXPECT lets the function go on and return its outcome; an ASSERT cannot be used
        // in a function that returns a value.
        EXPECT_TRUE(NodeStore::instance().checkInvariants());
        return toy(rootNode()).result;
    }

    // Calls runOnce directly instead of start, so the root's outcome can be read as soon as the
    // call returns, without waiting for a thread.
    signed char runMinimal()
    {
        ComputationThread thread;
        thread.minimalRecursion = true;
        thread.runOnce();
        return toy(rootNode()).result;
    }
};

}

TEST_F(TraversalLoopTest, EveryTraversalAgreesWithPlainRecursionOnRandomTrees)
{
    for (unsigned seed = 1; seed <= 60; ++seed) {
        // The sizes cycle through 40, 70, 100, 130 and 160 nodes: seed 4 gives 160 and seed 5 is
        // back at 40.
        makeRandomToyTree(seed, 40 + static_cast<int>(seed % 5) * 30, 4);
        const signed char expected = toyOutcome(0);
        EXPECT_EQ(runLoop(AlphaBetaTraversal), expected) << "seed " << seed;
        EXPECT_EQ(runLoop(PnSearchTraversal), expected) << "seed " << seed;
        EXPECT_EQ(runLoop(DepthFirstPnTraversal), expected) << "seed " << seed;
        EXPECT_EQ(runMinimal(), expected) << "seed " << seed;
    }
}

namespace {

// A random game whose positions are reached by several move orders: every move leads to a
// later position, so the graph has no cycle.
void makeRandomToyGraph(unsigned seed, int nodeCount, int maxChildren)
{
    auto& tree = ToyNode::toyTree();
    tree.clear();
    std::mt19937 random(seed);
    // The last position is left out and so has no move, which keeps the divisor below at 1 or
    // more. With 24 positions, parent 20 draws from min(6, 3) = 3 values and leads to 21, 22 or
    // 23.
    for (int parent = 0; parent + 1 < nodeCount; ++parent) {
        const int count = static_cast<int>(random() % (maxChildren + 1));
        for (int i = 0; i < count; ++i) {
            const int child = parent + 1 + static_cast<int>(random() % std::min(6, nodeCount - parent - 1));
            // A move drawn twice is kept once, so a position may end with fewer moves than count.
            if (std::find(tree[parent].begin(), tree[parent].end(), child) == tree[parent].end())
                tree[parent].push_back(child);
        }
    }
}

// Gives 1 when the player to move wins and 0 when he loses: one move to a losing position is
// enough to win, and a position without moves keeps the initial 0. The map holds finished
// outcomes, so a position reached by several paths is worked out once.
signed char graphOutcome(int position, std::map<int, signed char>& known)
{
    if (const auto found = known.find(position); found != known.end())
        return found->second;
    signed char outcome = 0;
    // The recursion may add empty entries to the tree through operator[] while this loop runs;
    // inserting into a std::map leaves references to its other elements valid.
    for (int move : ToyNode::toyTree()[position])
        if (graphOutcome(move, known) == 0)
            outcome = 1;
    return known[position] = outcome;
}

// Counts the moves on the longest line of play from a position, 0 when it has no move. Nothing is
// remembered between calls, which suits trees better than graphs with shared positions.
int toyDepth(int position)
{
    int depth = 0;
    for (int move : ToyNode::toyTree()[position])
        depth = std::max(depth, 1 + toyDepth(move));
    return depth;
}

}

// The toy kind stores nothing, so a position met again is searched again; the table then
// holds numbers of finished positions, wins and losses alike, which must only guide.
TEST_F(TraversalLoopTest, DepthFirstPnAgreesOnSharedPositionsWhateverTheTableHolds)
{
    const int defaultSize = DepthFirstPN::tableMegabytes;
    for (const int megabytes : {0, 1}) {
        DepthFirstPN::tableMegabytes = megabytes;
        for (unsigned seed = 1; seed <= 40; ++seed) {
            // The graphs have 24 to 36 positions only: a shared position is searched again on each
            // path that reaches it, so the work grows with the paths and not with the positions.
            makeRandomToyGraph(seed, 24 + static_cast<int>(seed % 4) * 4, 3);
            std::map<int, signed char> known;
            const signed char expected = graphOutcome(0, known);
            EXPECT_EQ(runLoop(DepthFirstPnTraversal), expected) << "seed " << seed << ", " << megabytes << " MB";
            EXPECT_EQ(runLoop(AlphaBetaTraversal), expected) << "seed " << seed;
        }
    }
    DepthFirstPN::tableMegabytes = defaultSize;
}

TEST_F(TraversalLoopTest, DepthFirstPnStoresOnlyTheBranchAndItsChildren)
{
    for (unsigned seed = 1; seed <= 20; ++seed) {
        makeRandomToyTree(seed, 600, 3);
        const signed char expected = toyOutcome(0);
        EXPECT_EQ(runLoop(DepthFirstPnTraversal), expected) << "seed " << seed;
        // The root counts for 1 and each level below it for at most 3 children. A tree of depth 10
        // may thus hold 31 nodes at once, out of 600.
        EXPECT_LE(NodeStore::instance().maxNodes, 1 + toyDepth(0) * 3) << "seed " << seed;
    }
}

// The branch rows show a node's numbers, the search-tree rows its thresholds too.
TEST_F(TraversalLoopTest, DepthFirstPnTextsShowNumbersAndThresholds)
{
    DepthFirstPN numbers;
    EXPECT_EQ(numbers.shortText(), "(1;1)");
    EXPECT_EQ(numbers.longText(), "(1;1) < (inf;inf)");
    numbers.pn = 0;
    numbers.dn = DepthFirstPN::infinity;
    numbers.pnThreshold = 7;
    numbers.dnThreshold = 12;
    EXPECT_EQ(numbers.shortText(), "(0;inf)");
    EXPECT_EQ(numbers.longText(), "(0;inf) < (7;12)");
    // A node computed again in place keeps the room its parent gave it.
    numbers.resetNodeData();
    EXPECT_EQ(numbers.longText(), "(1;1) < (7;12)");
    numbers.initNodeData();
    EXPECT_EQ(numbers.longText(), "(1;1) < (inf;inf)");
}

// Numbers stored long ago no longer guide a new node; the mark of a won node does. The table
// keeps turns in 32 bits, so a run past 2^32 iterations still tells fresh numbers from old.
TEST_F(TraversalLoopTest, DepthFirstPnForgetsOldNumbersButNotWins)
{
    ProofTable& table = DepthFirstPN::table();
    NodeStore& store = NodeStore::instance();
    DepthFirstPN::useHeuristic = false;
    // The second start makes the turn pass 2^32. Ten turns beyond that point the low 32 bits are
    // 10, and 10 - (2^32 - 3) modulo 2^32 is 13, the true distance.
    for (const std::int64_t stored : {std::int64_t {5}, (std::int64_t {1} << 32) - 3}) {
        table.reset(std::size_t {1} << 16);
        // The keys are the position texts of the toy nodes 11 and 12 built below.
        table.store("11", 40, 50, 1, static_cast<std::uint32_t>(stored));
        table.store("12", 0, DepthFirstPN::infinity, 1, static_cast<std::uint32_t>(stored));
        // Both sides of the limit are tried: one turn before it the numbers still count, exactly
        // at it they are dropped.
        for (const std::int64_t later : {DepthFirstPN::staleAfterTurns - 1, DepthFirstPN::staleAfterTurns + 0}) {
            store.iterations = stored + later;
            DepthFirstPN numbers;
            numbers.initFromNode(toyNode(11));
            const bool fresh = later < DepthFirstPN::staleAfterTurns;
            EXPECT_EQ(numbers.pn, fresh ? 40u : 1u) << stored << " + " << later;
            EXPECT_EQ(numbers.dn, fresh ? 50u : 1u) << stored << " + " << later;
            DepthFirstPN won;
            won.initFromNode(toyNode(12));
            EXPECT_EQ(won.pn, 0u) << stored << " + " << later;
            EXPECT_EQ(won.dn, DepthFirstPN::infinity) << stored << " + " << later;
        }
    }
}

TEST_F(TraversalLoopTest, DecidedRootEndsAfterOneTurn)
{
    ToyNode::toyTree().clear();
    EXPECT_EQ(runLoop(AlphaBetaTraversal), 0);
    EXPECT_EQ(NodeStore::instance().iterations, 1);
}

TEST_F(TraversalLoopTest, ProofNumberStatesAfterTheFirstTurn)
{
    // Two chains of equal length, 1-3-5-7 and 2-4-6-8, hang from the root. Neither child of the
    // root is a dead end, so the first choice falls between two open nodes.
    ToyNode::toyTree() = {{0, {1, 2}}, {1, {3}}, {2, {4}}, {3, {5}}, {4, {6}}, {5, {7}}, {6, {8}}};
    NodeStore& store = NodeStore::instance();
    store.traversal = BaseTraversal(PnSearchTraversal);
    store.pnActive = true;
    // From here to the call of chooseNext the test does one turn by hand: the root enters the
    // store and the branch, then its children are generated, stored and linked.
    const int root = store.addNode(toyNode(0));
    store.setRootId(root);
    store.branch.add(root);
    store.traversal.start();

    std::vector<BaseNode> children;
    BaseNode node = store.getBaseNodeLocked(root);
    ASSERT_FALSE(node.computeChildren(children));
    std::vector<int> ids;
    for (const BaseNode& child : children)
        ids.push_back(store.addNode(child));
    store.createLinks(root, ids);
    NodeData data = store.getNodeDataLocked(root);
    // No child has a result yet, so the unknown children are as many as the children. The change
    // is made on a copy and takes effect with setNodeData.
    data.childrenCount = data.unknownChildren = static_cast<std::int16_t>(ids.size());
    store.setNodeData(root, data);

    EXPECT_TRUE(store.traversal.chooseNext());
    // The lock covers the lookup and the read through the pointer it returns. The cast holds
    // because the store was given the PnSearchTraversal above.
    auto state = [&store](int id) {
        QMutexLocker lock(&store.storeMutex);
        return static_cast<ClassicPN*>(store.findNodeUnlocked(id)->nodeData.traversalData.concrete())->state;
    };
    EXPECT_EQ(state(root), 2);
    EXPECT_EQ(store.branch.ids(), (std::vector<int>{root, ids[0]}));
    EXPECT_EQ(state(ids[0]), 1);
    EXPECT_EQ(state(ids[1]), 0);
    // The root and its two children make 3.
    EXPECT_EQ(store.trNodes, 3);
    EXPECT_EQ(store.dfNodes, 0);

    ClassicPN finished;
    finished.pn = 0;
    finished.dn = ClassicPN::infinity;
    // The two texts write infinity differently: inf in the long one, -1 in the short one.
    EXPECT_EQ(finished.longText(), "(0;inf) - 1 - 0");
    EXPECT_EQ(finished.shortText(), "(0;-1) - 1");
}

TEST_F(TraversalLoopTest, ZappingComputesTheNextSiblingAtTheChosenLevel)
{
    // Every child of the root wins, so the loop must visit them all; while the
    // first child's subtree is expanded the user zaps level 1 to the root's next child.
    ToyNode::toyTree() = {{0, {1, 2, 3}}, {1, {4}}, {2, {5}}, {3, {6}}, {4, {7}}, {5, {8}}, {6, {9}},
                          {7, {10}}, {8, {11}}, {9, {12}}};
    std::vector<int> expanded;
    ToyNode::onExpand = [&expanded](int position) {
        expanded.push_back(position);
        // Only the first visit of position 4 zaps. Child 1 is computed again later and passes
        // through 4 once more; a second request there would abandon it again.
        if (position == 4 && std::count(expanded.begin(), expanded.end(), 4) == 1)
            ComputationControl::instance().requestZap(1, false);
    };
    EXPECT_EQ(runLoop(AlphaBetaTraversal), toyOutcome(0));
    // The hook holds a reference to the local vector, so it must go before the test returns.
    ToyNode::onExpand = nullptr;
    ASSERT_GE(expanded.size(), 4u);
    EXPECT_EQ((std::vector<int>(expanded.begin(), expanded.begin() + 4)), (std::vector<int>{0, 1, 4, 2}));
    // The abandoned child 1 was reset and is computed again later.
    EXPECT_EQ(std::count(expanded.begin(), expanded.end(), 1), 2);
}

TEST_F(TraversalLoopTest, StopAndPauseOfARunningThread)
{
    // A long chain keeps the computation busy.
    auto& tree = ToyNode::toyTree();
    tree.clear();
    // Each position has a single move, so the outcome is known only after the whole chain has been
    // followed.
    for (int i = 0; i < 200000; ++i)
        tree[i] = {i + 1};
    ComputationControl& control = ComputationControl::instance();
    ComputationThread thread;
    thread.running = true;
    // The mutex is taken before the thread starts, so the run is held before its first iteration
    // and the counter still reads 0 after the sleep.
    control.pauseMutex.lock();
    thread.start();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(NodeStore::instance().statistics().iterations, 0);
    control.pauseMutex.unlock();
    // The stop is requested only once an iteration is counted, so it meets a run in progress.
    while (NodeStore::instance().statistics().iterations == 0)
        std::this_thread::yield();
    control.setStopRequested(true);
    ASSERT_TRUE(thread.wait(30000));
    EXPECT_FALSE(thread.running);
    EXPECT_EQ(resultText, "toy=WinOrDraw");
}

TEST_F(TraversalLoopTest, TooManyChildrenIsAFatalError)
{
    auto& tree = ToyNode::toyTree();
    tree.clear();
    for (int i = 1; i <= NodeData::maxChildren + 1; ++i)
        tree[0].push_back(i);
    // Each child gets a move so that none is a finished loss that could settle the root before its
    // children are counted. The moves back to 0 form cycles, but the run ends at the root.
    for (int i = 1; i <= NodeData::maxChildren + 1; ++i)
        tree[i] = {0};
    rootNode() = toyNode(0);
    testing::internal::CaptureStderr();
    EXPECT_THROW(runTraversalLoop(), FatalError);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Fatal error : Too many children"), std::string::npos);
}

TEST_F(TraversalLoopTest, RunningOutOfMemoryEndsTheRunWithAFatalError)
{
    auto& tree = ToyNode::toyTree();
    tree.clear();
    for (int i = 0; i < 100; ++i)
        tree[i] = {i + 1};
    // The chain passes through position 50 whatever the traversal chooses, so the exception arises
    // in the middle of a run.
    ToyNode::onExpand = [](int position) {
        if (position == 50)
            throw std::bad_alloc();
    };
    for (const bool minimalRecursion : {false, true}) {
        ComputationThread thread;
        thread.minimalRecursion = minimalRecursion;
        thread.running = true;
        testing::internal::CaptureStderr();
        thread.start();
        ASSERT_TRUE(thread.wait(30000));
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "Fatal error : Out of memory\n");
        EXPECT_TRUE(thread.endedByFatalError);
        // A normal stop clears running, as the test of stop and pause expects; after a fatal error
        // it stays set and endedByFatalError tells the two ends apart.
        EXPECT_TRUE(thread.running);
        EXPECT_EQ(NodeStore::instance().storedNodes(), 0);
    }
    // The hook is static and would otherwise throw in a later test that expands position 50.
    ToyNode::onExpand = nullptr;
}
