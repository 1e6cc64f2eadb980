#ifndef VINX_KINDS_GRUNDY_NODE_H
#define VINX_KINDS_GRUNDY_NODE_H

#include "engine/kind_node.h"

#include <atomic>
#include <cstddef>
#include <string>
#include <vector>

class BaseGame;

// Computes the nimber of an impartial game that falls apart into independent
// components directly: the nimber of a component is the mex of the values of its
// options, the value of a position the nim-sum of its components' nimbers. Every
// component decided is stored in the Nimber database, under the same keys as the
// Nimber kind, so that the files of the two kinds are interchangeable.
//
// The mex is found value by value: for 0, 1, 2, ... an option of that value is looked
// for, one value per step of the node, and the first value without one is the nimber.
// Of an option, every component but the largest is solved exactly, and the largest is
// only asked whether its nimber gives the value sought; one option of the value asked
// refutes it. A Cram component that fits a bit board is solved at once by the bit-board
// search, inside the node's first step.
class GrundyNode : public KindNode<GrundyNode> {
public:
    // Mex: the nimber of a component. Sum: the nim-sum of a position's components.
    // Option: whether an option has the value sought. Is: whether a component's nimber is
    // the value asked.
    enum Mode { Mex = 0, Sum = 1, Option = 2, Is = 3 };

    // Off, every component goes through the game interface, as in a check computation.
    static bool useBitBoards;
    // The size of the bit-board search's table in MB; 0 takes it from the machine's memory.
    static int tableMegabytes;
    // The bit-board search stores in the Nimber database the components of at most this many
    // cells; 0 stores every component.
    static int storedCells;
    // Counts the computations started, so that a search's table serves one computation only.
    static std::atomic<unsigned> computation;
    // A job of a shared run asks whether the value of its position, an option of the
    // master's start, is this value; -1 asks the nimber.
    static int askedValue;
    // The key of the bit-board search's tables among the files of a batch run.
    static constexpr const char* tableKey = "GrundyTable";

    std::string position;
    // Mex: the nimber once known. Sum and Option: the nim-sum of the components known.
    unsigned char nimber = 0;
    // Mex: the value sought in this step. Option and Is: the value asked.
    int sought = 0;
    // Mex grown from an Is node: the value asked, which no option has; -1 otherwise.
    int asked = -1;
    // The result of the node's mode is known: the nimber, or the answer.
    bool known = false;
    bool answer = false;
    // The root of a job that asks askedValue: a Cram option on bit boards is then asked as
    // the bit-board search asks an option, not solved exactly.
    bool askedOfJob = false;

    GrundyNode() = default;

    // The table size the settings ask for, in bytes.
    static std::size_t tableBytes();

    int initialPart() override { return Mex; }
    unsigned possibleGames() override { return familyBit(ImpartialFamily); }
    void createBases() override {}
    bool tryImmediateResult() override;
    bool computeChildren(std::vector<BaseNode>& children) override;
    void computeResultFromChildren(const std::vector<BaseNode>& children) override;
    bool updateWithChild(const BaseNode& child) override;
    bool resultIsComplete() override;
    void computeMoveOrdering() override;
    Interface getInterface() override;
    void initStartPosition() override;
    std::string resultString() override;
    std::vector<std::string> positionInfo(const std::string& positionText) override;
    std::vector<std::string> displayStrings() override;
    std::string displayColor() override { return part == Mex ? "yellow" : "transparent"; }
    std::string shortName() override;
    std::string positionString() override;
    std::string resultLetter() override { return known && (part == Mex ? nimber == 0 : !answer) ? "L" : "G"; }
    void promoteCheckBases() override;
    std::string extraColumnTitle() override { return "Nimber"; }

private:
    static constexpr int defaultStoredCells = 12;
    static constexpr std::size_t maxDefaultTableBytes = std::size_t {1} << 30;

    // A Mex step found an option of the value sought.
    bool foundSought = false;

    // A Mex or Is node: the nimber of its component from the game, the databases or the
    // bit-board search, or -1.
    int nimberKnownAtOnce(BaseGame& game);
    // Folds the known components of a Sum or Option node into its nim-sum; the unknown
    // ones are left in unknown, the largest last.
    void foldComponents(BaseGame& game, bool check, std::vector<std::string>& unknown);
    // An Option node answers when every component is known; true then.
    bool answerOption(BaseGame& game, bool check);
    void decideNimber(unsigned value);
    void noteOptionOfSoughtValue();
    void addOption(std::vector<BaseNode>& children, BaseGame& optionGame, const std::string& text);
    GrundyNode& addChild(std::vector<BaseNode>& children, int mode, std::string text, int value) const;
};

#endif
