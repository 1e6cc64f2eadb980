/*
 * Keeps the nodes of a running search in reusable slots and finds them by id, with storeMutex held
 * around each access. addNode gives a node its id and a fresh record, createLinks joins it to its
 * parent, and the traversal loop then edits records and counters in place until takeChildren or
 * resetNode deletes the subtree below a node. Deleted nodes leave their slots to later ones
 * through freeSlots and takeSlot. The store must be empty when startRun zeroes the node counters,
 * because addNode and deleteNode assert that these add up to the number of stored ids.
 */
#include "engine/node_store.h"

#include "engine/computation_settings.h"
#include "foundation/diagnostic.h"

#include <algorithm>
#include <cassert>
#include <unordered_set>

namespace {

// The per-node record of a check computation, whatever traversal was chosen.
const BaseTraversal& alphaBetaTraversal()
{
    static const BaseTraversal model(alphaBetaNumber);
    return model;
}

}

NodeStore& NodeStore::instance()
{
    static NodeStore store;
    return store;
}

std::string NodeStore::idMessage(int id)
{
    return "#" + std::to_string(id) + " ";
}

// The pointer holds until the node is deleted or the store cleared, since growing the store moves
// no node. After a deletion the same slot may hold another node, so keep the id, not the pointer,
// once the lock is released.
Node* NodeStore::findNodeUnlocked(int id)
{
    const int index = slotOfId.find(id);
    return index < 0 ? nullptr : &slot(index);
}

// The slot freed last is taken first. A new chunk is allocated only when the 64 slots of each
// present one have been used: slot 64 opens the second chunk, and slot 70 is entry 6 of chunk 1.
int NodeStore::takeSlot()
{
    if (!freeSlots.empty()) {
        const int index = freeSlots.back();
        freeSlots.pop_back();
        return index;
    }
    if (usedSlots == static_cast<int>(chunks.size()) * chunkSize)
        chunks.push_back(std::make_unique<Node[]>(chunkSize));
    return usedSlots++;
}

// A short list keeps its room for the next children of a depth-first search, whose node
// is decided or expanded again soon; a long one, or one of the proof-number search, where a
// measured node stays stored without children, gives it back.
void NodeStore::emptyList(std::vector<int>& list)
{
    // Swapping with a temporary vector frees the memory, which clear() would keep.
    if (pnActive || list.capacity() > keptListCapacity)
        std::vector<int>().swap(list);
    else
        list.clear();
}

Node& NodeStore::nodeOrEmpty(int id)
{
    if (Node* node = findNodeUnlocked(id))
        return *node;
    const int index = takeSlot();
    slotOfId.insert(id, index);
    return slot(index);
}

NodeData NodeStore::getNodeDataUnlocked(int id, bool* found)
{
    const Node* node = findNodeUnlocked(id);
    if (found)
        *found = node != nullptr;
    if (node)
        return node->nodeData;
    if (reportBadIds)
        Diagnostic() << "NodeStore::getNodeData : Trying to get the NodeData of an incorrect id " << idMessage(id);
    return NodeData();
}

// found turns true only for a stored node that is not empty. An empty one is reported even when
// reportBadIds is off, as that flag silences unknown ids only.
BaseNode NodeStore::getBaseNodeUnlocked(int id, bool* found)
{
    const Node* node = findNodeUnlocked(id);
    if (found)
        *found = false;
    if (!node) {
        if (reportBadIds)
            Diagnostic() << "NodeStore::getBaseNode : Trying to get the BaseNode of an incorrect id " << idMessage(id);
        return BaseNode();
    }
    if (node->baseNode.isEmpty()) {
        Diagnostic() << "NodeStore::getBaseNode : Invalid pointer of a BaseNode in getBaseNode id " << idMessage(id);
        return BaseNode();
    }
    if (found)
        *found = true;
    return node->baseNode;
}

std::vector<int> NodeStore::getChildrenListUnlocked(int id)
{
    if (const Node* node = findNodeUnlocked(id))
        return node->childrenIdList;
    if (reportBadIds)
        Diagnostic() << "NodeStore::getChildrenList : Trying to get" << "the children list of an incorrect id "
                  << idMessage(id);
    return {};
}

std::vector<int> NodeStore::getParentListUnlocked(int id)
{
    if (const Node* node = findNodeUnlocked(id))
        return node->parentIdList.toVector();
    if (reportBadIds)
        Diagnostic() << "NodeStore::getParentList : Trying to get" << " the parent list of an incorrect id "
                  << idMessage(id);
    return {};
}

// The answer is -1 for a missing parent as well as for a child that its list does not hold.
int NodeStore::childrenIndexUnlocked(int parentId, int childId)
{
    if (const Node* parent = findNodeUnlocked(parentId)) {
        const auto& list = parent->childrenIdList;
        const auto it = std::find(list.begin(), list.end(), childId);
        if (it != list.end())
            return static_cast<int>(it - list.begin());
    }
    Diagnostic() << "NodeStore::childrenIndex error : #" << childId << " is not a child of #" << parentId;
    return -1;
}

