#ifndef VINX_ENGINE_NODE_H
#define VINX_ENGINE_NODE_H

#include "engine/base_node.h"
#include "engine/base_traversal.h"
#include "engine/parent_ids.h"

#include <cstdint>
#include <vector>

// Traversal bookkeeping of a stored node. The 16-bit counters keep the record
// small; a node may therefore have at most maxChildren children.
struct NodeData {
    static constexpr int maxChildren = INT16_MAX;

    bool known = false;
    std::int16_t currentChild = -1;
    std::int16_t childrenCount = 0;
    std::int16_t unknownChildren = 0;
    BaseTraversal traversalData;
};

// One node of the live search tree.
struct Node {
    BaseNode baseNode;
    NodeData nodeData;
    std::vector<int> childrenIdList;
    ParentIds parentIdList;
};

static_assert(sizeof(NodeData) <= 24, "NodeData is stored once per node");
static_assert(sizeof(Node) <= 192, "Node is stored once per node");

#endif
