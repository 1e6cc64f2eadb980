#include "engine/traversal_loop.h"

#include "engine/computation_control.h"
#include "engine/computation_settings.h"
#include "engine/node_store.h"
#include "foundation/error_slot.h"

#include <cassert>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

enum class Turn { Next, Exit };

// A build with VINX_CHECK_INVARIANTS checks the whole store every thousand turns, and stops
// the program at the first turn that broke it (the store says what is wrong).
#ifdef VINX_CHECK_INVARIANTS
constexpr bool checkStoreOften = true;
#else
constexpr bool checkStoreOften = false;
#endif
constexpr int turnsBetweenChecks = 1000;

NodeStore& store() { return NodeStore::instance(); }
ComputationControl& control() { return ComputationControl::instance(); }

void startLoop()
{
    NodeStore& nodes = store();
    assert(nodes.branch.isEmpty() && nodes.storedNodes() == 0);
    // The root gets its data from this run's traversal, not from the last one's.
    nodes.startRun(BaseTraversal(isCheck ? alphaBetaNumber : chosenTraversal));
    const int rootId = nodes.addNode(rootNode());
    nodes.setRootId(rootId);
    nodes.branch.add(rootId);
    nodes.traversal.start();
}

// Stores fresh children under their parent, unless it was expanded before.
// Returns false when the node has more children than the store can count.
bool storeChildren(int parentId, std::vector<BaseNode>& children)
{
    if (store().childrenCountOf(parentId) != 0)
        return true;
    if (children.size() > static_cast<std::size_t>(NodeData::maxChildren)) {
        reportError("Too many children (" + std::to_string(children.size()) + ") for one node of the search tree: at most "
                        + std::to_string(NodeData::maxChildren) + " are possible.",
                    true);
        return false;
    }
    thread_local std::vector<int> ids;
    ids.clear();
    for (BaseNode& child : children)
        ids.push_back(store().addNode(std::move(child)));
    store().createLinks(parentId, ids);
    store().setChildrenCounts(parentId, static_cast<int>(children.size()));
    assert(store().childrenCountOf(parentId) == static_cast<int>(children.size()));
    return true;
}

// Moves the branch by the default rule, or by the zapping the user asked for.
void defaultStep(int poll)
{
    NodeStore& nodes = store();
    int next = 0;
    if (poll == ComputationControl::Continue) {
        next = nodes.branch.nextUnknownChild();
    } else {
        while (poll == ComputationControl::LeaveLevel) {
            nodes.branch.removeLast();
            nodes.resetNode(nodes.branch.lastLeftChild());
            poll = control().pollControl();
        }
        next = poll == ComputationControl::NextChild ? nodes.branch.nextUnknownChild() : nodes.branch.previousUnknownChild();
    }
    // The branch goes down to an unknown child of its last node, never up nor aside.
    assert(!nodes.branch.isEmpty());
    assert(nodes.getNodeDataLocked(next).known == false);
    nodes.branch.add(next);
}

Turn chooseNextNode()
{
    const int poll = control().pollControl();
    if (poll == ComputationControl::Stop)
        return Turn::Exit;
    NodeStore& nodes = store();
    if (nodes.pnActive) {
        if (nodes.traversal.chooseNext())
            return Turn::Next;
    } else {
        const int requested = control().takeRequestedNode();
        if (requested != -1) {
            nodes.branch.createTo(requested);
            return Turn::Next;
        }
    }
    defaultStep(poll);
    return Turn::Next;
}

// The working copies of the node of the turn and of its parent: the thread's, so that
// copying a node in and out of the store reuses their room.
BaseNode& workingNode()
{
    thread_local BaseNode node;
    return node;
}

BaseNode& workingParent()
{
    thread_local BaseNode node;
    return node;
}

// Decides a node from its children, which it takes from the store: they are deleted next.
void computeFromChildren(int id, BaseNode& node)
{
    thread_local std::vector<BaseNode> children;
    store().takeChildren(id, children);
    node.computeResultFromChildren(children);
    for (BaseNode& child : children)
        BaseNode::recycle(child);
    children.clear();
}

// Carries a decided node's result up the branch; returns Exit when the root is done.
Turn propagate(int id)
{
    NodeStore& nodes = store();
    for (;;) {
        BaseNode& node = workingNode();
        nodes.markKnown(id);
        if (!node.resultIsComplete()) {
            nodes.storeBaseNode(id, node);
            nodes.restartNode(id);
            return Turn::Next;
        }
        if (nodes.pnActive)
            nodes.traversal.nodeCompleted(id);
        nodes.branch.removeLast();
        if (nodes.branch.isEmpty()) {
            rootNode() = node;
            return Turn::Exit;
        }

        const int parentId = nodes.branch.last();
        BaseNode& parent = workingParent();
        nodes.copyBaseNode(parentId, parent);
        const int unknownChildren = nodes.countKnownChild(parentId);
        // The child just decided was one of the parent's unknown children.
        assert(unknownChildren >= 0 && unknownChildren < nodes.childrenCountOf(parentId));

        if (!parent.updateWithChild(node)) {
            if (unknownChildren > 0) {
                nodes.storeBaseNode(parentId, parent);
                return chooseNextNode();
            }
            computeFromChildren(parentId, parent);
        }
        nodes.storeBaseNode(parentId, parent);
        nodes.resetNode(parentId);
        id = parentId;
        std::swap(node, parent);
    }
}

Turn runTurn()
{
    NodeStore& nodes = store();
    if (control().waitIfPausedAndCheckStop())
        return Turn::Exit;
    nodes.countIteration();
    if constexpr (checkStoreOften) {
        if (nodes.iterations % turnsBetweenChecks == 0 && !nodes.checkInvariants())
            std::abort();
    }
    assert(!nodes.branch.isEmpty());
    const int id = nodes.branch.last();
    BaseNode& node = workingNode();
    nodes.copyBaseNode(id, node);

    // The children's vector is the thread's: it keeps its capacity from one node to the next.
    thread_local std::vector<BaseNode> children;
    for (BaseNode& child : children)
        BaseNode::recycle(child);
    children.clear();
    bool decided = node.tryImmediateResult();
    if (!decided)
        decided = node.computeChildren(children);
    nodes.storeBaseNode(id, node);

    if (!decided && children.empty()) {
        node.computeResultFromChildren(children);
        nodes.storeBaseNode(id, node);
        decided = true;
    }
    if (decided)
        return propagate(id);

    if (!storeChildren(id, children))
        return Turn::Exit;
    return chooseNextNode();
}

}

void runTraversalLoop()
{
    startLoop();
    while (runTurn() == Turn::Next) {
    }
}
