/*
 * Keeps the path of stored node ids from the root to the node being computed, with the deepest
 * node at the back of the vector, together with the child left last. add() and removeLast() move
 * the path by one level and keep the control block's depth in step. The unknown-child scans start
 * from the child that removeLast() recorded, and createTo() combines these steps to jump to
 * another stored node.
 */
#include "engine/computing_branch.h"

#include "engine/computation_control.h"
#include "engine/node_store.h"
#include "foundation/diagnostic.h"

#include <algorithm>

namespace {

NodeStore& store() { return NodeStore::instance(); }

}

const std::vector<int>& ComputingBranch::idsUnlocked() const { return levels; }

// Leaves the control block's depth as it is, unlike removeLast().
void ComputingBranch::clearUnlocked()
{
    levels.clear();
    leftChild = -1;
}

void ComputingBranch::add(int id)
{
    ComputationControl::instance().incrementDepth();
    QMutexLocker lock(&store().storeMutex);
    if (!levels.empty()) {
        // The parent remembers which child the branch went down to. The index fits 16 bits because
        // a node has at most NodeData::maxChildren children.
        const int index = store().childrenIndexUnlocked(levels.back(), id);
        if (Node* last = store().findNodeUnlocked(levels.back()))
            last->nodeData.currentChild = static_cast<std::int16_t>(index);
    }
    levels.push_back(id);
    // No child of the new last node has been left yet, so a scan there begins at an end of its
    // list.
    leftChild = -1;
}

void ComputingBranch::removeLast()
{
    ComputationControl::instance().decrementDepth();
    QMutexLocker lock(&store().storeMutex);
    if (!levels.empty()) {
        leftChild = levels.back();
        levels.pop_back();
    }
}

int ComputingBranch::last()
{
    QMutexLocker lock(&store().storeMutex);
    if (levels.empty()) {
        Diagnostic() << "Trying to get the last id of an empty computing branch in NodeStore::compBranchLast";
        return 0;
    }
    return levels.back();
}

int ComputingBranch::length()
{
    QMutexLocker lock(&store().storeMutex);
    return static_cast<int>(levels.size());
}

bool ComputingBranch::isEmpty()
{
    QMutexLocker lock(&store().storeMutex);
    return levels.empty();
}

// Returns a copy, which stays usable once the mutex is released; the reference from idsUnlocked()
// may be read only while it is held.
std::vector<int> ComputingBranch::ids()
{
    QMutexLocker lock(&store().storeMutex);
    return levels;
}

int ComputingBranch::idAt(int level)
{
    QMutexLocker lock(&store().storeMutex);
    if (level < 0 || level >= static_cast<int>(levels.size()))
        return 0;
    return levels[level];
}

int ComputingBranch::lastLeftChild()
{
    QMutexLocker lock(&store().storeMutex);
    return leftChild;
}

// Scans the children of the last branch node for one not known yet, starting next
// to the child that was just left and wrapping around once.
int ComputingBranch::unknownChildScanUnlocked(bool forward)
{
    const char* direction = forward ? "nextUnknownChild" : "previousUnknownChild";
    if (levels.empty()) {
        Diagnostic() << "error in NodeStore::" << direction << "() : computing branch is empty";
        return 0;
    }
    const Node* parent = store().findNodeUnlocked(levels.back());
    const std::vector<int> empty;
    const std::vector<int>& children = parent ? parent->childrenIdList : empty;
    const int count = static_cast<int>(children.size());

    // With four children and index 1 left last, forward looks at 2, 3, 0, 1 and backward at 0, 3,
    // 2, 1. When the child left was at the far end, the default start is already the wrapped one.
    int start = forward ? 0 : count - 1;
    const auto left = std::find(children.begin(), children.end(), leftChild);
    if (left != children.end()) {
        const int index = static_cast<int>(left - children.begin());
        if (forward && index != count - 1)
            start = index + 1;
        if (!forward && index != 0)
            start = index - 1;
    }

    int looked = 0;
    for (int step = 0; step < count; ++step) {
        // Adding count keeps the backward dividend positive, since the remainder of a negative int
        // would be negative.
        const int index = forward ? (start + step) % count : (start - step + count) % count;
        looked = children[index];
        const Node* child = store().findNodeUnlocked(looked);
        if (child && !child->nodeData.known)
            return looked;
    }
    Diagnostic() << "error in NodeStore::" << direction << " : all children are already known";
    return looked;
}

int ComputingBranch::nextUnknownChild()
{
    QMutexLocker lock(&store().storeMutex);
    return unknownChildScanUnlocked(true);
}

int ComputingBranch::previousUnknownChild()
{
    QMutexLocker lock(&store().storeMutex);
    return unknownChildScanUnlocked(false);
}

void ComputingBranch::createTo(int id)
{
    std::vector<int> path;
    {
        QMutexLocker lock(&store().storeMutex);
        const Node* target = store().findNodeUnlocked(id);
        // A missing or known target leaves the branch unchanged, as does a climb that ends before
        // the root.
        if (!target || target->nodeData.known)
            return;
        for (int current = id;;) {
            path.push_back(current);
            if (current == store().getRootIdUnlocked())
                break;
            const Node* node = store().findNodeUnlocked(current);
            if (!node || node->parentIdList.empty())
                return;
            current = node->parentIdList.front();
        }
        std::reverse(path.begin(), path.end());
    }

    // The mutex is released by now because ids(), removeLast() and add() take it themselves, and a
    // QMutex is not recursive by default.
    const std::vector<int> branch = ids();
    std::size_t common = 0;
    // With branch 1, 2, 5 and path 1, 3, 7 the common part is 1: nodes 5 and 2 are left and reset,
    // deepest first, then 3 and 7 are added.
    while (common < path.size() && common < branch.size() && path[common] == branch[common])
        ++common;
    for (std::size_t level = branch.size(); level > common; --level) {
        removeLast();
        store().resetNode(lastLeftChild());
    }
    for (std::size_t level = common; level < path.size(); ++level) {
        bool stored = false;
        {
            // Looked up again because the mutex was released after the path was built. If a node
            // is gone, the branch ends at the last level added.
            QMutexLocker lock(&store().storeMutex);
            stored = store().findNodeUnlocked(path[level]) != nullptr;
        }
        if (!stored) {
            Diagnostic() << "NodeStore::createCompBranchTo : aborted. The node " << path[level] << " is not valid";
            return;
        }
        add(path[level]);
    }
}
