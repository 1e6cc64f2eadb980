#ifndef VINX_KINDS_RCT_MISERE_NODE_H
#define VINX_KINDS_RCT_MISERE_NODE_H

#include "engine/kind_node.h"
#include "kinds/child_walk.h"
#include "kinds/children_cache.h"
#include "kinds/misere_complex.h"

#include <atomic>

#include <string>

class BaseGame;

// Decides the misère outcome of a splittable impartial game by playing on a misère
// complex: the components whose reduced canonical trees "Pos/Rct" holds are replaced by
// their trees, and the sum is played move by move in the rest of the position, in the
// trees and in the nim-heap of size 1. Only losing complexes are stored. In part 2 the
// root searches the misère Grundy value: the least g such that the start position
// plus *g is a misère loss.
class RctMisereNode : public KindNode<RctMisereNode> {
public:
    enum Mode { OutcomeMode = 0, GrundyValueMode = 2 };
    static constexpr int maxGrundyValue = 200;

    MisereComplex position;
    signed char result;

    static bool computeOutcome;
    static int misereBase;
    // The value g that the root of a Grundy value search is trying.
    static unsigned char misereGrundyCandidate;
    // Counts the computations started, so that what a thread kept from one is not used in the next.
    static std::atomic<unsigned> computation;
    // Components of up to this size get their trees built when met; 0 when the trees
    // were loaded, and are used as they are.
    static int treeBuildSize;

    RctMisereNode();

    int initialPart() override { return computeOutcome ? OutcomeMode : GrundyValueMode; }
    unsigned possibleGames() override { return familyBit(ImpartialFamily); }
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
    bool childValue(const std::string& child, const std::string& normalized, std::string& value, int& rank) override;
    std::vector<std::string> displayStrings() override;
    std::string displayColor() override { return part == GrundyValueMode ? "yellow" : "transparent"; }
    std::string shortName() override { return part == GrundyValueMode ? "GrdVal" : "MCx"; }
    std::string positionString() override;
    std::string resultLetter() override { return result == 0 ? "L" : "G"; }
    void promoteCheckBases() override;
    std::string extraColumnTitle() override { return "Rct part"; }

private:
    // Replaces the components of the line that "Pos/Rct" knows, or whose trees it builds
    // (buildTrees), by their trees and takes the nim-heaps of size 1 out of the trees.
    // game holds the complex's line before and after.
    static void normalize(MisereComplex& complex, BaseGame& game, bool buildTrees);
    // The tree of a component, known or built; false when it is neither.
    static bool componentTree(const Line& component, const BaseGame& componentGame, bool buildTrees, Rct& tree);
    // The result known without children, for a normalised complex of that text.
    static signed char immediateResultOf(const MisereComplex& complex, bool terminal, const std::string& text,
                                         bool check);
    // Normalises the complex that game holds the line of and decides it if it can.
    static signed char evaluate(MisereComplex& complex, BaseGame& game, std::string& text, bool check,
                                bool buildTrees);
    // Decides, at the start of a run, whether the kind builds its trees.
    static void startTreeBuilding();
    static std::string sizeUnit();
    // Adds an undecided child; true when the child is a Loss, which decides this node.
    bool keepChild(std::vector<BaseNode>& children, MisereComplex&& complex, signed char outcome, std::string&& text,
                   const std::vector<int>& lineOrdering);
    // The children by moves in the line; true when one is a Loss, which decides this node.
    bool addLineChildren(std::vector<BaseNode>& children, const std::string& lineText);
    // Sets complex to the normalised complex of a line child held by child, and text to
    // its text, and judges it.
    ChildVerdict judgeLineChild(BaseGame& child, MisereComplex& complex, std::string& text) const;
    // Adds the judged complex as a child, with its ordering from child.
    void keepLineChild(std::vector<BaseNode>& children, const BaseGame& child, MisereComplex&& complex,
                       std::string&& text);
    // A losing child makes this node a Win: its other children are of no use.
    void decideByLosingChild(std::vector<BaseNode>& children);
    void addTreeChildren(std::vector<BaseNode>& children, bool& decided, const std::string& lineText, bool terminal,
                         const std::vector<int>& lineOrdering);
};

#endif
