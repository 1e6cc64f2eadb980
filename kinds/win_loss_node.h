#ifndef VINX_KINDS_WIN_LOSS_NODE_H
#define VINX_KINDS_WIN_LOSS_NODE_H

#include "engine/kind_node.h"
#include "games/line.h"

class BaseGame;

// Decides whether a position is won or lost for the player to move, in normal or
// misère play, searching the game tree directly. Only losing positions are stored.
class WinLossNode : public KindNode<WinLossNode> {
public:
    Line position;
    signed char result;

    static bool isMisere;
    static int normalBase;
    static int misereBase;

    WinLossNode();
    // The tab's values as a process starts with them; the base numbers stay.

    int initialPart() override { return 1; }
    unsigned possibleGames() override { return familyBit(ImpartialFamily); }
    bool keysArePositions() override { return true; }
    void createBases() override;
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
    std::string displayColor() override { return "transparent"; }
    std::string shortName() override { return "WL"; }
    std::string positionString() override;
    std::string resultLetter() override;
    void promoteCheckBases() override;

private:
    static int variantBase() { return isMisere ? misereBase : normalBase; }
    // The immediate result of a position whose game is already built.
    static signed char immediateResultOf(const BaseGame& game, const std::string& text, bool check);
};

#endif
