#ifndef VINX_BASES_HASH_INDEX_H
#define VINX_BASES_HASH_INDEX_H

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

// Open-addressing hash table (linear probing) of record offsets, looked up by a text that
// the caller reads from a record: textOf(record) gives it, textOf.prefetch(record)
// announces the read. It stores no text itself: a slot is one 64-bit word, the record
// offset + 1 in its low 40 bits (0 marks an empty slot) and 24 bits of the text's hash
// above, which settle almost every probe without touching the record. At most three
// quarters of the slots are used. Entries are never removed one by one, so no
// tombstones are needed.
class HashIndex {
public:
    static constexpr std::uint64_t noRecord = ~std::uint64_t{0};
    static constexpr std::size_t noSlot = ~std::size_t{0};

    static std::uint64_t hashOf(std::string_view text) { return std::hash<std::string_view>{}(text); }

    std::size_t size() const { return count; }
    std::size_t capacity() const { return table.size(); }
    std::uint64_t memoryBytes() const { return table.capacity() * sizeof(std::uint64_t); }

    // Gives the slot that holds text, or the empty slot where it belongs (noSlot when the
    // table has no slot at all).
    template <typename TextOf>
    std::size_t locate(std::string_view text, std::uint64_t hash, const TextOf& textOf) const
    {
        if (table.empty())
            return noSlot;
        const std::uint64_t tag = tagOf(hash);
        const std::size_t mask = table.size() - 1;
        for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
            const std::uint64_t slot = table[i];
            if (slot == 0 || ((slot >> offsetBits) == tag && textOf(recordOf(slot)) == text))
                return i;
        }
    }

    // The record in a slot given by locate, or noRecord for an empty or missing slot.
    std::uint64_t recordAt(std::size_t slotIndex) const
    {
        return slotIndex == noSlot || table[slotIndex] == 0 ? noRecord : recordOf(table[slotIndex]);
    }

    template <typename TextOf>
    std::uint64_t find(std::string_view text, std::uint64_t hash, const TextOf& textOf) const
    {
        return recordAt(locate(text, hash, textOf));
    }

    // Points an occupied slot to another record with the same text.
    void replaceAt(std::size_t slotIndex, std::uint64_t record)
    {
        table[slotIndex] = (table[slotIndex] & ~offsetMask) | (record + 1);
    }

    // Adds a record whose text is not in the table yet; grows the table first when it
    // would be more than three quarters full.
    template <typename TextOf>
    void insertNew(std::uint64_t record, std::uint64_t hash, const TextOf& textOf)
    {
        if ((count + 1) * 4 > table.size() * 3)
            grow(textOf);
        place(record, hash);
        ++count;
    }

    // Calls visit(record) for every record, in slot order.
    template <typename Visit>
    void forEachRecord(const Visit& visit) const
    {
        for (const std::uint64_t slot : table)
            if (slot != 0)
                visit(recordOf(slot));
    }

    // Tells whether the record in every occupied slot is reached by probing from its
    // text's home slot, carries its text's tag, and is the only one with its text.
    template <typename TextOf>
    bool isConsistent(const TextOf& textOf) const
    {
        std::size_t occupied = 0;
        for (std::size_t i = 0; i < table.size(); ++i) {
            if (table[i] == 0)
                continue;
            ++occupied;
            const std::string_view text = textOf(recordOf(table[i]));
            const std::uint64_t hash = hashOf(text);
            if ((table[i] >> offsetBits) != tagOf(hash) || locate(text, hash, textOf) != i)
                return false;
        }
        return occupied == count && (table.empty() || (table.size() & (table.size() - 1)) == 0);
    }

    void clear()
    {
        table.clear();
        table.shrink_to_fit();
        count = 0;
    }

    void swap(HashIndex& other) noexcept
    {
        table.swap(other.table);
        std::swap(count, other.count);
    }

private:
    static constexpr unsigned offsetBits = 40;
    static constexpr std::uint64_t offsetMask = (std::uint64_t{1} << offsetBits) - 1;
    static constexpr std::size_t initialCapacity = 16;

    std::vector<std::uint64_t> table;
    std::size_t count = 0;

    static std::uint64_t tagOf(std::uint64_t hash) { return hash >> offsetBits; }
    static std::uint64_t recordOf(std::uint64_t slot) { return (slot & offsetMask) - 1; }

    void place(std::uint64_t record, std::uint64_t hash)
    {
        const std::size_t mask = table.size() - 1;
        std::size_t i = hash & mask;
        while (table[i] != 0)
            i = (i + 1) & mask;
        table[i] = (tagOf(hash) << offsetBits) | (record + 1);
    }

    // Doubles the table; the hashes are recomputed from the records' texts.
    template <typename TextOf>
    void grow(const TextOf& textOf)
    {
        std::vector<std::uint64_t> old(table.empty() ? initialCapacity : table.size() * 2, 0);
        old.swap(table);
        // Records are scattered: ask for them a few slots ahead so their reads overlap.
        constexpr std::size_t ahead = 16;
        for (std::size_t i = 0; i < old.size(); ++i) {
            if (i + ahead < old.size() && old[i + ahead] != 0)
                textOf.prefetch(recordOf(old[i + ahead]));
            if (old[i] != 0)
                place(recordOf(old[i]), hashOf(textOf(recordOf(old[i]))));
        }
    }
};

#endif
