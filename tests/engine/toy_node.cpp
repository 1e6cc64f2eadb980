/*
 * Implements a win/loss node kind whose game is a map from positions to moves, with helpers that
 * build random trees and solve them by recursion. The map and the expansion hook are static, so
 * all toy nodes share one tree, which a test fills before it searches. A node without moves is
 * lost at once, a lost child makes its parent won, and a parent without such a child is lost.
 */
#include "toy_node.h"

#include <random>

int ToyNode::kindNumber = -1;
std::function<void(int)> ToyNode::onExpand;

std::map<int, std::vector<int>>& ToyNode::toyTree()
{
    static std::map<int, std::vector<int>> tree;
    return tree;
}

int ToyNode::registerOnce()
{
    if (kindNumber < 0) {
        nodeKindCount();
        kindNumber = registerNodeKind(std::make_unique<ToyNode>());
    }
    return kindNumber;
}

BaseNode toyNode(int position)
{
    BaseNode node(ToyNode::registerOnce(), 1);
    static_cast<ToyNode*>(node.concrete())->position = position;
    return node;
}

const ToyNode& toy(const BaseNode& node)
{
    return *static_cast<const ToyNode*>(node.concrete());
}

bool ToyNode::tryImmediateResult()
{
    // A result of -2 stands for undecided. Looking up a position with operator[] inserts an empty
    // move list if it has none yet, so asking about a leaf also adds it to the map.
    if (toyTree()[position].empty())
        result = 0;
    return result != -2;
}

bool ToyNode::computeChildren(std::vector<BaseNode>& children)
{
    if (onExpand)
        onExpand(position);
    for (int move : toyTree()[position]) {
        BaseNode child = toyNode(move);
        // A fresh child can only be decided here as a loss, so the node is won and needs no
        // children. The lookup may insert the child into the map, but std::map keeps references to
        // its other elements valid, so the loop over this move list goes on undisturbed.
        if (child.tryImmediateResult()) {
            result = 1;
            children.clear();
            return true;
        }
        children.push_back(std::move(child));
    }
    sortChildren(children, true);
    return false;
}

void ToyNode::computeResultFromChildren(const std::vector<BaseNode>&)
{
    result = 0;
}

bool ToyNode::updateWithChild(const BaseNode& child)
{
    if (toy(child).result == 0) {
        result = 1;
        return true;
    }
    return false;
}

void ToyNode::computeMoveOrdering()
{
    moveOrdering.param = {position % 7};
    moveOrdering.pos = positionString();
}

std::string ToyNode::resultString()
{
    return std::string("toy=") + (result == 0 ? "Loss" : result == 1 ? "Win" : "WinOrDraw");
}

void makeRandomToyTree(unsigned seed, int nodeCount, int maxChildren)
{
    auto& tree = ToyNode::toyTree();
    tree.clear();
    std::mt19937 random(seed);
    int next = 1;
    // Only numbers already handed out become parents. If the latest nodes all draw zero children
    // the tree ends early, so nodeCount is an upper bound.
    for (int parent = 0; parent < next && next < nodeCount; ++parent) {
        const int count = static_cast<int>(random() % (maxChildren + 1));
        for (int i = 0; i < count && next < nodeCount; ++i)
            tree[parent].push_back(next++);
    }
}

// Returns 1 as soon as a move leads to a lost position, otherwise 0. Nothing is remembered, so a
// shared position is solved once per path and a cycle would not end.
signed char toyOutcome(int position)
{
    for (int move : ToyNode::toyTree()[position])
        if (toyOutcome(move) == 0)
            return 1;
    return 0;
}
