#ifndef VINX_BASES_POSITION_MAP_H
#define VINX_BASES_POSITION_MAP_H

#include "bases/hash_index.h"
#include "bases/record_arena.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// The content of one base: a set of position texts, or a map from position text to a
// byte or to a text, in the byte order of the keys (unsigned bytes, a proper prefix
// first). Built for millions of entries looked up once per generated child:
// - every entry is one record in an arena: the key's length (a varint), the key, then
//   the byte value, or the offset of the text value in a second arena, or nothing;
// - a hash index finds a key's record;
// - the key order is a sorted array of records, made only when an ordered operation
//   asks for it and dropped by the next new key;
// - the reverse index (text value -> record of the first key holding it) is made by the
//   first reverse lookup and then kept up to date by new entries.
// An entry is named by its record offset, which stays valid until the map is cleared.
class PositionMap {
public:
    using Entry = std::uint64_t;
    static constexpr Entry noEntry = HashIndex::noRecord;
    enum Kind { ByteMap = 0, TextMap = 1, PositionSet = 2 };

    explicit PositionMap(int mapKind) : mapKind(mapKind) {}
    PositionMap(const PositionMap&) = delete;
    PositionMap& operator=(const PositionMap&) = delete;

    int kind() const { return mapKind; }
    // Safe to read from any thread while another one inserts.
    std::size_t size() const { return count.load(std::memory_order_relaxed); }

    Entry find(std::string_view key) const
    {
        return keyIndex.find(key, HashIndex::hashOf(key), keyText());
    }

    // Tells whether entry names a record of this map.
    bool isEntry(Entry entry) const { return keyRecords.holds(entry) && find(keyOf(entry)) == entry; }

    // Adds a key to a set; false when it was already there.
    bool insertPosition(std::string_view key);
    // Stores a value, adding the key or overwriting its value; returns the entry.
    Entry storeByte(std::string_view key, unsigned char value);
    Entry storeText(std::string_view key, std::string_view value);

    std::string_view keyOf(Entry entry) const;
    unsigned char byteOf(Entry entry) const;
    std::string_view textOf(Entry entry) const;

    // The entry of the given rank in key order, or noEntry past the end.
    Entry entryAtRank(std::size_t rank);
    // The first entry in key order whose text value is value, or noEntry.
    Entry firstEntryWithText(std::string_view value);

    // Calls visit(entry) for every entry in key order; visit must not insert.
    template <typename Visit>
    void forEachInKeyOrder(const Visit& visit)
    {
        buildKeyOrder();
        for (const Entry entry : keyOrder)
            visit(entry);
    }

    // Calls visit(entry) for every entry in no particular order, without building the key
    // order; entries made later have larger offsets.
    template <typename Visit>
    void forEachEntry(const Visit& visit) const
    {
        keyIndex.forEachRecord(visit);
    }

    void clear();
    // Exchanges the contents of two maps of the same kind.
    void swapContents(PositionMap& other);

    // Memory held by the containers, in bytes.
    std::uint64_t memoryBytes() const;
    // Checks the hash index, the key order and the reverse index against the records;
    // prints the first broken rule and returns false if one is broken.
    bool checkInvariants() const;

private:
    const int mapKind;
    RecordArena keyRecords;
    RecordArena textRecords;
    HashIndex keyIndex;
    HashIndex valueIndex;
    bool valueIndexBuilt = false;
    std::vector<Entry> keyOrder;
    bool keyOrderBuilt = false;
    std::atomic<std::size_t> count{0};
    // Bytes of text values left behind by overwrites, reclaimed by compactTexts.
    std::uint64_t abandonedTextBytes = 0;

    // The texts the two hash indices are looked up by: the key, or the text value.
    struct KeyText {
        const PositionMap* map;
        std::string_view operator()(Entry entry) const { return map->keyOf(entry); }
        void prefetch(Entry entry) const { __builtin_prefetch(map->keyRecords.at(entry)); }
    };
    struct ValueText {
        const PositionMap* map;
        std::string_view operator()(Entry entry) const { return map->textOf(entry); }
        void prefetch(Entry entry) const { __builtin_prefetch(map->keyRecords.at(entry)); }
    };
    KeyText keyText() const { return {this}; }
    ValueText valueText() const { return {this}; }

    // An entry as the key-order sort sees it: one 8-byte digit of its key, then how many
    // key bytes the digit holds (a shorter key comes first) above the entry itself.
    struct SortItem {
        static constexpr std::size_t digitSize = 8;
        static constexpr unsigned lengthShift = 60;
        std::uint64_t digit;
        std::uint64_t entryAndLength;

        Entry entry() const { return entryAndLength & ((std::uint64_t{1} << lengthShift) - 1); }
        bool sameDigit(const SortItem& other) const
        {
            return digit == other.digit && (entryAndLength >> lengthShift) == (other.entryAndLength >> lengthShift);
        }
        bool keyGoesOn() const { return (entryAndLength >> lengthShift) == digitSize; }
        // Entries tied on the digit keep an arbitrary order until the next round.
        bool operator<(const SortItem& other) const
        {
            return digit != other.digit ? digit < other.digit : entryAndLength < other.entryAndLength;
        }
    };
    static_assert(sizeof(SortItem) == 16, "the key-order sort moves 16-byte items");
    void setDigit(SortItem& item, std::size_t depth) const;

    Entry addRecord(std::string_view key, std::size_t payloadSize, std::uint64_t hash);
    std::size_t payloadOffset(Entry entry) const;
    std::uint64_t textRecordOf(Entry entry) const;
    void setTextRecord(Entry entry, std::uint64_t textRecord);
    std::uint64_t writeTextRecord(std::string_view value);
    void overwriteText(Entry entry, std::string_view value);
    void compactTexts();
    void noteNewKey();
    void indexValue(Entry entry);
    void buildKeyOrder();
    void buildValueIndex();
    bool keyOrderIsSorted() const;
    bool valueIndexIsExact() const;
};

#endif
