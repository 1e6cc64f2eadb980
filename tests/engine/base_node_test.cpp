/*
 * Checks the envelope that holds a concrete node of some kind and forwards calls to it, and the
 * ordering that sorts a list of such envelopes. Toy nodes, whose position is a plain integer,
 * stand in for real positions. The first tests cover an envelope without a node, the registry of
 * kinds and copying. The others compare ordering records directly, then sort whole lists with and
 * without removing duplicates.
 */
#include "engine/base_node.h"
#include "engine/computation_settings.h"
#include "toy_node.h"
#include "foundation/diagnostic.h"

#include <gtest/gtest.h>

namespace {

// Writes the sort key and parameters straight into the node's ordering record, so a test can
// choose priorities that the position itself would not give.
BaseNode orderedToy(int position, unsigned char key, std::vector<int> param)
{
    BaseNode node = toyNode(position);
    node.ordering().key = key;
    node.ordering().param = std::move(param);
    return node;
}

}

TEST(BaseNode, UnknownKindAndEmptyEnvelopePrintTheirMessages)
{
    DiagnosticCapture capture;
    // A kind number beyond the registry prints a message and leaves the envelope empty. Later
    // calls then answer with fixed fallback values.
    BaseNode unknown(nodeKindCount() + 7, 0);
    EXPECT_EQ(capture.text(), "BaseNode error : unknown node\n");
    // The second capture starts after the constructor's message has been checked, so it holds only
    // the lines of the two calls that follow.
    DiagnosticCapture capture2;
    EXPECT_FALSE(unknown.tryImmediateResult());
    EXPECT_EQ(unknown.positionString(), "");
    EXPECT_EQ(capture2.text(),
              "BaseNode::p_baseNode is Null. Segmentation Fault is going to occur.\n"
              "BaseNode::p_baseNode is Null. Segmentation Fault is going to occur.\n");
    EXPECT_EQ(unknown.pnHeuristic(), 10);
    EXPECT_TRUE(unknown.mergeByteValue("x", 3, 3, 0, false));
    EXPECT_FALSE(unknown.mergeStringValue("x", "a", "b", 0, false));
}

TEST(BaseNode, RegistryHoldsTheKindsInTabOrder)
{
    // The kind number is the index in this list, so reordering the registry changes what a stored
    // number means and fails here.
    const char* names[] = {"Rct Misere", "Full tree", "Score", "Nimber", "WinLoss", "Grundy"};
    for (int kind = 0; kind < 6; ++kind)
        EXPECT_EQ(BaseNode(kind, 0).getInterface().name, names[kind]);
}

TEST(BaseNode, CopiesAreIndependentAndHiddenTextsAreAppended)
{
    BaseNode first = toyNode(4);
    BaseNode copy = first;
    // The cast is valid because toyNode() put a ToyNode in the envelope. Changing the copy's node
    // must leave the first one at 4, which fails if both share one node.
    static_cast<ToyNode*>(copy.concrete())->position = 9;
    EXPECT_EQ(first.positionString(), "4");
    EXPECT_EQ(copy.positionString(), "9");

    const Interface interface = BaseNode(WinLossKind, 1).getInterface();
    // Stops the test before the index size() - 2 could wrap around on a shorter list.
    ASSERT_GE(interface.parameters.size(), 2u);
    EXPECT_EQ(interface.parameters[interface.parameters.size() - 2].linkName, "initPosition");
    EXPECT_EQ(interface.parameters.back().linkName, "Result");
}

TEST(BaseNode, SortOrdersByKeyThenParamThenPosition)
{
    // The toy kind's computeMoveOrdering sets param {position % 7}; overwrite it after.
    std::vector<MoveOrdering> records(5);
    // Larger keys come first: 101, then 51, then 1.
    records[0].key = 1;
    records[1].key = 101;
    records[2].key = 51;
    // With equal keys the parameters are compared element by element and a prefix comes first, so
    // {2, 5} precedes {2, 5, 0}, which precedes {3}. The values are signed, so {-1} precedes {3}.
    records[3].param = {2, 5, 0};
    records[4].param = {2, 5};
    EXPECT_TRUE(BaseNode::orderedBefore(records[1], records[2], true));
    EXPECT_TRUE(BaseNode::orderedBefore(records[2], records[0], true));
    EXPECT_TRUE(BaseNode::orderedBefore(records[4], records[3], true));
    MoveOrdering three;
    three.param = {3};
    EXPECT_TRUE(BaseNode::orderedBefore(records[3], three, true));
    MoveOrdering a, b;
    a.pos = "00*0E";
    b.pos = "00*0E0";
    EXPECT_TRUE(BaseNode::orderedBefore(a, b, true));
    EXPECT_FALSE(BaseNode::orderedBefore(b, a, true));
    MoveOrdering negative;
    negative.param = {-1};
    EXPECT_TRUE(BaseNode::orderedBefore(negative, three, true));
}

TEST(BaseNode, SortChildrenIsStableAndDropsDuplicatesOnlyWhenAsked)
{
    // Positions 1 and 8 share param {1}; 3 and 3 are duplicates.
    auto children = [] { return std::vector<BaseNode>{toyNode(8), toyNode(3), toyNode(1), toyNode(3), toyNode(2)}; };
    std::vector<BaseNode> kept = children();
    BaseNode::sortChildren(kept, false);
    std::vector<std::string> order;
    for (BaseNode& child : kept)
        order.push_back(child.positionString());
    // The parameters are the positions modulo 7, so 8 and 1 both have {1}. The position text
    // breaks that tie and puts 1 first, although 8 came first in the list.
    EXPECT_EQ(order, (std::vector<std::string>{"1", "8", "2", "3", "3"}));

    std::vector<BaseNode> unique = children();
    BaseNode::sortChildren(unique, true);
    order.clear();
    for (BaseNode& child : unique) {
        order.push_back(child.positionString());
        // After sorting, the parameters and position text of the surviving children have been
        // emptied, so they cannot be read from the list any more.
        EXPECT_TRUE(child.ordering().param.empty());
        EXPECT_TRUE(child.ordering().pos.empty());
    }
    EXPECT_EQ(order, (std::vector<std::string>{"1", "8", "2", "3"}));
}

TEST(BaseNode, RandomCheckModeCollapsesEqualPositionsWithDifferentKeys)
{
    isCheck = true;
    randomCheckCycles = 3;
    ASSERT_TRUE(isRandomCheckMode());
    // Keys set before sorting stand in for random priorities: the toy kind keeps them.
    std::vector<BaseNode> children{orderedToy(3, 120, {}), orderedToy(5, 60, {}), orderedToy(3, 10, {})};
    BaseNode::sortChildren(children, true);
    ASSERT_EQ(children.size(), 2u);
    EXPECT_EQ(children[0].positionString(), "3");
    EXPECT_EQ(children[1].positionString(), "5");
}
