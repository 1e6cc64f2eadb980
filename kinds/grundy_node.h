#ifndef VINX_KINDS_GRUNDY_NODE_H
#define VINX_KINDS_GRUNDY_NODE_H

#include "engine/base_node.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

class BaseGame;

// Computes the nimber of an impartial game that falls apart into independent
// components directly: the nimber of a component is the mex of the values of its
// options, the value of a position the nim-sum of its components' nimbers. Every
// component decided is stored in the Nimber database, under the same keys as the
// Nimber kind, so that the files of the two kinds are interchangeable.
//
// A node is either a component whose nimber is sought (Mex) or a position of several
// components whose nim-sum is sought (Sum). A Cram component that fits a bit board is
// solved at once by the bit-board search, inside the node's first step.
class GrundyNode : public BaseNode {
public:
    enum Mode { Mex = 0, Sum = 1 };

    // Mex: the position. Sum: the components not known yet, joined into one position.
    std::string position;
    // Mex: the nimber once decided. Sum: the nim-sum of the components folded so far.
    unsigned char nimber = 0;
    bool decided = false;

    // Off, every component goes through the game interface, as in a check computation.
    static bool useBitBoards;
    // Counts the computations started, so that a search's table serves one computation only.
    static std::atomic<unsigned> computation;

    GrundyNode() = default;

    BaseNode* clone() const override { return new GrundyNode(*this); }
    int initialPart() override { return Mex; }
    unsigned possibleGames() override { return 1u << 0; }
    void createBases() override {}
    bool tryImmediateResult() override;
    bool computeChildren(std::vector<BaseNode>& children) override;
    void computeResultFromChildren(const std::vector<BaseNode>& children) override;
    bool updateWithChild(const BaseNode& child) override;
    bool resultIsComplete() override { return true; }
    void computeMoveOrdering() override;
    Interface getInterface() override;
    void initStartPosition() override;
    std::string resultString() override;
    std::vector<std::string> positionInfo(const std::string& positionText) override;
    std::vector<std::string> displayStrings() override;
    std::string displayColor() override { return part == Mex ? "yellow" : "transparent"; }
    std::string shortName() override { return part == Mex ? "Mex" : "Sum"; }
    std::string positionString() override;
    std::string resultLetter() override { return decided && nimber == 0 ? "L" : "G"; }
    void promoteCheckBases() override;
    std::string extraColumnTitle() override { return "Nimber"; }

private:
    // The values of the options met so far, one bit each.
    std::array<std::uint64_t, 4> seenValues {};

    // A Mex node: decides it from the game, the databases or the bit-board search.
    bool decideComponent(BaseGame& game);
    // A Sum node: folds the known components; decided when every one is known.
    bool foldComponents(BaseGame& game, bool check);
    // Adds the option held by optionGame, normalised, as a child unless its value is
    // known at once, in which case the value is only noted.
    void addOption(std::vector<BaseNode>& children, BaseGame& optionGame, const std::string& text);
    void noteValue(unsigned value);
    // The mex of the values noted; a value past the largest nimber is a fatal error.
    unsigned char mexOfSeenValues() const;
    static std::string paddedNimber(int value);
};

#endif
