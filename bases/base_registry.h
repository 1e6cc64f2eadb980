#ifndef VINX_BASES_BASE_REGISTRY_H
#define VINX_BASES_BASE_REGISTRY_H

#include "bases/base.h"

#include <QMutex>

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>

// The process-wide registry of position databases. Bases come in pairs: a normal base
// at an even index and its check twin right after it. Operations that address a pair
// take the normal base's index and a check flag that selects the twin. Records are
// never removed, so indices stay valid for the life of the process.
//
// Stores, purges, moves and file writes hold registryMutex; lookups, cursor reads and
// browsing do not, which is sound because only the computation thread uses them while a
// computation runs and the interface uses them only while none runs. Sizes may be read
// from any thread at any time.
class BaseRegistry {
public:
    static BaseRegistry& instance();

    QMutex registryMutex;

    // Appends a normal base and its check twin; returns the normal base's index.
    int createBasePair(int mapKind, const std::string& name, const std::string& shortName,
                       const std::string& fileHeader, int nodeKind);
    // Has a file load check the keys of both bases of a pair as position texts of the
    // games of that computation kind (-1: no check), whatever kind merges them.
    void setKeyKind(int normalIndex, int nodeKind);
    int baseCount() const;
    // The base of that index, or nullptr after a diagnostic when there is none.
    Base* base(int index);
    const Base* base(int index) const;
    // The base touched by the last lookup or browse, or -1.
    int currentBase() const { return currentIndex; }

    // Looks a position up; makes the base current and, for a map, leaves its cursor on the
    // entry (a set's cursor does not move).
    bool findPosition(std::string_view position, int normalIndex, bool isCheck);
    // Values at the cursor of the current base; 0 or an empty text without an entry there.
    unsigned char currentByteValue() const;
    std::string currentStringValue() const;
    std::string currentKey() const;
    // Text maps: finds the first key, in key order, whose value is value, makes the base
    // current and leaves the cursor on it. False for other kinds.
    bool findKeyOfValue(std::string_view value, int normalIndex, bool isCheck);

    // Store or overwrite, and clear saved; a check store with reportNew compares with the
    // normal base first and reports new and inconsistent positions on the diagnostic sink.
    // A store into a base of another kind does nothing.
    void storePosition(std::string_view position, int normalIndex, bool isCheck, bool reportNew);
    void storeByteValue(std::string_view position, unsigned char value, int normalIndex, bool isCheck,
                        bool reportNew);
    void storeStringValue(std::string_view position, std::string_view value, int normalIndex, bool isCheck,
                          bool reportNew);

    // Marks a check twin with what a kind's own comparison of a re-proved value with the
    // normal bases met, and writes the line to the diagnostic sink. A twin's mark only
    // rises, here as in the stores: an inconsistency met stays shown.
    void reportCheck(int twinIndex, Base::CheckState met, const std::string& line);

    std::int64_t baseSize(int index) const;
    bool baseIsEmpty(int index) const;
    // Empties a base, marks it saved and clears its check state.
    void purgeBase(int index);
    // Empties a base and marks it saved, but keeps the mark of what a check met in it.
    void purgeEntries(int index);
    // Replaces the normal base's entries by the twin's and empties the twin.
    void moveCheckToNormal(int twinIndex, int normalIndex);
    // Sum of the sizes of all bases, twins included.
    std::int64_t totalPositions() const;
    bool allBasesSaved() const;
    // The short name of the first base not saved, or an empty text.
    std::string firstUnsavedShortName() const;

    // Makes the base current and puts its cursor on the entry of rank i in key order.
    // False when there is no such entry; a rank outside 0..size leaves everything as it was.
    bool gotoEntry(std::int64_t i, int index);
    std::string currentEntryKey() const;
    // The value at the cursor as text: a byte in decimal, a text as is, nothing for a set.
    std::string currentEntryValueText() const;
    // Calls visit(key) for every key of a base in key order.
    void forEachKey(int index, const std::function<void(std::string_view)>& visit);

    // Prints the first broken rule and returns false if a base or the pairing is unsound.
    bool checkInvariants() const;

private:
    BaseRegistry() = default;

    // A deque never moves its elements, so a Base& stays valid as pairs are added.
    std::deque<Base> bases;
    int currentIndex = -1;

    Base* addressed(int normalIndex, bool isCheck, const char* operation);
    bool exists(int index, const char* operation) const;
    const Base* current() const;
    void reportByteCheck(Base& twin, std::string_view position, unsigned char value);
    void reportTextCheck(Base& twin, std::string_view position, std::string_view value);
};

#endif
