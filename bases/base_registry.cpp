/*
 * Keeps bases in a deque as adjacent pairs and routes pair operations through addressed() and
 * single-base operations through exists(), so a wrong index ends in a diagnostic and a neutral
 * result. Lookups and gotoEntry() record two things, the current base and a cursor inside it, and
 * the current...() readers then answer from that shared state, so a lookup has to come before a
 * read. Stores lock the mutex, check the base's kind, optionally compare a check value with the
 * normal base, then write and clear saved. The private helpers take no lock and rely on their
 * callers for it.
 */
#include "bases/base_registry.h"

#include "foundation/diagnostic.h"

namespace {

// Returns false in all cases, so a broken rule can be reported and answered in one return
// statement.
bool fail(const char* reason, int index)
{
    Diagnostic() << "BaseRegistry::checkInvariants : " << reason << " at base #" << index;
    return false;
}

// Relies on the numeric order of the CheckState values: a state met later replaces the mark when
// it is greater, so a new position found after an inconsistency does not hide it.
void raiseCheckState(Base& twin, Base::CheckState met)
{
    if (met > twin.checkState)
        twin.checkState = met;
}

} // namespace

BaseRegistry& BaseRegistry::instance()
{
    // The local static is built on the first call, and the language makes that initialization
    // happen once even if several threads arrive together.
    static BaseRegistry registry;
    return registry;
}

int BaseRegistry::createBasePair(int mapKind, const std::string& name, const std::string& shortName,
                                 const std::string& fileHeader, int nodeKind)
{
    QMutexLocker lock(&registryMutex);
    // Taken before the appends, so it is the place the normal base is about to get: with 4 bases
    // present the normal base becomes 4 and its twin 5. Both appends stay under one lock, which
    // keeps the pair adjacent.
    const int normalIndex = static_cast<int>(bases.size());
    bases.emplace_back(mapKind, name, shortName, fileHeader, nodeKind, normalIndex, false);
    // The two suffixes differ in case, and checkInvariants() compares them exactly, so a change
    // here must be made there too.
    bases.emplace_back(mapKind, name + " Check", shortName + " check", fileHeader, nodeKind, normalIndex + 1, true);
    return normalIndex;
}

void BaseRegistry::setKeyKind(int normalIndex, int nodeKind)
{
    QMutexLocker lock(&registryMutex);
    if (Base* normal = addressed(normalIndex, false, "setKeyKind")) {
        normal->keyKind = nodeKind;
        // addressed() has accepted an even, existing index, and bases are appended in pairs, so
        // the next place is the twin. Both must get the same key kind, or checkInvariants()
        // rejects the pair.
        bases[normalIndex + 1].keyKind = nodeKind;
    }
}

int BaseRegistry::baseCount() const
{
    return static_cast<int>(bases.size());
}

Base* BaseRegistry::base(int index)
{
    return exists(index, "base") ? &bases[index] : nullptr;
}

const Base* BaseRegistry::base(int index) const
{
    return exists(index, "base") ? &bases[index] : nullptr;
}

bool BaseRegistry::findPosition(std::string_view position, int normalIndex, bool isCheck)
{
    Base* target = addressed(normalIndex, isCheck, "findPosition");
    if (!target)
        return false;
    // The base becomes current even when the position is missing. For a map the cursor is then
    // noEntry, so a following value read gives 0 or an empty text and not the value of an earlier
    // lookup.
    currentIndex = target->index;
    const PositionMap::Entry entry = target->entries.find(position);
    if (target->mapKind != PositionMap::PositionSet)
        target->cursor = entry;
    return entry != PositionMap::noEntry;
}

// A stored byte can itself be 0, so the result of findPosition() is what tells a stored 0 from a
// missing entry.
unsigned char BaseRegistry::currentByteValue() const
{
    const Base* base = current();
    if (!base || base->mapKind != PositionMap::ByteMap || base->cursor == PositionMap::noEntry)
        return 0;
    return base->entries.byteOf(base->cursor);
}

std::string BaseRegistry::currentStringValue() const
{
    const Base* base = current();
    if (!base || base->mapKind != PositionMap::TextMap || base->cursor == PositionMap::noEntry)
        return {};
    return std::string(base->entries.textOf(base->cursor));
}

// Answers for text maps alone, as the companion of findKeyOfValue(); currentEntryKey() gives the
// key for a base of any kind.
std::string BaseRegistry::currentKey() const
{
    const Base* base = current();
    if (!base || base->mapKind != PositionMap::TextMap || base->cursor == PositionMap::noEntry)
        return {};
    return std::string(base->entries.keyOf(base->cursor));
}

bool BaseRegistry::findKeyOfValue(std::string_view value, int normalIndex, bool isCheck)
{
    Base* target = addressed(normalIndex, isCheck, "findKeyOfValue");
    // A refused base returns before currentIndex is touched, so the former current base and its
    // cursor stay readable.
    if (!target || target->mapKind != PositionMap::TextMap)
        return false;
    currentIndex = target->index;
    target->cursor = target->entries.firstEntryWithText(value);
    return target->cursor != PositionMap::noEntry;
}

