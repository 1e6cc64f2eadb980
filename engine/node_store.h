#ifndef VINX_ENGINE_NODE_STORE_H
#define VINX_ENGINE_NODE_STORE_H

#include "engine/node.h"
#include "engine/node_row.h"

#include <QMutex>

#include <string>
#include <unordered_map>
#include <vector>

// The live part of the search tree and the computing branch from the root to the
// node under computation. One per process, shared with the interface thread.
class NodeStore {
public:
    static NodeStore& instance();

    QMutex storeMutex;

    // Statistics, written by the computation thread under storeMutex.
    int iterations = 0;
    int trNodes = 0;
    int dfNodes = 0;
    int maxNodes = 0;
    bool pnActive = false;
    BaseTraversal traversal;
    bool reportBadIds = true;

    // Unlocked reads: the caller holds storeMutex.
    NodeData getNodeData(int id, bool* found = nullptr);
    BaseNode getBaseNode(int id, bool* found = nullptr);
    std::vector<int> getChildrenList(int id);
    std::vector<int> getParentList(int id);
    int childrenIndex(int parentId, int childId);
    // Direct access for the traversals that work under storeMutex; nullptr when missing.
    Node* findNode(int id);

    // Both take the node by value: a caller done with its node moves it in.
    int addNode(BaseNode node);
    void createLinks(int parentId, const std::vector<int>& childIds);
    void updNode(int id, BaseNode node);
    void setNodeData(int id, const NodeData& data);
    NodeData getNodeDataLocked(int id, bool* found = nullptr);
    BaseNode getBaseNodeLocked(int id, bool* found = nullptr);
    std::vector<BaseNode> getChildrenBaseNode(int id);
    void resetNode(int id);
    void clear();

    void compBranchAdd(int id);
    void compBranchDel();
    int compBranchLast();
    int branchLength();
    bool isBranchEmpty();
    int getRootId();
    int getRootIdUnlocked() const { return rootId; }
    void setRootId(int id);
    std::vector<int> branchIds();
    int branchIdAt(int level);
    int getLastLeftChild();

    int nextUnknownChild();
    int previousUnknownChild();
    void createCompBranchTo(int id);

    std::string statisticsText();
    std::vector<NodeRow> branchRows();
    std::vector<NodeRow> nodeRows(int id);
    std::vector<NodeRow> parentRows(int id);
    std::vector<NodeRow> childrenRows(int id);

    int storedNodes();
    // Whether the running traversal keeps proof numbers, read under the store's mutex.
    bool isPnActive();
    // Checks the links, counters and branch against each other; prints what is wrong.
    bool checkInvariants();

private:
    NodeStore() = default;

    std::unordered_map<int, Node> nodes;
    std::vector<int> computingBranch;
    int nextId = 0;
    int rootId = 0;
    int lastLeftChild = -1;

    NodeData defaultNodeData(const BaseNode& node);
    void deleteChildren(int parentId);
    void deleteNode(int id);
    void resetNodeUnlocked(int id);
    int unknownChildScan(bool forward);
    NodeRow treeRow(int id);
    static std::string levelText(int index, int count);
    static std::string idMessage(int id);
};

#endif
