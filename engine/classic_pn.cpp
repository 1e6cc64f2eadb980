/*
 * Chooses the next node to expand by repeated calls of chooseNext. Each call recomputes the
 * numbers of the branch's last node and carries them up to the root, cuts the branch back to the
 * root or to the requested node, then appends best children until one is reached that is not yet
 * Interior. The numbers live in the traversal data of the stored nodes and are used under
 * storeMutex during the search, while completed nodes enter through nodeCompleted and reach their
 * parents at the next propagation.
 */
#include "engine/classic_pn.h"

#include "engine/base_node.h"
#include "engine/computation_control.h"
#include "engine/node_store.h"

#include <algorithm>

int ClassicPN::requestedPNNode = -1;
bool ClassicPN::useHeuristic = false;

void ClassicPN::resetSettings()
{
    requestedPNNode = -1;
    useHeuristic = false;
}

namespace {

// Infinity is stored as -1, so it has to be tested before a number is compared or added; otherwise
// it would pass for the smallest value.
bool finite(int number) { return number != ClassicPN::infinity; }

}

// The cast is unchecked: the node's traversal data must hold a ClassicPN or be empty, which gives
// null. Callers hold storeMutex.
ClassicPN* ClassicPN::record(Node& node)
{
    return static_cast<ClassicPN*>(node.nodeData.traversalData.concrete());
}

void ClassicPN::initNodeData()
{
    pn = 1;
    dn = 1;
    size = 1;
    height = 0;
    state = Created;
}

void ClassicPN::resetNodeData()
{
    initNodeData();
}

// Without the heuristic the numbers set by initNodeData stay as they are.
void ClassicPN::initFromNode(const BaseNode& node)
{
    if (!useHeuristic)
        return;
    const int start = const_cast<BaseNode&>(node).pnHeuristic();
    pn = start;
    dn = start;
}

std::string ClassicPN::shortText() const
{
    return "(" + std::to_string(pn) + ";" + std::to_string(dn) + ") - " + std::to_string(size);
}

std::string ClassicPN::longText() const
{
    return "(" + std::to_string(pn) + ";" + (finite(dn) ? std::to_string(dn) : std::string("inf")) + ") - "
        + std::to_string(size) + " - " + std::to_string(height);
}

void ClassicPN::nodeCompleted(int nodeId)
{
    NodeStore& store = NodeStore::instance();
    QMutexLocker lock(&store.storeMutex);
    if (Node* node = store.findNodeUnlocked(nodeId))
        if (ClassicPN* numbers = record(*node)) {
            // A completed node costs its parent nothing: pn 0 adds nothing to the parent's dn, and
            // the infinite dn keeps choosePNNextId from entering the node again.
            numbers->pn = 0;
            numbers->dn = infinity;
            numbers->size = 1;
            numbers->height = 0;
        }
}

void ClassicPN::start()
{
    NodeStore& store = NodeStore::instance();
    requestedPNNode = -1;
    const int root = store.getRootId();
    QMutexLocker lock(&store.storeMutex);
    // The descent raises the states of the children it appends, not that of the root, and
    // updatePropagatePN adds up size and height only above Measured. The root therefore starts as
    // Kept.
    if (Node* node = store.findNodeUnlocked(root))
        if (ClassicPN* numbers = record(*node))
            numbers->state = Kept;
}

Interface ClassicPN::getInterface() const
{
    Interface interface;
    interface.name = "PN-Search";
    interface.addCheckBox("Use PN-heuristic", false, 0, 0);
    interface.linkBool(useHeuristic, "useHeuristic");
    return interface;
}

// Runs under storeMutex.
void ClassicPN::updatePropagatePN(int id)
{
    NodeStore& store = NodeStore::instance();
    const int root = store.getRootIdUnlocked();
    for (int current = id;;) {
        Node* node = store.findNodeUnlocked(current);
        if (!node)
            return;
        ClassicPN* numbers = record(*node);
        // Nodes with an infinite number are settled and nodes without children have nothing to
        // derive from; both keep their numbers, but the walk still goes on to the parent.
        if (numbers && finite(numbers->pn) && finite(numbers->dn) && node->nodeData.childrenCount != 0) {
            // The pn becomes the smallest child dn and the dn the sum of the child pn. Children
            // (pn;dn) of (1;3), (2;1) and (0;inf) give pn 3, then 1, and dn 0+1+2+0 = 3.
            numbers->pn = infinity;
            numbers->dn = 0;
            numbers->size = 1;
            numbers->height = 0;
            for (int childId : node->childrenIdList) {
                Node* childNode = store.findNodeUnlocked(childId);
                const ClassicPN* child = childNode ? record(*childNode) : nullptr;
                if (!child)
                    continue;
                if (!finite(numbers->pn) || (finite(child->dn) && child->dn < numbers->pn))
                    numbers->pn = child->dn;
                // One infinite child pn makes the sum infinite for good; later children must not
                // be added to the -1.
                if (finite(numbers->dn))
                    numbers->dn = finite(child->pn) ? numbers->dn + child->pn : infinity;
                if (numbers->state > Measured) {
                    numbers->size += child->size;
                    // One more than the highest child: heights 0 and 2 give 3.
                    if (child->height >= numbers->height)
                        numbers->height = static_cast<std::int16_t>(child->height + 1);
                }
            }
        }
        if (current == root || node->parentIdList.empty())
            return;
        // Only the first parent is followed, so other parents keep their old numbers until a walk
        // passes through them.
        current = node->parentIdList.front();
    }
}

