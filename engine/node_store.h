#ifndef VINX_ENGINE_NODE_STORE_H
#define VINX_ENGINE_NODE_STORE_H

#include "engine/computing_branch.h"
#include "engine/id_slot_map.h"
#include "engine/node.h"

#include <QMutex>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The live part of the search tree: the nodes with their links, the statistics of the run,
// and the computing branch from the root to the node under computation. One per process,
// shared with the interface thread.
//
// The lock rule of the names: a name ending in Locked takes storeMutex itself, one ending in
// Unlocked expects the caller to hold it; any other public member takes it itself.
class NodeStore {
public:
    static NodeStore& instance();

    QMutex storeMutex;

    // Statistics, written by the computation thread under storeMutex. The iterations of a long
    // run pass 2^31.
    std::int64_t iterations = 0;
    int trNodes = 0;
    int dfNodes = 0;
    int maxNodes = 0;
    bool pnActive = false;
    BaseTraversal traversal;
    bool reportBadIds = true;
    ComputingBranch branch;

    // Reads for a caller that holds storeMutex.
    NodeData getNodeDataUnlocked(int id, bool* found = nullptr);
    BaseNode getBaseNodeUnlocked(int id, bool* found = nullptr);
    std::vector<int> getChildrenListUnlocked(int id);
    std::vector<int> getParentListUnlocked(int id);
    int childrenIndexUnlocked(int parentId, int childId);
    // Direct access for the traversals that work under storeMutex; nullptr when missing.
    Node* findNodeUnlocked(int id);

    // Both take the node by value: a caller done with its node moves it in.
    int addNode(BaseNode node);
    void createLinks(int parentId, const std::vector<int>& childIds);
    void updNode(int id, BaseNode node);
    void setNodeData(int id, const NodeData& data);
    NodeData getNodeDataLocked(int id, bool* found = nullptr);

    // The traversal loop's edits, each in place under the lock. The node is copied into
    // and out of the caller's working node, whose room is reused.
    bool copyBaseNode(int id, BaseNode& into);
    void storeBaseNode(int id, const BaseNode& node);
    int childrenCountOf(int id);
    void setChildrenCounts(int id, int count);
    void markKnown(int id);
    // Makes a node that must be computed again look as it did before its first expansion.
    void restartNode(int id);
    // One child of the node is known; returns how many stay unknown.
    int countKnownChild(int id);
    BaseNode getBaseNodeLocked(int id, bool* found = nullptr);
    // Moves the children's nodes of a node that completes into the caller's vector and
    // deletes the children, as resetNode does: the completed node needs them no more.
    void takeChildren(int id, std::vector<BaseNode>& into);
    void resetNode(int id);
    void clear();
    // Empties the store and forgets the last run's statistics and traversal: the state of a
    // process that has run nothing yet.
    void reset();

    struct Statistics {
        std::int64_t iterations = 0;
        int trNodes = 0;
        int dfNodes = 0;
        int maxNodes = 0;
    };
    // A consistent copy, for the threads that do not run the computation.
    Statistics statistics();
    // Zeroes the statistics and installs the traversal of the run that starts.
    void startRun(const BaseTraversal& runTraversal);
    void countIteration();
    void setPnActive(bool active);

    int getRootId();
    int getRootIdUnlocked() const { return rootId; }
    void setRootId(int id);

    std::string statisticsText();

    int storedNodes();
    // Whether the running traversal keeps proof numbers, read under the store's mutex.
    bool isPnActive();
    // Checks the links, counters and branch against each other; prints what is wrong.
    bool checkInvariants();

private:
    NodeStore() = default;

    // The nodes live in slots of fixed chunks, which never move; a deleted node's slot,
    // with the room of its lists, is given to a later node, while its id is never given again.
    static constexpr int chunkBits = 6;
    static constexpr int chunkSize = 1 << chunkBits;
    static constexpr std::size_t keptListCapacity = 16;
    std::vector<std::unique_ptr<Node[]>> chunks;
    std::vector<int> freeSlots;
    int usedSlots = 0;
    IdSlotMap slotOfId;
    int nextId = 0;
    int rootId = 0;

    Node& slot(int index) { return chunks[index >> chunkBits][index & (chunkSize - 1)]; }
    // The node of id, stored empty when there is none.
    Node& nodeOrEmpty(int id);
    // The stored node that an update of id with node replaces, or nullptr; says what is wrong.
    Node* nodeToUpdate(int id, const BaseNode& node);
    int takeSlot();
    void emptyList(std::vector<int>& list);
    void initNodeData(NodeData& data, const BaseNode& node);
    void deleteChildren(int parentId);
    void deleteNode(int id);
    void resetNodeUnlocked(int id);
    static std::string idMessage(int id);
};

#endif
