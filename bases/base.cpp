/*
 * Sets up a position database, empties it and checks its soundness. The container gets its kind
 * once, at construction, and a purge keeps it, dropping only the entries and the marks that
 * describe them.
 */
#include "bases/base.h"

#include "foundation/diagnostic.h"

#include <utility>

Base::Base(int mapKind, std::string name, std::string shortName, std::string fileHeader, int nodeKind, int index,
           bool isCheck)
    : entries(mapKind), mapKind(mapKind), name(std::move(name)), shortName(std::move(shortName)),
      fileHeader(std::move(fileHeader)), nodeKind(nodeKind), keyKind(nodeKind), index(index),
      isCheck(isCheck)
{
}

void Base::purge()
{
    entries.clear();
    // The entry it pointed to is gone, and checkInvariants rejects a cursor that is not on an
    // entry.
    cursor = PositionMap::noEntry;
    saved = true;
    checkState = Consistent;
}

bool Base::checkInvariants() const
{
    // Only the first broken rule is kept; the container's own check runs once these pass.
    const char* broken = nullptr;
    if (mapKind < PositionMap::ByteMap || mapKind > PositionMap::PositionSet || entries.kind() != mapKind)
        broken = "unknown container kind";
    else if (checkState < Consistent || checkState > Inconsistent)
        broken = "unknown check state";
    else if (cursor != PositionMap::noEntry && !entries.isEntry(cursor))
        broken = "the cursor is not on an entry";
    if (broken) {
        Diagnostic() << "Base::checkInvariants : " << broken << " in base #" << index;
        return false;
    }
    return entries.checkInvariants();
}