// Runs under storeMutex.
int ClassicPN::choosePNNextId(int id)
{
    Node* node = NodeStore::instance().findNodeUnlocked(id);
    if (!node)
        return -1;
    // The strict comparison lets the first of equal children win: dn values 4, inf, 2, 2 choose
    // the third child. The result is -1 when no child has a finite dn.
    int best = -1;
    int bestDn = 0;
    for (int childId : node->childrenIdList) {
        Node* childNode = NodeStore::instance().findNodeUnlocked(childId);
        const ClassicPN* child = childNode ? record(*childNode) : nullptr;
        if (child && finite(child->dn) && (best == -1 || child->dn < bestDn)) {
            best = childId;
            bestDn = child->dn;
        }
    }
    return best;
}

void ClassicPN::moveBranchToRequest(int requested)
{
    NodeStore& store = NodeStore::instance();
    std::vector<int> path;
    {
        // The whole path is checked before the branch is touched, so a request for a missing,
        // known or detached node leaves the branch as it was.
        QMutexLocker lock(&store.storeMutex);
        const Node* target = store.findNodeUnlocked(requested);
        if (!target || target->nodeData.known)
            return;
        const int root = store.getRootIdUnlocked();
        for (int current = requested; current != root;) {
            path.push_back(current);
            const Node* node = store.findNodeUnlocked(current);
            if (!node || node->parentIdList.empty())
                return;
            current = node->parentIdList.front();
        }
        // The path was gathered upwards, but the branch grows from the root down.
        std::reverse(path.begin(), path.end());
    }
    while (store.branch.length() > 1) {
        store.branch.removeLast();
        const int popped = store.branch.lastLeftChild();
        if (stateOf(popped) <= Measured)
            store.resetNode(popped);
    }
    for (int id : path) {
        bool stored = false;
        {
            // The mutex was released and nodes may have been reset since the path was built, so
            // each id is looked up again.
            QMutexLocker lock(&store.storeMutex);
            stored = store.findNodeUnlocked(id) != nullptr;
        }
        if (!stored) {
            store.branch.add(store.getRootId());
            return;
        }
        store.branch.add(id);
    }
}

// Takes storeMutex itself, so it must not be called with the mutex held. A missing node counts as
// Created.
int ClassicPN::stateOf(int id)
{
    NodeStore& store = NodeStore::instance();
    QMutexLocker lock(&store.storeMutex);
    Node* node = store.findNodeUnlocked(id);
    const ClassicPN* numbers = node ? record(*node) : nullptr;
    return numbers ? numbers->state : Created;
}

bool ClassicPN::chooseNext()
{
    NodeStore& store = NodeStore::instance();
    // Taking the request clears it, but requestedPNNode keeps confining later descents until
    // another request, start or resetSettings.
    const int requested = ComputationControl::instance().takeRequestedNode();
    if (requested != -1) {
        requestedPNNode = requested;
        moveBranchToRequest(requested);
    }
    {
        // Must come before the cut below, which may reset this node and drop the children its
        // numbers are computed from.
        const int last = store.branch.last();
        QMutexLocker lock(&store.storeMutex);
        updatePropagatePN(last);
    }
    // If the requested node is not on the branch, the cut goes all the way back to the root.
    while (store.branch.length() > 1 && store.branch.last() != requestedPNNode) {
        store.branch.removeLast();
        const int popped = store.branch.lastLeftChild();
        if (stateOf(popped) < Kept)
            store.resetNode(popped);
    }
    int next = -1;
    {
        const int last = store.branch.last();
        QMutexLocker lock(&store.storeMutex);
        next = choosePNNextId(last);
    }
    while (next != -1) {
        store.branch.add(next);
        int state = Created;
        {
            QMutexLocker lock(&store.storeMutex);
            Node* node = store.findNodeUnlocked(next);
            ClassicPN* numbers = node ? record(*node) : nullptr;
            if (!numbers)
                break;
            // Each visit raises the state by one step. The first two visits, to Measured and to
            // Kept, end the descent here; the third makes the node Interior and the descent goes
            // on to its best child.
            if (numbers->state < Interior)
                ++numbers->state;
            state = numbers->state;
        }
        if (state < Interior)
            break;
        QMutexLocker lock(&store.storeMutex);
        next = choosePNNextId(next);
    }
    // True even when no child could be appended; the branch then ends where the cut left it.
    return true;
}