void BaseRegistry::storePosition(std::string_view position, int normalIndex, bool isCheck, bool reportNew)
{
    QMutexLocker lock(&registryMutex);
    Base* target = addressed(normalIndex, isCheck, "storePosition");
    if (!target || target->mapKind != PositionMap::PositionSet)
        return;
    // A set has no values to compare, so the one thing a check can meet here is a position the
    // normal base lacks. The test looks in the normal base, not the twin, so storing the same new
    // position twice reports it twice.
    if (isCheck && reportNew && bases[normalIndex].entries.find(position) == PositionMap::noEntry) {
        raiseCheckState(*target, Base::NewPositions);
        Diagnostic() << "New: " << position;
    }
    target->entries.insertPosition(position);
    // Cleared even when the position was already there and the set did not grow.
    target->saved = false;
}

void BaseRegistry::storeByteValue(std::string_view position, unsigned char value, int normalIndex, bool isCheck,
                                  bool reportNew)
{
    QMutexLocker lock(&registryMutex);
    Base* target = addressed(normalIndex, isCheck, "storeByteValue");
    if (!target || target->mapKind != PositionMap::ByteMap)
        return;
    if (isCheck && reportNew)
        reportByteCheck(*target, position, value);
    target->entries.storeByte(position, value);
    target->saved = false;
}

void BaseRegistry::storeStringValue(std::string_view position, std::string_view value, int normalIndex,
                                    bool isCheck, bool reportNew)
{
    QMutexLocker lock(&registryMutex);
    Base* target = addressed(normalIndex, isCheck, "storeStringValue");
    if (!target || target->mapKind != PositionMap::TextMap)
        return;
    if (isCheck && reportNew)
        reportTextCheck(*target, position, value);
    target->entries.storeText(position, value);
    target->saved = false;
}

void BaseRegistry::reportCheck(int twinIndex, Base::CheckState met, const std::string& line)
{
    QMutexLocker lock(&registryMutex);
    if (!exists(twinIndex, "reportCheck"))
        return;
    raiseCheckState(bases[twinIndex], met);
    Diagnostic() << line;
}

std::int64_t BaseRegistry::baseSize(int index) const
{
    // An index without a base counts as size 0, so baseIsEmpty() answers true for it, after the
    // diagnostic.
    return exists(index, "baseSize") ? static_cast<std::int64_t>(bases[index].size()) : 0;
}

bool BaseRegistry::baseIsEmpty(int index) const
{
    return baseSize(index) == 0;
}

void BaseRegistry::purgeBase(int index)
{
    QMutexLocker lock(&registryMutex);
    if (exists(index, "purgeBase"))
        bases[index].purge();
}

void BaseRegistry::purgeEntries(int index)
{
    QMutexLocker lock(&registryMutex);
    if (!exists(index, "purgeEntries"))
        return;
    // Read before the purge, which clears the check state, and put back after it.
    const int met = bases[index].checkState;
    bases[index].purge();
    bases[index].checkState = met;
}

void BaseRegistry::moveCheckToNormal(int twinIndex, int normalIndex)
{
    QMutexLocker lock(&registryMutex);
    if (!exists(twinIndex, "moveCheckToNormal") || !exists(normalIndex, "moveCheckToNormal"))
        return;
    Base* twin = &bases[twinIndex];
    Base* normal = &bases[normalIndex];
    // Moving a base onto itself would purge the very entries to be moved, and entries are swapped
    // whole, so both sides must be of one map kind.
    if (twin == normal || twin->mapKind != normal->mapKind) {
        Diagnostic() << "BaseRegistry::moveCheckToNormal : Trying to move base #" << twinIndex << " into base #"
                  << normalIndex;
        return;
    }
    // The normal base is emptied first so that the swap hands the twin an empty map. With 3 normal
    // and 5 twin entries, the normal base goes to 0 and then 5, while the twin goes from 5 to 0.
    normal->purge();
    normal->entries.swapContents(twin->entries);
    twin->purge();
}

std::int64_t BaseRegistry::totalPositions() const
{
    std::int64_t total = 0;
    for (const Base& base : bases)
        total += static_cast<std::int64_t>(base.size());
    return total;
}

bool BaseRegistry::allBasesSaved() const
{
    // Takes an empty name to mean that nothing is unsaved, so bases need short names that are not
    // empty.
    return firstUnsavedShortName().empty();
}

std::string BaseRegistry::firstUnsavedShortName() const
{
    for (const Base& base : bases)
        if (!base.saved)
            return base.shortName;
    return {};
}

bool BaseRegistry::gotoEntry(std::int64_t i, int index)
{
    if (!exists(index, "gotoEntry"))
        return false;
    Base* base = &bases[index];
    // A rank equal to the size passes this test: with 3 entries, -1 and 4 return with nothing
    // changed, while 3 still makes the base current and moves its cursor.
    if (i < 0 || i > static_cast<std::int64_t>(base->size()))
        return false;
    currentIndex = index;
    base->cursor = base->entries.entryAtRank(static_cast<std::size_t>(i));
    return base->cursor != PositionMap::noEntry;
}

