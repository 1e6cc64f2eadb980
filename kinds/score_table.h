#ifndef VINX_KINDS_SCORE_TABLE_H
#define VINX_KINDS_SCORE_TABLE_H

#include "kinds/score_range.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// A transposition table of fixed size for the score bounds that only guide a search.
// It holds win bounds (minima), and loss bounds (maxima) when the databases do not.
// A key is recognised by a 64-bit hash and placed by a mix of it, so that an entry can be
// saved and placed again in a table of any size without its key; a bucket holds two entries,
// the first kept for the position of more coins (the larger search), the second taken by
// whatever comes. What the table loses costs work, never a result.
class ScoreTable {
public:
    struct Figures {
        std::uint64_t lookups = 0;
        std::uint64_t hits = 0;
        std::uint64_t stores = 0;
        std::size_t capacity = 0;
    };

    // Sets the size in megabytes (0 turns the table off) and empties it.
    void resize(int megabytes);
    // The same in bytes, at least one bucket of two entries when not 0.
    void resizeBytes(std::size_t bytes);
    void clear();
    bool isOn() const { return !buckets.empty(); }

    // The bounds held for key, if any.
    bool find(std::string_view key, ScoreRange& range);
    // Holds that the player to move makes sure of minimum coins from key, a position of
    // that many coins, beside the bounds held already.
    void raiseMinimum(std::string_view key, int minimum, int coins);
    // Holds that the player to move cannot make sure of more than maximum coins from key.
    void lowerMaximum(std::string_view key, int maximum, int coins);

    struct Entry {
        std::uint64_t check = 0;
        unsigned char minimum = 0;
        unsigned char maximum = 0;
        unsigned char coins = 0;
    };

    // Places an entry read from a file, merged with what its bucket holds for its check.
    void restore(const Entry& entry);
    // Calls visit(entry) for every entry held.
    template <typename Visit>
    void forEachEntry(Visit visit) const
    {
        for (const Bucket& bucket : buckets)
            for (const Entry* entry : {&bucket.deep, &bucket.recent})
                if (entry->check != 0)
                    visit(*entry);
    }

    const Figures& figures() const { return counts; }

private:
    struct Bucket {
        Entry deep;
        Entry recent;
    };

    Bucket& bucketOf(std::string_view key, std::uint64_t& check);
    Bucket& bucketOfCheck(std::uint64_t check);
    // The entry of bucket that holds check, or the place a new one of that many coins takes.
    static Entry& entryFor(Bucket& bucket, std::uint64_t check, int coins);
    // The entry that a new key of that many coins takes in bucket.
    static Entry& placeFor(Bucket& bucket, int coins);

    std::vector<Bucket> buckets;
    Figures counts;
};

#endif
