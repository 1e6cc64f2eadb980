/*
 * Checks the store that keeps the nodes of a search, their parent and child links, and the branch
 * now being computed. The tests grow small trees of toy nodes, reset or move within them, and
 * compare ids, counters and messages. The store is one shared instance, and several tests count
 * ids or nodes from zero, so they need it empty at the start. The branch also drives the shared
 * depth counter, which ties these tests to the computation control.
 */
#include "engine/computation_control.h"
#include "engine/node_store.h"
#include "engine/store_rows.h"
#include "toy_node.h"
#include "foundation/diagnostic.h"

#include <gtest/gtest.h>

namespace {

// Fixture around the shared store. It selects alpha-beta before each test and checks the store's
// invariants after each one, so a test that leaves links or counters inconsistent fails even if
// its own expectations hold.
class NodeStoreTest : public testing::Test {
protected:
    NodeStore& store = NodeStore::instance();

    void SetUp() override { store.traversal = BaseTraversal(AlphaBetaTraversal); }
    void TearDown() override { EXPECT_TRUE(store.checkInvariants()); }

    // Adds children under a parent and returns their ids.
    std::vector<int> addChildren(int parent, int count)
    {
        std::vector<int> ids;
        for (int i = 0; i < count; ++i)
            ids.push_back(store.addNode(toyNode(100 + i)));
        store.createLinks(parent, ids);
        // The counts are written separately from the links. The record is read, changed and
        // written back, because changing the local copy alone leaves the store as it was.
        NodeData data = store.getNodeDataLocked(parent);
        data.childrenCount = static_cast<std::int16_t>(count);
        data.unknownChildren = static_cast<std::int16_t>(count);
        store.setNodeData(parent, data);
        return ids;
    }

    void markKnown(int id)
    {
        // Writes only the child's own record. The parent's count of unknown children is not
        // adjusted here.
        NodeData data = store.getNodeDataLocked(id);
        data.known = true;
        store.setNodeData(id, data);
    }

    // Puts the root and one of its children on the branch, then leaves the child.
    void leaveChild(int root, int child)
    {
        store.branch.add(root);
        store.branch.add(child);
        store.branch.removeLast();
    }
};

}

TEST_F(NodeStoreTest, IdsCountUpAndNeverGoBack)
{
    EXPECT_EQ(store.addNode(toyNode(0)), 0);
    EXPECT_EQ(store.addNode(toyNode(1)), 1);
    store.createLinks(0, {1});
    // Resetting the root deletes node 1 but does not free its number, so the next node gets 2.
    // Only clear() starts the count again at 0.
    store.resetNode(0);
    EXPECT_EQ(store.storedNodes(), 1);
    EXPECT_EQ(store.addNode(toyNode(2)), 2);
    store.clear();
    EXPECT_EQ(store.addNode(toyNode(0)), 0);
}

// The slot of a deleted node is given to a later node, but never its id: a stale id must
// not reach the node that now lives in the slot.
TEST_F(NodeStoreTest, AStaleIdNeverReachesTheNodeInItsOldSlot)
{
    // If the root is 0, the first children are 1, 2 and 3, and those added after the reset are 4,
    // 5 and 6.
    const int root = store.addNode(toyNode(0));
    const std::vector<int> first = addChildren(root, 3);
    store.resetNode(root);
    const std::vector<int> second = addChildren(root, 3);
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_GT(second[i], first.back());
        // Preset to true, so the check passes only if the lookup really writes false.
        bool found = true;
        // The lookup of a deleted id is deliberate, so its message is switched off for this one
        // call and on again straight after.
        store.reportBadIds = false;
        store.getBaseNodeLocked(first[i], &found);
        store.reportBadIds = true;
        EXPECT_FALSE(found) << first[i];
        EXPECT_EQ(toy(store.getBaseNodeLocked(second[i])).position, 100 + static_cast<int>(i));
    }
    EXPECT_EQ(store.storedNodes(), 4);
    EXPECT_EQ(store.getChildrenListUnlocked(root), second);
    EXPECT_EQ(store.getParentListUnlocked(second[1]), std::vector<int>{root});
}

TEST_F(NodeStoreTest, EmptyBranchAndBadIdsAnswerWithTheirMessages)
{
    DiagnosticCapture capture;
    EXPECT_EQ(store.branch.last(), 0);
    EXPECT_EQ(store.branch.nextUnknownChild(), 0);
    // A negative id is ignored without a message, and no node is created.
    store.setNodeData(-1, NodeData());
    EXPECT_EQ(store.storedNodes(), 0);
    {
        // The lock covers both unlocked lookups and is released at the end of the block.
        QMutexLocker lock(&store.storeMutex);
        bool found = true;
        store.getNodeDataUnlocked(7, &found);
        EXPECT_FALSE(found);
        store.getChildrenListUnlocked(7);
    }
    EXPECT_EQ(capture.text(),
              "Trying to get the last id of an empty computing branch in NodeStore::compBranchLast\n"
              "error in NodeStore::nextUnknownChild() : computing branch is empty\n"
              "NodeStore::getNodeData : Trying to get the NodeData of an incorrect id #7 \n"
              "NodeStore::getChildrenList : Trying to getthe children list of an incorrect id #7 \n");
    // The index is one past the end of the branch, and the answer is 0.
    EXPECT_EQ(store.branch.idAt(store.branch.length()), 0);
}