std::string BaseRegistry::currentEntryKey() const
{
    const Base* base = current();
    if (!base || base->cursor == PositionMap::noEntry)
        return {};
    return std::string(base->entries.keyOf(base->cursor));
}

std::string BaseRegistry::currentEntryValueText() const
{
    const Base* base = current();
    if (!base || base->cursor == PositionMap::noEntry)
        return {};
    if (base->mapKind == PositionMap::ByteMap)
        return std::to_string(base->entries.byteOf(base->cursor));
    if (base->mapKind == PositionMap::TextMap)
        return std::string(base->entries.textOf(base->cursor));
    return {};
}

void BaseRegistry::forEachKey(int index, const std::function<void(std::string_view)>& visit)
{
    if (!exists(index, "forEachKey"))
        return;
    PositionMap& entries = bases[index].entries;
    // The visitor receives a view that does not own its characters, so one that keeps a key beyond
    // the call should copy it.
    entries.forEachInKeyOrder([&](PositionMap::Entry entry) { visit(entries.keyOf(entry)); });
}

bool BaseRegistry::checkInvariants() const
{
    if (currentIndex < -1 || currentIndex >= baseCount())
        return fail("the current base does not exist", currentIndex);
    for (int i = 0; i < baseCount(); ++i) {
        const Base& base = bases[i];
        // Places alternate, 0 normal, 1 twin, 2 normal; the index arithmetic of addressed() and of
        // the check reports depends on this.
        if (base.index != i || base.isCheck != (i % 2 == 1))
            return fail("the index or the check flag is not the base's place", i);
        if (base.isCheck) {
            // The test above has shown that a check base sits at an odd place, so i is at least 1
            // here.
            const Base& normal = bases[i - 1];
            if (base.mapKind != normal.mapKind || base.fileHeader != normal.fileHeader
                || base.nodeKind != normal.nodeKind || base.keyKind != normal.keyKind || base.name != normal.name + " Check"
                || base.shortName != normal.shortName + " check")
                return fail("the check base is not the twin of its normal base", i);
        }
        if (!base.checkInvariants())
            return false;
    }
    return true;
}

// The base a pair operation addresses: the normal base, or its twin when isCheck.
Base* BaseRegistry::addressed(int normalIndex, bool isCheck, const char* operation)
{
    // Index 4 gives base 4, or 5 with isCheck. Index 3 is refused even if that base exists,
    // because a twin is reached through its normal base and the flag.
    const int index = normalIndex + (isCheck ? 1 : 0);
    if (normalIndex < 0 || normalIndex % 2 != 0 || index >= baseCount()) {
        Diagnostic() << "BaseRegistry::" << operation << " : Trying to use an incorrect base #" << normalIndex;
        return nullptr;
    }
    return &bases[index];
}

// Tells whether a base has that index; says so on the diagnostic sink when none has.
bool BaseRegistry::exists(int index, const char* operation) const
{
    if (index >= 0 && index < baseCount())
        return true;
    Diagnostic() << "BaseRegistry::" << operation << " : Trying to use an incorrect base #" << index;
    return false;
}

const Base* BaseRegistry::current() const
{
    // Only the lower bound needs a test: currentIndex is -1 until a lookup or browse succeeds in
    // addressing a base, is set from checked indices, and bases are not removed.
    return currentIndex < 0 ? nullptr : &bases[currentIndex];
}

// A byte stored in a check twin is compared with the normal base: a different value
// marks the twin inconsistent, a missing one marks it as holding new positions.
void BaseRegistry::reportByteCheck(Base& twin, std::string_view position, unsigned char value)
{
    Base& normal = bases[twin.index - 1];
    // Moves the normal base's own cursor but leaves currentIndex alone. If the normal base is the
    // current one, a value read after a reporting check store therefore sees this position's
    // entry.
    normal.cursor = normal.entries.find(position);
    if (normal.cursor == PositionMap::noEntry) {
        raiseCheckState(twin, Base::NewPositions);
        // The cast passes the byte on as an int, so that it reads as a number and not as a
        // character.
        Diagnostic() << "New: " << position << " " << static_cast<int>(value);
    } else if (normal.entries.byteOf(normal.cursor) != value) {
        raiseCheckState(twin, Base::Inconsistent);
        Diagnostic() << "Inconsistent: " << position << " " << static_cast<int>(value);
    }
}

// Works as reportByteCheck() does, with texts compared in full; an equal value leaves the mark as
// it is and prints nothing.
void BaseRegistry::reportTextCheck(Base& twin, std::string_view position, std::string_view value)
{
    Base& normal = bases[twin.index - 1];
    normal.cursor = normal.entries.find(position);
    if (normal.cursor == PositionMap::noEntry) {
        raiseCheckState(twin, Base::NewPositions);
        Diagnostic() << "New: " << position << " " << value;
    } else if (normal.entries.textOf(normal.cursor) != value) {
        raiseCheckState(twin, Base::Inconsistent);
        Diagnostic() << "Inconsistent: " << position << " " << value;
    }
}
