#ifndef VINX_ENGINE_NODE_KIND_MERGER_H
#define VINX_ENGINE_NODE_KIND_MERGER_H

#include "bases/base_merger.h"

// Settles a position met twice while a file is loaded by the merge rule of the
// base's computation kind, through a temporary node of that kind.
class NodeKindMerger : public BaseMerger {
public:
    bool mergeByteValue(int nodeKind, const std::string& position, unsigned char stored, unsigned char fromFile,
                        int normalIndex, bool isCheck) override;
    bool mergeStringValue(int nodeKind, const std::string& position, const std::string& stored,
                          const std::string& fromFile, int normalIndex, bool isCheck) override;
    std::string fileKey(int nodeKind, const std::string& position) override;
};

#endif
