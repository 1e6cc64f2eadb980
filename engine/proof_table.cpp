/*
 * Keeps search numbers in buckets of four entries, addressed by a hash of the position's text.
 * store and restore both end in place, which updates, fills or replaces an entry within one
 * bucket, and find scans that same bucket. Until reset has given the table its size, entries are
 * dropped and find answers nullptr.
 */
#include "engine/proof_table.h"

#include <algorithm>
#include <functional>

std::uint64_t ProofTable::keyOf(std::string_view text)
{
    // 0 marks an empty slot.
    const std::uint64_t key = std::hash<std::string_view>()(text);
    return key == 0 ? 1 : key;
}

std::size_t ProofTable::entriesFor(std::size_t bytes)
{
    // With an Entry of 24 bytes a bucket takes 96: for 1000 bytes the count doubles to 8 buckets
    // (768 bytes) and stops before 16 (1536), giving 32 entries.
    std::size_t buckets = 1;
    while (buckets * 2 * bucketEntries * sizeof(Entry) <= bytes)
        buckets *= 2;
    return buckets * bucketEntries;
}

void ProofTable::reset(std::size_t bytes)
{
    const std::size_t count = entriesFor(bytes);
    entries = std::vector<Entry>(count);
    // The mask replaces a modulo only because the bucket count is a power of two.
    bucketMask = count / bucketEntries - 1;
    filled = 0;
}

void ProofTable::clear()
{
    std::fill(entries.begin(), entries.end(), Entry());
    filled = 0;
}

ProofTable::Entry* ProofTable::bucketOf(std::uint64_t key)
{
    // The high bits choose the bucket: the low ones of a string hash are the weaker.
    return entries.data() + ((key >> 20) & bucketMask) * bucketEntries;
}

const ProofTable::Entry* ProofTable::bucketOf(std::uint64_t key) const
{
    return entries.data() + ((key >> 20) & bucketMask) * bucketEntries;
}

const ProofTable::Entry* ProofTable::find(std::string_view text) const
{
    if (entries.empty())
        return nullptr;
    const std::uint64_t key = keyOf(text);
    const Entry* bucket = bucketOf(key);
    for (std::size_t i = 0; i < bucketEntries; ++i)
        if (bucket[i].key == key)
            return bucket + i;
    return nullptr;
}

void ProofTable::store(std::string_view text, std::uint32_t pn, std::uint32_t dn, std::uint32_t work, std::uint32_t turn)
{
    Entry entry;
    entry.key = keyOf(text);
    entry.pn = pn;
    entry.dn = dn;
    entry.work = work;
    entry.turn = turn;
    place(entry);
}

void ProofTable::restore(const Entry& entry)
{
    if (entry.key != 0)
        place(entry);
}

void ProofTable::place(const Entry& entry)
{
    if (entries.empty())
        return;
    Entry* bucket = bucketOf(entry.key);
    Entry* victim = bucket;
    for (std::size_t i = 0; i < bucketEntries; ++i) {
        if (bucket[i].key == entry.key) {
            // The work spent on a position adds up over its visits.
            const std::uint32_t work = bucket[i].work;
            bucket[i] = entry;
            bucket[i].work = work > UINT32_MAX - entry.work ? UINT32_MAX : work + entry.work;
            return;
        }
        // Slots fill from the front and none is emptied singly, so the key cannot lie beyond the
        // first empty one.
        if (bucket[i].key == 0) {
            ++filled;
            bucket[i] = entry;
            return;
        }
        // On equal work the earlier slot goes: of 7, 3, 3 and 9, the second entry is replaced.
        if (bucket[i].work < victim->work)
            victim = bucket + i;
    }
    *victim = entry;
}
