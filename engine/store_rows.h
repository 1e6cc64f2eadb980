#ifndef VINX_ENGINE_STORE_ROWS_H
#define VINX_ENGINE_STORE_ROWS_H

#include "engine/node_row.h"

#include <vector>

// The rows of the computing-branch and search-tree views, each a snapshot of one stored
// node taken under the store's mutex, so that the views never touch live nodes. Each takes
// storeMutex itself; a node missing from the store ends its list.
class StoreRows {
public:
    // One row per level of the computing branch, from the root.
    static std::vector<NodeRow> branchRows();
    // The node itself, its parents and its children, for the search-tree view.
    static std::vector<NodeRow> nodeRows(int id);
    static std::vector<NodeRow> parentRows(int id);
    static std::vector<NodeRow> childrenRows(int id);

private:
    static NodeRow treeRowUnlocked(int id);
    static std::string levelText(int index, int count);
};

#endif
