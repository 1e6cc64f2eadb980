#include "engine/traversal_loop.h"

#include "engine/computation_control.h"
#include "engine/computation_settings.h"
#include "engine/node_store.h"
#include "foundation/error_slot.h"

#include <string>
#include <vector>

namespace {

enum class Turn { Next, Exit };

NodeStore& store() { return NodeStore::instance(); }
ComputationControl& control() { return ComputationControl::instance(); }

void startLoop()
{
    NodeStore& nodes = store();
    // The root gets its data from this run's traversal, not from the last one's.
    nodes.startRun(BaseTraversal(isCheck ? alphaBetaNumber : chosenTraversal));
    const int rootId = nodes.addNode(rootNode());
    nodes.setRootId(rootId);
    nodes.compBranchAdd(rootId);
    nodes.traversal.start();
}

// Stores fresh children under their parent, unless it was expanded before.
// Returns false when the node has more children than the store can count.
bool storeChildren(int parentId, NodeData& parentData, std::vector<BaseNode>& children)
{
    if (parentData.childrenCount != 0)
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
    parentData.childrenCount = static_cast<std::int16_t>(children.size());
    parentData.unknownChildren = parentData.childrenCount;
    store().setNodeData(parentId, parentData);
    return true;
}

// Moves the branch by the default rule, or by the zapping the user asked for.
void defaultStep(int poll)
{
    NodeStore& nodes = store();
    int next = 0;
    if (poll == ComputationControl::Continue) {
        next = nodes.nextUnknownChild();
    } else {
        while (poll == ComputationControl::LeaveLevel) {
            nodes.compBranchDel();
            nodes.resetNode(nodes.getLastLeftChild());
            poll = control().pollControl();
        }
        next = poll == ComputationControl::NextChild ? nodes.nextUnknownChild() : nodes.previousUnknownChild();
    }
    nodes.compBranchAdd(next);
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
            nodes.createCompBranchTo(requested);
            return Turn::Next;
        }
    }
    defaultStep(poll);
    return Turn::Next;
}

// Carries a decided node's result up the branch; returns Exit when the root is done.
Turn propagate(int id, BaseNode& node, NodeData& data)
{
    NodeStore& nodes = store();
    for (;;) {
        data.known = true;
        nodes.setNodeData(id, data);
        if (!node.resultIsComplete()) {
            nodes.updNode(id, node);
            data.known = false;
            data.currentChild = -1;
            data.childrenCount = 0;
            data.unknownChildren = 0;
            data.traversalData.resetNodeData();
            nodes.setNodeData(id, data);
            return Turn::Next;
        }
        if (nodes.pnActive)
            nodes.traversal.nodeCompleted(id);
        nodes.compBranchDel();
        if (nodes.isBranchEmpty()) {
            rootNode() = node;
            return Turn::Exit;
        }

        const int parentId = nodes.compBranchLast();
        BaseNode parent = nodes.getBaseNodeLocked(parentId);
        NodeData parentData = nodes.getNodeDataLocked(parentId);
        --parentData.unknownChildren;
        nodes.setNodeData(parentId, parentData);

        if (!parent.updateWithChild(node)) {
            if (parentData.unknownChildren > 0) {
                nodes.updNode(parentId, std::move(parent));
                return chooseNextNode();
            }
            parent.computeResultFromChildren(nodes.getChildrenBaseNode(parentId));
        }
        nodes.updNode(parentId, parent);
        nodes.resetNode(parentId);
        parentData = nodes.getNodeDataLocked(parentId);
        id = parentId;
        node = std::move(parent);
        data = std::move(parentData);
    }
}

Turn runTurn()
{
    NodeStore& nodes = store();
    if (control().waitIfPausedAndCheckStop())
        return Turn::Exit;
    nodes.countIteration();
    const int id = nodes.compBranchLast();
    BaseNode node = nodes.getBaseNodeLocked(id);
    NodeData data = nodes.getNodeDataLocked(id);

    // The children's vector is the thread's: it keeps its capacity from one node to the next.
    thread_local std::vector<BaseNode> children;
    children.clear();
    bool decided = node.tryImmediateResult();
    if (!decided)
        decided = node.computeChildren(children);
    nodes.updNode(id, node);

    if (!decided && children.empty()) {
        node.computeResultFromChildren(children);
        nodes.updNode(id, node);
        decided = true;
    }
    if (decided)
        return propagate(id, node, data);

    if (!storeChildren(id, data, children))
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
