#ifndef VINX_KINDS_FULL_TREE_NODE_H
#define VINX_KINDS_FULL_TREE_NODE_H

#include "engine/kind_node.h"
#include "games/line.h"
#include "kinds/full_tree_info.h"
#include "kinds/rct.h"

// Explores the complete game tree of a position and records, for every position met,
// its canonical tree (part 1) or its reduced canonical tree (part 0), and on request
// its full tree information. No child is ever pruned: a node needs all its children.
class FullTreeNode : public KindNode<FullTreeNode> {
public:
    enum Mode { RctMode = 0, CtMode = 1 };

    Line position;
    Rct tree;
    FullTreeInfo info;

    static bool computeRct;
    static bool withFullTreeInfo;
    static int infoBase;

    int initialPart() override { return computeRct ? RctMode : CtMode; }
    unsigned possibleGames() override { return familyBit(ImpartialFamily); }
    void createBases() override;
    bool tryImmediateResult() override;
    bool computeChildren(std::vector<BaseNode>& children) override;
    void computeResultFromChildren(const std::vector<BaseNode>& children) override;
    bool updateWithChild(const BaseNode&) override { return false; }
    bool resultIsComplete() override { return true; }
    void computeMoveOrdering() override {}
    Interface getInterface() override;
    void initStartPosition() override;
    std::string resultString() override;
    std::vector<std::string> positionInfo(const std::string& positionText) override;
    bool childValue(const std::string& child, const std::string& normalized, std::string& value, int& rank) override;
    std::vector<std::string> displayStrings() override;
    std::string displayColor() override { return "lightgray"; }
    std::string shortName() override { return part == RctMode ? "Rct" : "Ct"; }
    std::string positionString() override;
    std::string resultLetter() override;
    bool isLockedComputation() override { return true; }
    // The tree databases that key by position (Pos/Rct, Pos/CT, Pos/FTI) say so through it.
    bool keysArePositions() override { return true; }

    // The tree of the last computed root in the usual notation, options in braces and
    // nim-heaps as *n, or an empty text when it takes more than maxLength characters.
    static std::string rootTreeNotation(std::size_t maxLength);

private:
    void storeInfo(const std::string& key) const;
};

#endif