// Check computations always keep depth-first data, whatever traversal was chosen. The
// record a slot kept from its last node is started again when it is of the same traversal.
void NodeStore::initNodeData(NodeData& data, const BaseNode& node)
{
    data.known = false;
    data.currentChild = -1;
    data.childrenCount = 0;
    data.unknownChildren = 0;
    const BaseTraversal& model = isCheck ? alphaBetaTraversal() : traversal;
    if (!data.traversalData.isSameTraversal(model))
        data.traversalData = model;
    data.traversalData.initNodeData();
    if (pnActive)
        data.traversalData.initFromNode(node);
}

int NodeStore::addNode(BaseNode node)
{
    QMutexLocker lock(&storeMutex);
    if (node.isEmpty())
        Diagnostic() << "NodeStore::addNode : Invalid pointer of a BaseNode in NodeStore::addNode";
    const int id = nextId;
    Node& stored = nodeOrEmpty(id);
    // The record comes before the move, because initNodeData may read the node, which is spent
    // once it is moved into the slot.
    initNodeData(stored.nodeData, node);
    stored.baseNode = std::move(node);
    ++nextId;
    if (nextId < 0)
        Diagnostic() << "Too long computation. Node Id overflow in NodeStore.";
    // deleteNode repeats this test to choose the counter it lowers, so a tree node added with
    // pnActive set must also be deleted with it set, or the counters drift apart from the nodes.
    if (pnActive && stored.nodeData.traversalData.isTreeNode())
        ++trNodes;
    else
        ++dfNodes;
    maxNodes = std::max(maxNodes, static_cast<int>(slotOfId.size()));
    assert(trNodes + dfNodes == static_cast<int>(slotOfId.size()));
    return id;
}

void NodeStore::createLinks(int parentId, const std::vector<int>& childIds)
{
    QMutexLocker lock(&storeMutex);
    Node* parent = findNodeUnlocked(parentId);
    if (!parent) {
        Diagnostic() << "NodeStore::createLinks error : id doesn't exist";
        return;
    }
    // The list is replaced, while each child's parent is appended: linking the same pair twice
    // would name the parent twice. The children must already be stored.
    parent->childrenIdList = childIds;
    for (int childId : childIds) {
        Node* child = findNodeUnlocked(childId);
        if (!child) {
            Diagnostic() << "NodeStore::createLinks error : childId doesn't exist";
            return;
        }
        child->parentIdList.push_back(parentId);
    }
}

// An empty node is only reported and the update still goes ahead; the null answer for an unknown
// id is what makes updNode and storeBaseNode do nothing.
Node* NodeStore::nodeToUpdate(int id, const BaseNode& node)
{
    if (node.isEmpty())
        Diagnostic() << "Invalid pointer of BaseNode in NodeStore::updNode " << idMessage(id);
    Node* stored = findNodeUnlocked(id);
    if (!stored)
        Diagnostic() << "NodeStore::updNode error : id doesn't exist";
    return stored;
}

void NodeStore::updNode(int id, BaseNode node)
{
    QMutexLocker lock(&storeMutex);
    if (Node* stored = nodeToUpdate(id, node))
        stored->baseNode = std::move(node);
}

void NodeStore::setNodeData(int id, const NodeData& data)
{
    if (id < 0)
        return;
    QMutexLocker lock(&storeMutex);
    nodeOrEmpty(id).nodeData = data;
}

// On failure the caller's node is emptied, so it cannot be mistaken for the one asked for.
bool NodeStore::copyBaseNode(int id, BaseNode& into)
{
    QMutexLocker lock(&storeMutex);
    const Node* node = findNodeUnlocked(id);
    if (!node) {
        if (reportBadIds)
            Diagnostic() << "NodeStore::getBaseNode : Trying to get the BaseNode of an incorrect id " << idMessage(id);
        into = BaseNode();
        return false;
    }
    if (node->baseNode.isEmpty()) {
        Diagnostic() << "NodeStore::getBaseNode : Invalid pointer of a BaseNode in getBaseNode id " << idMessage(id);
        into = BaseNode();
        return false;
    }
    into.copyFrom(node->baseNode);
    return true;
}

void NodeStore::storeBaseNode(int id, const BaseNode& node)
{
    QMutexLocker lock(&storeMutex);
    if (Node* stored = nodeToUpdate(id, node))
        stored->baseNode.copyFrom(node);
}

int NodeStore::childrenCountOf(int id)
{
    QMutexLocker lock(&storeMutex);
    return getNodeDataUnlocked(id).childrenCount;
}

