#ifndef VINX_SETUP_NODE_KIND_MERGER_H
#define VINX_SETUP_NODE_KIND_MERGER_H

#include "bases/base_merger.h"

#include <map>
#include <vector>

// The rules of the computation kinds for a file load: a position met twice is settled
// by the merge rule of the base's kind, through a temporary node of that kind, and,
// for a kind whose keys are positions, a key must be a position text of a game that
// the kind computes, read by that game's own check, whichever game is chosen.
class NodeKindMerger : public BaseMerger {
public:
    bool mergeByteValue(int nodeKind, const std::string& position, unsigned char stored, unsigned char fromFile,
                        int normalIndex, bool isCheck) override;
    bool mergeStringValue(int nodeKind, const std::string& position, const std::string& stored,
                          const std::string& fromFile, int normalIndex, bool isCheck) override;
    std::string keyFault(int nodeKind, std::string_view key) override;
    std::string fileKey(int nodeKind, const std::string& position) override;

private:
    // The games each kind computes, found once per kind.
    std::map<int, std::vector<int>> gamesOfKind;
    // The game whose check accepted the last key; -1 before the first.
    int lastGame = -1;

    const std::vector<int>& gamesComputedBy(int nodeKind);
};

#endif
