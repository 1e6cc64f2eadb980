#ifndef VINX_BASES_BASE_MERGER_H
#define VINX_BASES_BASE_MERGER_H

#include <string>

// The merge rules of the computation kinds, as a file load needs them: asked when a
// file holds a position that the base already has. The node-kind registry implements
// it with a temporary node of the base's kind. True goes on with the load (the rule
// may itself store a merged value through the registry's store operations), false
// stops it. Called without registryMutex held.
class BaseMerger {
public:
    virtual ~BaseMerger() = default;

    virtual bool mergeByteValue(int nodeKind, const std::string& position, unsigned char stored,
                                unsigned char fromFile, int normalIndex, bool isCheck) = 0;
    virtual bool mergeStringValue(int nodeKind, const std::string& position, const std::string& stored,
                                  const std::string& fromFile, int normalIndex, bool isCheck) = 0;
    // The key under which a position read from a file is stored.
    virtual std::string fileKey(int, const std::string& position) { return position; }
};

#endif
