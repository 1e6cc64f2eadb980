#ifndef VINX_BASES_BASE_H
#define VINX_BASES_BASE_H

#include "bases/position_map.h"

#include <string>

// One position database of the registry: its entries and what the interface shows of it.
// The container's kind is fixed at creation: a byte map, a text map or a position set.
struct Base {
    enum CheckState { Consistent = 0, NewPositions = 1, Inconsistent = 2 };

    Base(int mapKind, std::string name, std::string shortName, std::string fileHeader, int nodeKind, int index,
         bool isCheck);

    PositionMap entries;
    const int mapKind;
    // True after creation, a purge or a complete write to a file; false after any store.
    bool saved = true;
    int checkState = Consistent;
    const std::string name;
    const std::string shortName;
    const std::string fileHeader;
    // The computation kind whose merge rules apply when a file is loaded; -1 for none.
    const int nodeKind;
    // The computation kind whose games' position texts the keys must be on a file load: the
    // base's own kind, unless the base is shared by kinds and set apart; -1 for none.
    int keyKind;
    const int index;
    const bool isCheck;
    // Entry left by the last lookup or browse; noEntry when there is none.
    PositionMap::Entry cursor = PositionMap::noEntry;

    std::size_t size() const { return entries.size(); }
    bool hasMergeRule() const { return nodeKind >= 0; }
    // The index of the normal base of this base's pair.
    int normalIndex() const { return isCheck ? index - 1 : index; }

    // Empties the base and clears its marks.
    void purge();
    // Prints the first broken rule and returns false if the base is not sound.
    bool checkInvariants() const;
};

#endif
