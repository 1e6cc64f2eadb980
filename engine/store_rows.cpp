/*
 * Turns nodes of the store into display rows in two ways. branchRows walks the computing branch
 * and fills a row from a node and the one above it, while the other three public methods go
 * through treeRowUnlocked, which reads a node with its children. treeRowUnlocked and rowsUnlocked
 * take no lock: they rely on a caller that holds storeMutex until the last row is built.
 */
#include "engine/store_rows.h"

#include "engine/classic_pn.h"
#include "engine/node_store.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

// The rows of the listed nodes, up to the first one missing from the store.
template <typename Ids>
std::vector<NodeRow> rowsUnlocked(const Ids& ids, NodeRow (*row)(int))
{
    NodeStore& store = NodeStore::instance();
    std::vector<NodeRow> rows;
    for (const int id : ids) {
        if (!store.findNodeUnlocked(id))
            break;
        rows.push_back(row(id));
    }
    return rows;
}

}

// Pads both numbers to two places so that the levels line up: 3 of 12 gives " 3 /12 ".
std::string StoreRows::levelText(int index, int count)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%2d /%2d ", index, count);
    return buffer;
}

std::vector<NodeRow> StoreRows::branchRows()
{
    NodeStore& store = NodeStore::instance();
    QMutexLocker lock(&store.storeMutex);
    // The flag is off only while the branch is walked. A missing node leaves the loop by break,
    // not by return, so that the saved value is still put back below.
    const bool savedReport = store.reportBadIds;
    store.reportBadIds = false;
    const std::vector<int>& computingBranch = store.branch.idsUnlocked();
    std::vector<NodeRow> rows;
    rows.reserve(computingBranch.size());
    for (std::size_t level = 0; level < computingBranch.size(); ++level) {
        const int id = computingBranch[level];
        Node* node = store.findNodeUnlocked(id);
        if (!node)
            break;
        // The level above was found in the preceding pass under the same lock, so parent is null
        // just at the root, which then shows as 1 of 1.
        const Node* parent = level > 0 ? store.findNodeUnlocked(computingBranch[level - 1]) : nullptr;
        NodeRow row;
        // currentChild counts from zero: a value of 2 among 5 children reads 3 / 5.
        row.levelText = parent ? levelText(parent->nodeData.currentChild + 1, parent->nodeData.childrenCount)
                               : levelText(1, 1);
        if (store.pnActive && (node->nodeData.traversalData.isTreeNode() || level == 0))
            row.traversalText = node->nodeData.traversalData.shortText();
        // Here the count comes from the parent, where treeRowUnlocked takes the node's own.
        row.unknownCount = parent ? parent->nodeData.unknownChildren : 1;
        const std::vector<std::string> cells = node->baseNode.displayStrings();
        row.cell0 = cells.size() > 0 ? cells[0] : std::string();
        row.cell1 = cells.size() > 1 ? cells[1] : std::string();
        row.cell2 = cells.size() > 2 ? cells[2] : std::string();
        row.kindColor = node->baseNode.displayColor();
        row.requested = store.pnActive && id == ClassicPN::requestedPNNode;
        row.losingCheck = node->baseNode.ordering().key >= CheckPriority::LosingBand;
        row.unknown = true;
        rows.push_back(std::move(row));
    }
    store.reportBadIds = savedReport;
    return rows;
}

NodeRow StoreRows::treeRowUnlocked(int id)
{
    NodeStore& store = NodeStore::instance();
    NodeRow row;
    Node* node = store.findNodeUnlocked(id);
    row.storeIdText = std::to_string(id);
    // An id that isn't found still gives a row, holding just its id text; nodeRows and
    // rowsUnlocked test the id first to keep such a row out of their lists.
    if (!node)
        return row;
    if (store.pnActive)
        row.traversalText = node->nodeData.traversalData.longText();
    row.unknownCount = node->nodeData.unknownChildren;
    // Finds the smallest unknown count among the children that are not known and have a count
    // above zero; a negative minimum means none was taken yet. Such children with counts 4, 0 and
    // 2 give 2.
    for (int childId : node->childrenIdList) {
        const Node* child = store.findNodeUnlocked(childId);
        if (child && !child->nodeData.known && child->nodeData.unknownChildren > 0
            && (row.minChildUnknown < 0 || child->nodeData.unknownChildren < row.minChildUnknown))
            row.minChildUnknown = child->nodeData.unknownChildren;
    }
    const std::vector<std::string> cells = node->baseNode.displayStrings();
    row.cell0 = cells.size() > 0 ? cells[0] : std::string();
    row.cell1 = cells.size() > 1 ? cells[1] : std::string();
    row.cell2 = cells.size() > 2 ? cells[2] : std::string();
    const std::vector<int>& branch = store.branch.idsUnlocked();
    row.onBranch = std::find(branch.begin(), branch.end(), id) != branch.end();
    row.requested = store.pnActive && id == ClassicPN::requestedPNNode;
    row.unknown = !node->nodeData.known;
    return row;
}

std::vector<NodeRow> StoreRows::nodeRows(int id)
{
    NodeStore& store = NodeStore::instance();
    QMutexLocker lock(&store.storeMutex);
    if (!store.findNodeUnlocked(id))
        return {};
    return {treeRowUnlocked(id)};
}

std::vector<NodeRow> StoreRows::parentRows(int id)
{
    NodeStore& store = NodeStore::instance();
    QMutexLocker lock(&store.storeMutex);
    const Node* node = store.findNodeUnlocked(id);
    return node ? rowsUnlocked(node->parentIdList, treeRowUnlocked) : std::vector<NodeRow>();
}

std::vector<NodeRow> StoreRows::childrenRows(int id)
{
    NodeStore& store = NodeStore::instance();
    QMutexLocker lock(&store.storeMutex);
    const Node* node = store.findNodeUnlocked(id);
    return node ? rowsUnlocked(node->childrenIdList, treeRowUnlocked) : std::vector<NodeRow>();
}