TEST_F(NodeStoreTest, UnknownChildScansStartNextToTheLeftChildAndWrap)
{
    const int root = store.addNode(toyNode(0));
    const std::vector<int> abc = addChildren(root, 3);
    // The scans start from the place of the middle child, which was just left: forwards comes the
    // third, backwards the first.
    leaveChild(root, abc[1]);
    EXPECT_EQ(store.branch.nextUnknownChild(), abc[2]);
    EXPECT_EQ(store.branch.previousUnknownChild(), abc[0]);

    markKnown(abc[2]);
    // The third child is now known, so the forward scan passes the end of the list and wraps round
    // to the first.
    EXPECT_EQ(store.branch.nextUnknownChild(), abc[0]);

    markKnown(abc[0]);
    markKnown(abc[1]);
    DiagnosticCapture capture2;
    store.branch.nextUnknownChild();
    EXPECT_EQ(capture2.text(),
              "error in NodeStore::nextUnknownChild : all children are already known\n");
}

TEST_F(NodeStoreTest, ResetNodeRemovesTheWholeSubtree)
{
    const int root = store.addNode(toyNode(0));
    const std::vector<int> level1 = addChildren(root, 2);
    const std::vector<int> level2 = addChildren(level1[0], 3);
    addChildren(level2[1], 2);
    // One root, two children, three below the first of them and two more below one of those make 8
    // nodes.
    EXPECT_EQ(store.dfNodes, 8);
    EXPECT_EQ(store.maxNodes, 8);

    store.resetNode(root);
    EXPECT_EQ(store.storedNodes(), 1);
    EXPECT_EQ(store.dfNodes, 1);
    // The maximum is a high-water mark, so it stays at 8 when the current count falls to 1.
    EXPECT_EQ(store.maxNodes, 8);
    const NodeData data = store.getNodeDataLocked(root);
    EXPECT_EQ(data.childrenCount, 0);
    // The reset clears the number of children but keeps the count of unknown ones that was set
    // when they were added.
    EXPECT_EQ(data.unknownChildren, 2);
}

TEST_F(NodeStoreTest, CreateCompBranchToPopsAndResetsLevelsBelowTheCommonPart)
{
    const int root = store.addNode(toyNode(0));
    store.setRootId(root);
    const std::vector<int> level1 = addChildren(root, 2);
    const std::vector<int> level2 = addChildren(level1[0], 2);
    const std::vector<int> level3 = addChildren(level2[0], 2);
    store.branch.add(root);
    store.branch.add(level1[0]);
    store.branch.add(level2[0]);
    store.branch.add(level3[0]);
    // Each node added to the branch raises the shared depth by one.
    EXPECT_EQ(ComputationControl::instance().depth(), 4);

    store.branch.createTo(level1[0]);
    EXPECT_EQ(store.branch.ids(), (std::vector<int>{root, level1[0]}));
    EXPECT_EQ(ComputationControl::instance().depth(), 2);
    // Seven nodes were stored. Leaving the third level resets that node and deletes its two
    // children, while the target keeps its own two.
    EXPECT_EQ(store.storedNodes(), 5);

    store.branch.createTo(level1[1]);
    EXPECT_EQ(store.branch.ids(), (std::vector<int>{root, level1[1]}));
    // The target is not on the branch, so its sibling is popped and the root's current child
    // becomes index 1.
    EXPECT_EQ(store.getNodeDataLocked(root).currentChild, 1);

    // A node that is already known is refused as a target, so the branch stays as it was.
    markKnown(level1[0]);
    store.branch.createTo(level1[0]);
    EXPECT_EQ(store.branch.ids(), (std::vector<int>{root, level1[1]}));
}

TEST_F(NodeStoreTest, RowsAndStatistics)
{
    const int root = store.addNode(toyNode(0));
    store.setRootId(root);
    const std::vector<int> children = addChildren(root, 3);
    store.branch.add(root);
    store.branch.add(children[1]);
    const std::vector<NodeRow> rows = StoreRows::branchRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].levelText, " 1 / 1 ");
    // The text gives the place among the siblings, counted from 1: index 1 of three children reads
    // 2 / 3. The unknown count in this row is that of the siblings, since the node has no children
    // of its own.
    EXPECT_EQ(rows[1].levelText, " 2 / 3 ");
    EXPECT_EQ(rows[1].unknownCount, 3);
    EXPECT_EQ(rows[1].cell1, "101");
    EXPECT_EQ(rows[1].kindColor, "transparent");
    EXPECT_FALSE(rows[1].requested || rows[1].losingCheck);

    const std::vector<NodeRow> tree = StoreRows::childrenRows(root);
    ASSERT_EQ(tree.size(), 3u);
    EXPECT_TRUE(tree[1].onBranch);
    EXPECT_FALSE(tree[0].onBranch || tree[2].onBranch);
    EXPECT_EQ(tree[0].storeIdText, std::to_string(children[0]));
    EXPECT_EQ(StoreRows::parentRows(children[2]).size(), 1u);

    store.iterations = 12;
    EXPECT_EQ(store.statisticsText(), "    Search-tree :\n\n    DF nodes   : 4\n    Max nodes  : 4\n    Iterations : 12");
}
