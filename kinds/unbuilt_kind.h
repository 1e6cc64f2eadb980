/*
 * Fills the place of a computation kind with answers that ask for no work: no bases, no children
 * and an immediate result that counts as found. Only the name given to the constructor differs
 * between instances, and getInterface shows it above a single label.
 */
#ifndef VINX_KINDS_UNBUILT_KIND_H
#define VINX_KINDS_UNBUILT_KIND_H

#include "engine/kind_node.h"

#include <string>

// Holds the registry number and tab name of a computation kind that is not
// available yet; it is offered for no game.
class UnbuiltKind : public KindNode<UnbuiltKind> {
public:
    explicit UnbuiltKind(std::string name) : name(std::move(name)) {}

    int initialPart() override { return 0; }
    // An empty mask contains no game family, which is what keeps the kind from being offered.
    unsigned possibleGames() override { return 0; }
    void createBases() override {}
    // Returning true reports the position as settled, so no children are needed for it.
    bool tryImmediateResult() override { return true; }
    bool computeChildren(std::vector<BaseNode>&) override { return true; }
    void computeResultFromChildren(const std::vector<BaseNode>&) override {}
    bool updateWithChild(const BaseNode&) override { return true; }
    bool resultIsComplete() override { return true; }
    void computeMoveOrdering() override {}
    Interface getInterface() override
    {
        Interface interface;
        interface.name = name;
        interface.addLabel("Not available in this version.", 0, 0);
        return interface;
    }
    void initStartPosition() override {}
    std::string resultString() override { return {}; }
    std::vector<std::string> positionInfo(const std::string&) override { return {}; }
    // Two empty texts, the same number that WinLossNode returns for its size and position.
    std::vector<std::string> displayStrings() override { return {"", ""}; }
    std::string displayColor() override { return "transparent"; }
    std::string shortName() override { return {}; }
    std::string positionString() override { return {}; }
    std::string resultLetter() override { return {}; }

private:
    std::string name;
};

#endif
