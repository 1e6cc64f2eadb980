#ifndef VINX_KINDS_NIMBER_NODE_H
#define VINX_KINDS_NIMBER_NODE_H

#include "engine/kind_node.h"
#include "kinds/child_walk.h"

#include <atomic>
#include <functional>
#include <string>
#include <vector>

class BaseGame;

// Computes the outcome or the nimber of an impartial game that falls apart into
// independent components. A node is a couple (nim-heap, position); its result is
// the normal-play outcome of their sum. Components are computed one at a time and
// stored with their nimbers, then folded into the heap by the nim-sum. A nimber
// search of a position of several components computes all of them first: its heap
// is the candidate nimber, which folding would change.
class NimberNode : public KindNode<NimberNode> {
public:
    enum Mode { Decide = 0, Components = 1, SearchNimber = 2, NimberComponents = 3 };
    static constexpr int maxNimber = 250;

    std::string position;
    unsigned char nimber = 0;
    signed char result;

    static bool computeOutcome;
    static int startNimberPart;
    static int nimberBase;
    // Counts the computations started, so that what a thread kept from one is not used in the next.
    static std::atomic<unsigned> computation;

    NimberNode();
    // The tab's values as a process starts with them; the base numbers stay.

    int initialPart() override { return computeOutcome ? Decide : SearchNimber; }
    unsigned possibleGames() override { return familyBit(ImpartialFamily); }
    bool keysArePositions() override { return true; }
    void createBases() override;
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
    std::string displayColor() override
    {
        return part == SearchNimber || part == NimberComponents ? "yellow" : "transparent";
    }
    std::string shortName() override;
    std::string positionString() override;
    std::string resultLetter() override { return result == 0 ? "L" : "G"; }
    int pnHeuristic() override;
    void promoteCheckBases() override;
    std::string startPositionText() override;
    std::string extraColumnTitle() override { return "Nimber"; }

    // The exclusive or of the values from first to last; a running value above
    // maxNimber is a fatal error.
    static unsigned char nimber_xor(const std::vector<unsigned char>& values);

private:
    // Replaces the stored components of a position that is not terminal by their nimbers,
    // folded into the heap; game is set to the remaining position. False when the
    // position was left as it was.
    bool foldKnownComponents(BaseGame& game, bool check);
    // The result known without children, for a game of the folded position.
    signed char immediateResult(const BaseGame& game, bool terminal, bool check);
    // Folds, then decides if it can: steps shared by the node and its ordering.
    signed char evaluateCouple(BaseGame& game, bool check);
    // The ordering record of the position of game, whose text is given.
    void fillOrdering(const BaseGame& game, const std::string& text, MoveOrdering& ordering) const;
    // The game children of a position whose children are worth keeping, through the
    // thread's cache; true when one of them is a Loss.
    bool computeKeptGameChildren(std::vector<BaseNode>& children, BaseGame& game, BaseGame& childGame);
    // Sets candidate to the game child (nimber part, text) held by childGame and evaluates it.
    ChildVerdict judgeGameChild(NimberNode& candidate, const std::string& text, BaseGame& childGame) const;
    // Adds the judged candidate as a child, with its ordering from childGame.
    void keepGameChild(std::vector<BaseNode>& children, const NimberNode& candidate, const BaseGame& childGame) const;
    // The game children by the kinds' child loop, skipping those isNew (when given) refuses;
    // true when a losing child decided this node.
    bool walkGameChildren(std::vector<BaseNode>& children, BaseGame& game, BaseGame& childGame,
                          const std::function<bool(const std::string&)>& isNew);
    // A losing child makes this node a Win: its other children are of no use.
    void decideByLosingChild(std::vector<BaseNode>& children);
    NimberNode& addChild(std::vector<BaseNode>& children, int mode, unsigned char heap, const std::string& text) const;
};

#endif
