#ifndef VINX_KINDS_SCORE_TABLE_H
#define VINX_KINDS_SCORE_TABLE_H

#include "kinds/score_range.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// A transposition table of fixed size for the score bounds that only guide a search.
// A key is placed by one hash and recognised by a second one; a bucket holds two entries,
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

    const Figures& figures() const { return counts; }

private:
    struct Entry {
        std::uint64_t check = 0;
        unsigned char minimum = 0;
        unsigned char maximum = 0;
        unsigned char coins = 0;
    };
    struct Bucket {
        Entry deep;
        Entry recent;
    };

    Bucket& bucketOf(std::string_view key, std::uint64_t& check);
    // The entry that a new key of that many coins takes in bucket.
    static Entry& placeFor(Bucket& bucket, int coins);

    std::vector<Bucket> buckets;
    Figures counts;
};

#endif
