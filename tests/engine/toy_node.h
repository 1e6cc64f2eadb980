#ifndef VINX_TESTS_TOY_NODE_H
#define VINX_TESTS_TOY_NODE_H

#include "engine/kind_node.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

// A win/loss kind over an explicit game tree, so the engine can be tested
// without any game: position p has the moves toyTree()[p]; no moves is a loss.
class ToyNode : public KindNode<ToyNode> {
public:
    int position = 0;
    signed char result = -2;
    static int kindNumber;
    // Called with the position of every node whose children are generated.
    static std::function<void(int)> onExpand;

    static std::map<int, std::vector<int>>& toyTree();
    // Registers the kind once and returns its number.
    static int registerOnce();

    int initialPart() override { return 1; }
    unsigned possibleGames() override { return 1; }
    void createBases() override {}
    bool tryImmediateResult() override;
    bool computeChildren(std::vector<BaseNode>& children) override;
    void computeResultFromChildren(const std::vector<BaseNode>& children) override;
    bool updateWithChild(const BaseNode& child) override;
    bool resultIsComplete() override { return true; }
    void computeMoveOrdering() override;
    Interface getInterface() override { return Interface(); }
    void initStartPosition() override { position = 0; }
    std::string resultString() override;
    std::vector<std::string> positionInfo(const std::string&) override { return {}; }
    std::vector<std::string> displayStrings() override { return {"", positionString()}; }
    std::string displayColor() override { return "transparent"; }
    std::string shortName() override { return "TY"; }
    std::string positionString() override { return std::to_string(position); }
    std::string resultLetter() override { return result == 0 ? "L" : "W"; }
};

// Builds a node of the toy kind at a position.
BaseNode toyNode(int position);
const ToyNode& toy(const BaseNode& node);

// A random tree of the given size with node 0 as root; nodes are numbered in breadth order.
void makeRandomToyTree(unsigned seed, int nodeCount, int maxChildren);
// The outcome of a toy position by plain recursion.
signed char toyOutcome(int position);

#endif
