#ifndef VINX_BASES_BASE_MERGER_H
#define VINX_BASES_BASE_MERGER_H

#include <string>
#include <string_view>

// The rules of the computation kinds, as a file load needs them: which keys a base of
// the kind holds, and how a position is settled when a file holds one that the base
// already has. The node-kind registry implements them with a temporary node of the
// base's kind. A merge answers true to go on with the load (the rule may itself store a
// merged value through the registry's store operations), false to stop it; it is called
// without registryMutex held.
class BaseMerger {
public:
    virtual ~BaseMerger() = default;

    virtual bool mergeByteValue(int nodeKind, const std::string& position, unsigned char stored,
                                unsigned char fromFile, int normalIndex, bool isCheck) = 0;
    virtual bool mergeStringValue(int nodeKind, const std::string& position, const std::string& stored,
                                  const std::string& fromFile, int normalIndex, bool isCheck) = 0;
    // Why a key of a file is no key of a base of that key kind (Base::keyKind), or an
    // empty text; such bases are keyed by the position texts of the games it computes.
    virtual std::string keyFault(int nodeKind, std::string_view key) = 0;
    // The key under which a position read from a file is stored.
    virtual std::string fileKey(int, const std::string& position) { return position; }
};

#endif
