/*
 * Keeps score ranges in a hash table of fixed size, in buckets of two entries. A key is reduced to
 * a 64-bit check, which both picks the bucket and identifies the entry, so the key itself is not
 * stored. Storing a bound finds or claims an entry and then only tightens it, while a full bucket
 * gives up an older entry. A range can thus vanish between a store and a find, and a miss says
 * nothing about the position.
 */
#include "kinds/score_table.h"

#include <algorithm>

namespace {

// The check of a key: FNV-1a; never 0, which marks an empty entry.
std::uint64_t checkOf(std::string_view key)
{
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : key) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash | 1;
}

// The place of a check: its bits mixed (the finaliser of SplitMix64), since the low bits
// of FNV-1a alone spread short keys badly.
std::uint64_t placeOf(std::uint64_t check)
{
    check ^= check >> 30;
    check *= 0xbf58476d1ce4e5b9ull;
    check ^= check >> 27;
    check *= 0x94d049bb133111ebull;
    return check ^ (check >> 31);
}

}

void ScoreTable::resize(int megabytes)
{
    resizeBytes(megabytes <= 0 ? 0 : static_cast<std::size_t>(megabytes) * 1024 * 1024);
}

void ScoreTable::resizeBytes(std::size_t bytes)
{
    // A power of two, so that a hash places a key with a mask.
    std::size_t count = bytes == 0 ? 0 : 1;
    // With room for 5 buckets, count goes 1, 2 and stops at 4, because 8 would not fit. A nonzero
    // size gives at least one bucket.
    while (count != 0 && (count * 2) * sizeof(Bucket) <= bytes)
        count *= 2;
    buckets.assign(count, Bucket());
    buckets.shrink_to_fit();
    counts = Figures();
    counts.capacity = 2 * count;
}

void ScoreTable::clear()
{
    buckets.assign(buckets.size(), Bucket());
    const std::size_t capacity = counts.capacity;
    counts = Figures();
    counts.capacity = capacity;
}

ScoreTable::Bucket& ScoreTable::bucketOf(std::string_view key, std::uint64_t& check)
{
    check = checkOf(key);
    return bucketOfCheck(check);
}

ScoreTable::Bucket& ScoreTable::bucketOfCheck(std::uint64_t check)
{
    // The mask needs at least one bucket: with none, size() - 1 wraps round and the index lies
    // outside the vector.
    return buckets[placeOf(check) & (buckets.size() - 1)];
}

bool ScoreTable::find(std::string_view key, ScoreRange& range)
{
    ++counts.lookups;
    std::uint64_t check = 0;
    const Bucket& bucket = bucketOf(key, check);
    for (const Entry* entry : {&bucket.deep, &bucket.recent}) {
        if (entry->check != check)
            continue;
        range.minimum = entry->minimum;
        range.maximum = entry->maximum;
        ++counts.hits;
        return true;
    }
    return false;
}

ScoreTable::Entry& ScoreTable::placeFor(Bucket& bucket, int coins)
{
    if (coins < bucket.deep.coins)
        return bucket.recent;
    // A position with at least as many coins takes the deep entry, and the one it displaces moves
    // down over the recent entry. Smaller positions overwrite only the recent one.
    bucket.recent = bucket.deep;
    return bucket.deep;
}

ScoreTable::Entry& ScoreTable::entryFor(Bucket& bucket, std::uint64_t check, int coins)
{
    if (bucket.deep.check == check)
        return bucket.deep;
    if (bucket.recent.check == check)
        return bucket.recent;
    Entry& entry = placeFor(bucket, coins);
    entry.check = check;
    // A claimed entry must drop the old key's bounds; it starts at 0 to coins, the widest range
    // possible.
    entry.minimum = 0;
    entry.maximum = static_cast<unsigned char>(coins);
    entry.coins = static_cast<unsigned char>(coins);
    return entry;
}

void ScoreTable::raiseMinimum(std::string_view key, int minimum, int coins)
{
    ++counts.stores;
    const std::uint64_t check = checkOf(key);
    Entry& entry = entryFor(bucketOfCheck(check), check, coins);
    if (minimum > entry.minimum)
        entry.minimum = static_cast<unsigned char>(minimum);
}

void ScoreTable::lowerMaximum(std::string_view key, int maximum, int coins)
{
    ++counts.stores;
    const std::uint64_t check = checkOf(key);
    Entry& entry = entryFor(bucketOfCheck(check), check, coins);
    // The clamp comes before the cast, since -1 would otherwise become 255.
    if (maximum < entry.maximum)
        entry.maximum = static_cast<unsigned char>(std::max(maximum, 0));
}

void ScoreTable::restore(const Entry& entry)
{
    if (!isOn() || entry.check == 0)
        return;
    Entry& held = entryFor(bucketOfCheck(entry.check), entry.check, entry.coins);
    held.minimum = std::max(held.minimum, entry.minimum);
    held.maximum = std::min(held.maximum, entry.maximum);
}