void NodeStore::setChildrenCounts(int id, int count)
{
    QMutexLocker lock(&storeMutex);
    NodeData& data = nodeOrEmpty(id).nodeData;
    // count must fit in 16 bits, so at most 32767. unknownChildren is taken from the narrowed
    // value, which makes both counters start equal.
    data.childrenCount = static_cast<std::int16_t>(count);
    data.unknownChildren = data.childrenCount;
}

void NodeStore::markKnown(int id)
{
    QMutexLocker lock(&storeMutex);
    nodeOrEmpty(id).nodeData.known = true;
}

// Only the record is restarted: the children list and the stored children remain, whereas
// resetNode deletes them but leaves known and unknownChildren alone.
void NodeStore::restartNode(int id)
{
    QMutexLocker lock(&storeMutex);
    NodeData& data = nodeOrEmpty(id).nodeData;
    data.known = false;
    data.currentChild = -1;
    data.childrenCount = 0;
    data.unknownChildren = 0;
    data.traversalData.resetNodeData();
}

int NodeStore::countKnownChild(int id)
{
    QMutexLocker lock(&storeMutex);
    NodeData& data = nodeOrEmpty(id).nodeData;
    // setChildrenCounts must have run before, and a child may be counted only once. With three
    // children the answers are 2, 1 and 0, and 0 means that no child is unknown any more.
    assert(data.unknownChildren > 0);
    --data.unknownChildren;
    return data.unknownChildren;
}

NodeData NodeStore::getNodeDataLocked(int id, bool* found)
{
    QMutexLocker lock(&storeMutex);
    return getNodeDataUnlocked(id, found);
}

BaseNode NodeStore::getBaseNodeLocked(int id, bool* found)
{
    QMutexLocker lock(&storeMutex);
    return getBaseNodeUnlocked(id, found);
}

// The nodes are appended, so what the vector held before stays in front of them.
void NodeStore::takeChildren(int id, std::vector<BaseNode>& into)
{
    QMutexLocker lock(&storeMutex);
    Node* node = findNodeUnlocked(id);
    if (!node) {
        Diagnostic() << "NodeStore::takeChildren : Trying to take the children of an incorrect id " << idMessage(id);
        return;
    }
    // The moves must come before the reset, which deletes the children and passes their nodes to
    // BaseNode::recycle.
    for (int childId : node->childrenIdList)
        if (Node* child = findNodeUnlocked(childId))
            into.push_back(std::move(child->baseNode));
    resetNodeUnlocked(id);
}

// Deletes the whole subtree by calling deleteChildren, which calls back here, so the recursion is
// as deep as the tree below id. The parent's list still names id on return; deleteChildren, the
// caller, empties that list once its loop is done.
void NodeStore::deleteNode(int id)
{
    if (id < 0 || id > nextId)
        return;
    Node* node = findNodeUnlocked(id);
    if (!node) {
        Diagnostic() << "NodeStore::deleteParentLink : Trying to delete the parentid of an incorrect id "
                  << idMessage(id);
        return;
    }
    // The slot is handed out again as it stands and createLinks appends, so a parent left here
    // would stand before the next node's own.
    node->parentIdList.clear();
    deleteChildren(id);
    if (pnActive && node->nodeData.traversalData.isTreeNode())
        --trNodes;
    else
        --dfNodes;
    BaseNode::recycle(node->baseNode);
    // The slot must be read before erase forgets it. A stale id then finds nothing, even when the
    // slot holds another node, until clear restarts the numbering.
    freeSlots.push_back(slotOfId.find(id));
    slotOfId.erase(id);
    assert(trNodes >= 0 && dfNodes >= 0 && trNodes + dfNodes == static_cast<int>(slotOfId.size()));
}

void NodeStore::deleteChildren(int parentId)
{
    if (parentId < 0 || parentId > nextId)
        return;
    Node* parent = findNodeUnlocked(parentId);
    if (!parent) {
        Diagnostic() << "NodeStore::internalDeleteChildrenLink : Trying to delete the children of an incorrect id "
                  << idMessage(parentId);
        return;
    }
    // Deleting a child touches neither this list nor the slots' places.
    const std::vector<int>& children = parent->childrenIdList;
    for (std::size_t index = 0; index < children.size(); ++index)
        deleteNode(children[index]);
    emptyList(parent->childrenIdList);
}

// known is not touched, so a node marked by markKnown stays known after its children are gone.
void NodeStore::resetNodeUnlocked(int id)
{
    NodeData& data = nodeOrEmpty(id).nodeData;
    data.currentChild = -1;
    data.childrenCount = 0;
    deleteChildren(id);
}

void NodeStore::resetNode(int id)
{
    QMutexLocker lock(&storeMutex);
    resetNodeUnlocked(id);
}

