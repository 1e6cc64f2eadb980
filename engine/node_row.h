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
    // What the views colour the row by: the colour name the node's kind gives it (branch
    // rows; empty for none), the node the user chose for the proof-number search, a node
    // that a check computation ranks among the losing ones (branch rows), and a node on
    // the computing branch (search-tree rows).
    std::string kindColor;
    bool requested = false;
    bool losingCheck = false;
    bool onBranch = false;
    bool unknown = true;
};

#endif
