#ifndef VINX_ENGINE_NODE_ROW_H
#define VINX_ENGINE_NODE_ROW_H

#include <string>

// A snapshot of one node for the computing-branch and search-tree views, taken
// under the store's mutex so the views never touch live nodes.
struct NodeRow {
    std::string storeIdText;
    std::string levelText;
    std::string traversalText;
    int unknownCount = 0;
    int minChildUnknown = -1;
    std::string cell0;
    std::string cell2;
    std::string cell1;
    std::string color;
    bool unknown = true;
};

#endif