// The nodes are freed after the lock is released: a million of them take long enough
// to stall the interface, which reads the store on every refresh.
void NodeStore::clear()
{
    // Locals are destroyed in reverse order, so these two, declared before the lock, outlive it.
    // Declared below it, they would free the nodes with the mutex still held.
    std::vector<std::unique_ptr<Node[]>> released;
    IdSlotMap releasedIds;
    QMutexLocker lock(&storeMutex);
    released.swap(chunks);
    std::swap(releasedIds, slotOfId);
    freeSlots.clear();
    usedSlots = 0;
    branch.clearUnlocked();
    nextId = 0;
    trNodes = 0;
    dfNodes = 0;
}

void NodeStore::reset()
{
    // clear takes storeMutex itself, and a plain QMutex is not recursive: locking before this call
    // would deadlock.
    clear();
    QMutexLocker lock(&storeMutex);
    iterations = 0;
    maxNodes = 0;
    pnActive = false;
    traversal = BaseTraversal();
    reportBadIds = true;
    rootId = 0;
}

NodeStore::Statistics NodeStore::statistics()
{
    QMutexLocker lock(&storeMutex);
    // The order must follow the fields of Statistics; as all of them are int, a swapped pair would
    // still compile.
    return {iterations, trNodes, dfNodes, maxNodes};
}

void NodeStore::startRun(const BaseTraversal& runTraversal)
{
    QMutexLocker lock(&storeMutex);
    iterations = 0;
    trNodes = 0;
    dfNodes = 0;
    maxNodes = 0;
    traversal = runTraversal;
    pnActive = traversal.isTreeNode();
}

void NodeStore::countIteration()
{
    QMutexLocker lock(&storeMutex);
    ++iterations;
}

void NodeStore::setPnActive(bool active)
{
    QMutexLocker lock(&storeMutex);
    pnActive = active;
}

int NodeStore::getRootId()
{
    QMutexLocker lock(&storeMutex);
    return rootId;
}

void NodeStore::setRootId(int id)
{
    QMutexLocker lock(&storeMutex);
    rootId = id;
}

std::string NodeStore::statisticsText()
{
    QMutexLocker lock(&storeMutex);
    std::string text = "    Search-tree :\n";
    // Without proof numbers this line stays blank, so the text has five lines either way.
    text += pnActive ? "    TR nodes   : " + std::to_string(trNodes) + "\n" : "\n";
    text += "    DF nodes   : " + std::to_string(dfNodes) + "\n";
    text += "    Max nodes  : " + std::to_string(maxNodes) + "\n";
    text += "    Iterations : " + std::to_string(iterations);
    return text;
}

int NodeStore::storedNodes()
{
    QMutexLocker lock(&storeMutex);
    return static_cast<int>(slotOfId.size());
}

bool NodeStore::isPnActive()
{
    QMutexLocker lock(&storeMutex);
    return pnActive;
}

namespace {

bool namesParent(const ParentIds& parents, int id)
{
    for (const int parent : parents)
        if (parent == id)
            return true;
    return false;
}

}

// A failure is printed and the checks go on, so one call shows each disagreement it meets. The
// mutex is held throughout, hence the Unlocked lookups.
bool NodeStore::checkInvariants()
{
    QMutexLocker lock(&storeMutex);
    bool ok = true;
    auto fail = [&ok](const std::string& what) {
        Diagnostic() << "NodeStore invariant : " << what;
        ok = false;
    };
    slotOfId.forEach([&](int id, int index) {
        const Node& node = slot(index);
        if (id >= nextId)
            fail("id " + std::to_string(id) + " not below nextId");
        for (int childId : node.childrenIdList) {
            const Node* child = findNodeUnlocked(childId);
            if (!child)
                fail("missing child " + std::to_string(childId));
            else if (!namesParent(child->parentIdList, id))
                fail("child " + std::to_string(childId) + " does not name its parent " + std::to_string(id));
        }
        // A reset node keeps its unknown count but loses its children.
        const int count = node.nodeData.childrenCount;
        if (count != 0 && (static_cast<int>(node.childrenIdList.size()) != count || node.nodeData.unknownChildren > count))
            fail("children counters disagree with the children at " + std::to_string(id));
    });
    if (trNodes + dfNodes != static_cast<int>(slotOfId.size()))
        fail("node counters do not add up");
    const std::vector<int>& levels = branch.idsUnlocked();
    // Level 0 has nothing above it to compare with. Only a node's first parent is compared, and a
    // level whose node is not stored is skipped.
    for (std::size_t level = 1; level < levels.size(); ++level) {
        const Node* node = findNodeUnlocked(levels[level]);
        if (node && (node->parentIdList.empty() || node->parentIdList.front() != levels[level - 1]))
            fail("branch level " + std::to_string(level) + " is not a child of the level above");
    }
    return ok;
}
