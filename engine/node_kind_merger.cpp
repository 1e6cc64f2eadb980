/*
 * Forwards database merge and key requests to the node kind concerned, through a temporary
 * BaseNode built from the kind's number, so callers need no node of their own.
 */
#include "engine/node_kind_merger.h"

#include "engine/base_node.h"

bool NodeKindMerger::mergeByteValue(int nodeKind, const std::string& position, unsigned char stored,
                                    unsigned char fromFile, int normalIndex, bool isCheck)
{
    // The position travels as an argument; the temporary only selects the kind.
    return BaseNode(nodeKind, 0).mergeByteValue(position, stored, fromFile, normalIndex, isCheck);
}

std::string NodeKindMerger::fileKey(int nodeKind, const std::string& position)
{
    return BaseNode(nodeKind, 0).fileKey(position);
}

bool NodeKindMerger::mergeStringValue(int nodeKind, const std::string& position, const std::string& stored,
                                      const std::string& fromFile, int normalIndex, bool isCheck)
{
    return BaseNode(nodeKind, 0).mergeStringValue(position, stored, fromFile, normalIndex, isCheck);
}
