#ifndef VINX_ENGINE_CLASSIC_PN_H
#define VINX_ENGINE_CLASSIC_PN_H

#include "engine/base_traversal.h"

#include <cstdint>

struct Node;

// Best-first proof-number search ("PN-Search"). As per-node data it holds the
// proof and disproof numbers; as the traversal it re-descends from the root
// after every expansion along the children with the smallest disproof number.
class ClassicPN : public BaseTraversal {
public:
    static constexpr int infinity = -1;

    // What the search has done with a node, in this order: created; measured once (its
    // children were dropped again); kept (its children stay stored); interior (the descent
    // passes through it to its best child).
    static constexpr std::int16_t Created = 0;
    static constexpr std::int16_t Measured = 1;
    static constexpr std::int16_t Kept = 2;
    static constexpr std::int16_t Interior = 3;

    int pn = 1;
    int dn = 1;
    int size = 1;
    std::int16_t height = 0;
    std::int16_t state = 0;

    // A node chosen by the user, whose subtree confines the descents while it is stored.
    static int requestedPNNode;
    static bool useHeuristic;
    static void resetSettings();

    BaseTraversal* clone() const override { return new ClassicPN(*this); }
    void initNodeData() override;
    void resetNodeData() override;
    void initFromNode(const BaseNode& node) override;
    bool isTreeNode() const override { return true; }
    std::string shortText() const override;
    std::string longText() const override;
    void nodeCompleted(int nodeId) override;
    void start() override;
    bool chooseNext() override;
    Interface getInterface() const override;

    // Recomputes the numbers of a node from its children, then of its ancestors.
    static void updatePropagatePN(int id);
    static int choosePNNextId(int id);

private:
    static ClassicPN* record(Node& node);
    static void moveBranchToRequest(int requested);
    static int stateOf(int id);
};

#endif
