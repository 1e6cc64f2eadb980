/*
 * Prints the sizes of the search's structures as comments in the self-test output; no size is
 * compared with a limit.
 */
#include "app/self_test_output.h"
#include "app/self_tests.h"
#include "engine/classic_pn.h"
#include "engine/node.h"
#include "games/base_game.h"

#include <string>

namespace {

void sizeLine(const std::string& label, std::size_t bytes)
{
    testComment(label + std::to_string(bytes) + " bytes");
}

}

void testMemory()
{
    testTitle("Memory");
    testSection("Critical for the memory consumption of the search-tree");
    // sizeof counts the object itself with its padding, not memory it may hold on the heap.
    sizeLine("MoveOrdering: ", sizeof(MoveOrdering));
    // sizeof does not evaluate its operand, so a member can be measured without an object.
    sizeLine("MoveOrdering.param: ", sizeof(MoveOrdering::param));
    sizeLine("MoveOrdering.pos: ", sizeof(MoveOrdering::pos));
    sizeLine("BaseNode: ", sizeof(BaseNode));
    sizeLine("BaseTraversal: ", sizeof(BaseTraversal));
    sizeLine("NodeData: ", sizeof(NodeData));
    sizeLine("Node: ", sizeof(Node));
    sizeLine("Node.childrenIdList: ", sizeof(Node::childrenIdList));
    sizeLine("ClassicPN: ", sizeof(ClassicPN));
    testSection("Non-critical elements");
    sizeLine("BaseGame: ", sizeof(BaseGame));
}
