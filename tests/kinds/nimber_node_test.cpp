/*
 * Checks nodes that pair a nim-heap with a board position: their text, their immediate results,
 * their children and their keys in the proof-number table. The fixture picks the game and empties
 * the bases before each test, because both are process-wide. Tests build a node with couple(), let
 * it compute, then read the heap and position back through concrete().
 */
#include "bases/base_registry.h"
#include "computation_harness.h"
#include "engine/computation_settings.h"
#include "engine/depth_first_pn.h"
#include "engine/node_store.h"
#include "setup/computation_setup.h"
#include "foundation/fatal_error.h"
#include "games/base_game.h"
#include "games/start_position.h"
#include "kinds/nimber_node.h"

#include <gtest/gtest.h>

namespace {

class NimberNodeTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Function-local statics: the first test builds the setup and later ones reuse it, while
        // the game choice and the purge below are repeated for each test.
        static bool minimalRecursion = false;
        static ComputationSetup setup(minimalRecursion);
        chosenGame = CramGame;
        purgeAllBases();
    }

    static BaseNode couple(int mode, int heap, const std::string& position)
    {
        BaseNode node(NimberKind, mode);
        NimberNode& nimberNode = concrete(node);
        nimberNode.nimber = static_cast<unsigned char>(heap);
        nimberNode.position = position;
        return node;
    }
    // The cast is unchecked, so the node must have been made with NimberKind, as couple() does.
    static NimberNode& concrete(BaseNode& node) { return *static_cast<NimberNode*>(node.concrete()); }

    static std::string normalised(const std::string& board)
    {
        BaseGame game(board);
        game.normalize();
        return game.toString();
    }
};

}

TEST_F(NimberNodeTest, PositionStringPadsTheHeapAndEndsWithABlank)
{
    // One blank separates the heap, which is padded to two characters: 3 gets two blanks before
    // the digit, 12 gets one, and 250 runs wider.
    EXPECT_EQ(couple(0, 3, "00*00E").positionString(), "00*00E  3 ");
    EXPECT_EQ(couple(0, 12, "00*00E").positionString(), "00*00E 12 ");
    EXPECT_EQ(couple(0, 0, "00*00E").positionString(), "00*00E  0 ");
    EXPECT_EQ(couple(0, 250, "00*00E").positionString(), "00*00E 250 ");
    EXPECT_EQ(couple(2, 0, "").shortName(), "Nim");
}

TEST_F(NimberNodeTest, StoredComponentsAreFoldedIntoTheHeapAtOnce)
{
    const std::string first = normalised("000*000E");
    const std::string second = normalised("0000*E");
    BaseRegistry& registry = BaseRegistry::instance();
    registry.storeByteValue(first, 2, NimberNode::nimberBase, false, false);
    registry.storeByteValue(second, 3, NimberNode::nimberBase, false, false);
    const std::string both = normalised(first + second);
    ASSERT_TRUE(BaseGame(both).isSplit());

    for (const int heap : {0, 1, 5}) {
        BaseNode node = couple(0, heap, both);
        EXPECT_TRUE(node.tryImmediateResult()) << heap;
        // The stored values 2 and 3 sum to 1, so heaps 0, 1 and 5 become 1, 0 and 4; heap 1 alone
        // gives the lost case.
        EXPECT_EQ(concrete(node).nimber, heap ^ 2 ^ 3);
        EXPECT_EQ(node.resultLetter(), (heap ^ 2 ^ 3) == 0 ? "L" : "G");
    }
    EXPECT_EQ(BaseNode(NimberKind, 0).positionInfo(both), (std::vector<std::string>{" 1"}));
}

TEST_F(NimberNodeTest, HeapChildrenComeOnlyWithAHeap)
{
    // One row of three cells: every move leaves the empty position.
    BaseNode withHeap = couple(0, 2, "000*E");
    std::vector<BaseNode> children;
    // False means no immediate result: the two children are heap 2 lowered to 0 and to 1, with the
    // board untouched.
    ASSERT_FALSE(withHeap.computeChildren(children));
    ASSERT_EQ(children.size(), 2u);
    for (BaseNode& child : children)
        EXPECT_EQ(concrete(child).position, "000*E");

    BaseNode withoutHeap = couple(0, 0, "000*E");
    children.clear();
    // With heap 0, a move to the empty position leaves the opponent nothing to play, so the node
    // is won at once.
    EXPECT_TRUE(withoutHeap.computeChildren(children));
    EXPECT_EQ(withoutHeap.resultLetter(), "G");
}

TEST_F(NimberNodeTest, NimSumAboveTheLimitIsFatal)
{
    EXPECT_EQ(NimberNode::nimber_xor({200, 100, 7}), 200 ^ 100 ^ 7);
    testing::internal::CaptureStderr();
    EXPECT_THROW(NimberNode::nimber_xor({251}), FatalError);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Fatal error : Too big nimber in NimberNode::nimber_xor\n");
}

// The DF-PN table is keyed by the node's text, which carries the heap: numbers learnt for
// (0, P) must not guide the search of (3, P).
TEST_F(NimberNodeTest, DepthFirstPnTableKeepsCouplesWithOtherHeapsApart)
{
    chosenGame = SproutsGame;
    ProofTable& table = DepthFirstPN::table();
    table.reset(std::size_t{1} << 16);
    BaseNode zero = couple(NimberNode::Decide, 0, "0*5");
    BaseNode three = couple(NimberNode::Decide, 3, "0*5");
    table.store(zero.positionString(), 70, 90, 1, static_cast<std::uint32_t>(NodeStore::instance().iterations));

    // Finding 70 and 90 here proves that the entry is in the table; otherwise the inequalities
    // below would hold for an empty table too.
    DepthFirstPN known;
    known.initFromNode(zero);
    EXPECT_EQ(known.pn, 70u);
    EXPECT_EQ(known.dn, 90u);
    DepthFirstPN other;
    other.initFromNode(three);
    EXPECT_NE(other.pn, 70u);
    EXPECT_NE(other.dn, 90u);
    table.clear();
}
