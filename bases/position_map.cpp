#include "bases/position_map.h"

#include "foundation/diagnostic.h"

#include <algorithm>
#include <cstring>

namespace {

// Key and text lengths are stored as little-endian base-128 varints: one byte below 128.
std::size_t varintSize(std::size_t value)
{
    std::size_t size = 1;
    for (; value >= 0x80; value >>= 7)
        ++size;
    return size;
}

char* writeVarint(char* out, std::size_t value)
{
    for (; value >= 0x80; value >>= 7)
        *out++ = static_cast<char>((value & 0x7f) | 0x80);
    *out++ = static_cast<char>(value);
    return out;
}

const char* readVarint(const char* in, std::size_t& value)
{
    value = 0;
    unsigned shift = 0;
    unsigned char byte;
    do {
        byte = static_cast<unsigned char>(*in++);
        value |= static_cast<std::size_t>(byte & 0x7f) << shift;
        shift += 7;
    } while (byte & 0x80);
    return in;
}

std::string_view readSizedText(const char* record)
{
    std::size_t length;
    const char* text = readVarint(record, length);
    return {text, length};
}

// A text value in a map costs the offset of its record in the second arena.
constexpr std::size_t textPayloadSize = sizeof(std::uint64_t);
// How far ahead a pass over scattered records asks for the next ones.
constexpr std::size_t prefetchDistance = 16;
// Overwritten text values are reclaimed once they are half the text arena and at least this.
constexpr std::uint64_t compactionThreshold = RecordArena::windowSize;

bool fail(const char* reason)
{
    Diagnostic() << "PositionMap::checkInvariants : " << reason;
    return false;
}

} // namespace

bool PositionMap::insertPosition(std::string_view key)
{
    const std::uint64_t hash = HashIndex::hashOf(key);
    if (keyIndex.find(key, hash, keyText()) != noEntry)
        return false;
    addRecord(key, 0, hash);
    return true;
}

PositionMap::Entry PositionMap::storeByte(std::string_view key, unsigned char value)
{
    const std::uint64_t hash = HashIndex::hashOf(key);
    Entry entry = keyIndex.find(key, hash, keyText());
    if (entry == noEntry)
        entry = addRecord(key, 1, hash);
    keyRecords.at(entry)[payloadOffset(entry)] = static_cast<char>(value);
    return entry;
}

PositionMap::Entry PositionMap::storeText(std::string_view key, std::string_view value)
{
    const std::uint64_t hash = HashIndex::hashOf(key);
    Entry entry = keyIndex.find(key, hash, keyText());
    if (entry != noEntry) {
        overwriteText(entry, value);
        return entry;
    }
    entry = addRecord(key, textPayloadSize, hash);
    setTextRecord(entry, writeTextRecord(value));
    if (valueIndexBuilt)
        indexValue(entry);
    return entry;
}

std::string_view PositionMap::keyOf(Entry entry) const
{
    return readSizedText(keyRecords.at(entry));
}

unsigned char PositionMap::byteOf(Entry entry) const
{
    return static_cast<unsigned char>(keyRecords.at(entry)[payloadOffset(entry)]);
}

std::string_view PositionMap::textOf(Entry entry) const
{
    return readSizedText(textRecords.at(textRecordOf(entry)));
}

PositionMap::Entry PositionMap::entryAtRank(std::size_t rank)
{
    buildKeyOrder();
    return rank < keyOrder.size() ? keyOrder[rank] : noEntry;
}

PositionMap::Entry PositionMap::firstEntryWithText(std::string_view value)
{
    if (mapKind != TextMap)
        return noEntry;
    if (!valueIndexBuilt)
        buildValueIndex();
    return valueIndex.find(value, HashIndex::hashOf(value), valueText());
}

void PositionMap::clear()
{
    keyRecords.clear();
    textRecords.clear();
    keyIndex.clear();
    valueIndex.clear();
    valueIndexBuilt = false;
    keyOrder = {};
    keyOrderBuilt = false;
    count.store(0, std::memory_order_relaxed);
    abandonedTextBytes = 0;
}

void PositionMap::swapContents(PositionMap& other)
{
    std::swap(keyRecords, other.keyRecords);
    std::swap(textRecords, other.textRecords);
    keyIndex.swap(other.keyIndex);
    valueIndex.swap(other.valueIndex);
    std::swap(valueIndexBuilt, other.valueIndexBuilt);
    keyOrder.swap(other.keyOrder);
    std::swap(keyOrderBuilt, other.keyOrderBuilt);
    std::swap(abandonedTextBytes, other.abandonedTextBytes);
    const std::size_t otherCount = other.count.load(std::memory_order_relaxed);
    other.count.store(count.load(std::memory_order_relaxed), std::memory_order_relaxed);
    count.store(otherCount, std::memory_order_relaxed);
}

