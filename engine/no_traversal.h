/*
 * Fills the traversal interface with mostly empty hooks: no per-node numbers are kept and no node
 * texts are shown.
 */
#ifndef VINX_ENGINE_NO_TRAVERSAL_H
#define VINX_ENGINE_NO_TRAVERSAL_H

#include "engine/base_traversal.h"

// Depth-first search in the order the kind gave the children ("Alpha-beta").
class NoTraversal : public BaseTraversal {
public:
    BaseTraversal* clone() const override { return new NoTraversal(*this); }
    void initNodeData() override {}
    void resetNodeData() override {}
    void initFromNode(const BaseNode&) override {}
    bool isTreeNode() const override { return false; }
    std::string shortText() const override { return {}; }
    std::string longText() const override { return {}; }
    void nodeCompleted(int) override {}
    void start() override;
    // Adds nothing to the branch; DepthFirstPN gives the same answer when it finds no child to go
    // to.
    bool chooseNext() override { return false; }
    Interface getInterface() const override;
};

#endif