std::uint64_t PositionMap::memoryBytes() const
{
    return keyRecords.bytesReserved() + textRecords.bytesReserved() + keyIndex.memoryBytes()
        + valueIndex.memoryBytes() + keyOrder.capacity() * sizeof(Entry);
}

bool PositionMap::checkInvariants() const
{
    bool recordsHeld = true;
    keyIndex.forEachRecord([&](Entry entry) {
        recordsHeld = recordsHeld && keyRecords.holds(entry)
            && (mapKind != TextMap || textRecords.holds(textRecordOf(entry)));
    });
    if (!recordsHeld)
        return fail("an index slot points outside the records");
    if (keyIndex.size() != size())
        return fail("the entry count differs from the index");
    if (!keyIndex.isConsistent(keyText()))
        return fail("the hash index does not match its records");
    if (keyOrderBuilt && !keyOrderIsSorted())
        return fail("the key order is not the byte order of all keys");
    if (valueIndexBuilt && !valueIndexIsExact())
        return fail("the reverse index does not give the first key of every value");
    return true;
}

// Appends the record of a new key with room for its payload, and indexes it.
PositionMap::Entry PositionMap::addRecord(std::string_view key, std::size_t payloadSize, std::uint64_t hash)
{
    const Entry entry = keyRecords.allocate(varintSize(key.size()) + key.size() + payloadSize);
    char* out = writeVarint(keyRecords.at(entry), key.size());
    if (!key.empty())
        std::memcpy(out, key.data(), key.size());
    keyIndex.insertNew(entry, hash, keyText());
    count.store(count.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
    noteNewKey();
    return entry;
}

std::size_t PositionMap::payloadOffset(Entry entry) const
{
    const std::string_view key = keyOf(entry);
    return static_cast<std::size_t>(key.data() - keyRecords.at(entry)) + key.size();
}

std::uint64_t PositionMap::textRecordOf(Entry entry) const
{
    std::uint64_t textRecord;
    std::memcpy(&textRecord, keyRecords.at(entry) + payloadOffset(entry), sizeof textRecord);
    return textRecord;
}

void PositionMap::setTextRecord(Entry entry, std::uint64_t textRecord)
{
    std::memcpy(keyRecords.at(entry) + payloadOffset(entry), &textRecord, sizeof textRecord);
}

std::uint64_t PositionMap::writeTextRecord(std::string_view value)
{
    const std::uint64_t textRecord = textRecords.allocate(varintSize(value.size()) + value.size());
    char* out = writeVarint(textRecords.at(textRecord), value.size());
    if (!value.empty())
        std::memcpy(out, value.data(), value.size());
    return textRecord;
}

// Replaces a text value: in place when the length is the same, otherwise in a new record.
void PositionMap::overwriteText(Entry entry, std::string_view value)
{
    const std::string_view old = textOf(entry);
    if (old == value)
        return;
    if (valueIndexBuilt && valueIndex.find(old, HashIndex::hashOf(old), valueText()) == entry) {
        // Finding the next key with the old value would take a scan: rebuild when asked.
        valueIndex.clear();
        valueIndexBuilt = false;
    }
    if (old.size() == value.size()) {
        std::memcpy(const_cast<char*>(old.data()), value.data(), value.size());
    } else {
        abandonedTextBytes += varintSize(old.size()) + old.size();
        setTextRecord(entry, writeTextRecord(value));
        if (abandonedTextBytes >= compactionThreshold && abandonedTextBytes * 2 > textRecords.bytesAllocated())
            compactTexts();
    }
    if (valueIndexBuilt)
        indexValue(entry);
}

// Copies the live text values into a fresh arena, dropping the overwritten ones.
void PositionMap::compactTexts()
{
    RecordArena live;
    keyIndex.forEachRecord([&](Entry entry) {
        const std::string_view value = textOf(entry);
        const std::uint64_t textRecord = live.allocate(varintSize(value.size()) + value.size());
        std::memcpy(writeVarint(live.at(textRecord), value.size()), value.data(), value.size());
        setTextRecord(entry, textRecord);
    });
    std::swap(textRecords, live);
    abandonedTextBytes = 0;
}

// A new key makes the key order stale; free it rather than keep it half right.
void PositionMap::noteNewKey()
{
    if (keyOrderBuilt) {
        keyOrder = {};
        keyOrderBuilt = false;
    }
}

// Makes entry the reverse index's answer for its value when its key comes first.
void PositionMap::indexValue(Entry entry)
{
    const std::string_view value = textOf(entry);
    const std::uint64_t hash = HashIndex::hashOf(value);
    const std::size_t slot = valueIndex.locate(value, hash, valueText());
    const Entry indexed = valueIndex.recordAt(slot);
    if (indexed == noEntry)
        valueIndex.insertNew(entry, hash, valueText());
    else if (keyOf(entry) < keyOf(indexed))
        valueIndex.replaceAt(slot, entry);
}

// Sorts the entries by key as a multikey sort on 8-byte digits: each round sorts a run of
// entries by the digit at one depth, held in the sort array, so that the comparisons
// read no record; runs still tied go one digit deeper. Each record is read once per
// digit it shares with another key, instead of at every comparison.
void PositionMap::buildKeyOrder()
{
    if (keyOrderBuilt)
        return;
    std::vector<SortItem> items;
    items.reserve(size());
    keyIndex.forEachRecord([&](Entry entry) { items.push_back({0, entry}); });
    struct Run {
        std::size_t begin, end, depth;
    };
    std::vector<Run> pending{{0, items.size(), 0}};
    while (!pending.empty()) {
        const Run run = pending.back();
        pending.pop_back();
        for (std::size_t i = run.begin; i < run.end; ++i) {
            if (i + prefetchDistance < run.end)
                keyText().prefetch(items[i + prefetchDistance].entry());
            setDigit(items[i], run.depth);
        }
        std::sort(items.begin() + run.begin, items.begin() + run.end);
        for (std::size_t first = run.begin, last; first < run.end; first = last) {
            for (last = first + 1; last < run.end && items[last].sameDigit(items[first]); ++last) {
            }
            if (last - first > 1 && items[first].keyGoesOn())
                pending.push_back({first, last, run.depth + SortItem::digitSize});
        }
    }
    keyOrder.clear();
    keyOrder.reserve(items.size());
    for (const SortItem& item : items)
        keyOrder.push_back(item.entry());
    keyOrderBuilt = true;
}

// Reads the 8 key bytes from depth on, big-endian and padded with zeros, and how many the
// key really has there: a key ending inside the digit sorts before the longer keys it
// is a prefix of, and only keys having all 8 bytes can still tie at the next digit.
void PositionMap::setDigit(SortItem& item, std::size_t depth) const
{
    const std::string_view key = keyOf(item.entry());
    const std::size_t remaining = key.size() > depth ? key.size() - depth : 0;
    const std::size_t taken = std::min(remaining, SortItem::digitSize);
    unsigned char bytes[SortItem::digitSize] = {};
    if (taken > 0)
        std::memcpy(bytes, key.data() + depth, taken);
    std::uint64_t digit = 0;
    for (const unsigned char byte : bytes)
        digit = (digit << 8) | byte;
    item.digit = digit;
    item.entryAndLength = item.entry() | (static_cast<std::uint64_t>(taken) << SortItem::lengthShift);
}

void PositionMap::buildValueIndex()
{
    valueIndex.clear();
    keyIndex.forEachRecord([this](Entry entry) { indexValue(entry); });
    valueIndexBuilt = true;
}

bool PositionMap::keyOrderIsSorted() const
{
    if (keyOrder.size() != size())
        return false;
    for (std::size_t i = 0; i < keyOrder.size(); ++i) {
        if (find(keyOf(keyOrder[i])) != keyOrder[i])
            return false;
        if (i > 0 && !(keyOf(keyOrder[i - 1]) < keyOf(keyOrder[i])))
            return false;
    }
    return true;
}

bool PositionMap::valueIndexIsExact() const
{
    if (!valueIndex.isConsistent(valueText()))
        return false;
    bool exact = true;
    std::size_t firstHolders = 0;
    keyIndex.forEachRecord([&](Entry entry) {
        const std::string_view value = textOf(entry);
        const Entry indexed = valueIndex.find(value, HashIndex::hashOf(value), valueText());
        if (indexed == noEntry || find(keyOf(indexed)) != indexed || keyOf(entry) < keyOf(indexed)) {
            exact = false;
            return;
        }
        firstHolders += indexed == entry;
    });
    return exact && firstHolders == valueIndex.size();
}
