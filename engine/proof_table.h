#ifndef VINX_ENGINE_PROOF_TABLE_H
#define VINX_ENGINE_PROOF_TABLE_H

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// The proof and disproof numbers of positions that the depth-first proof-number search
// left, by the position's text, in a table of fixed size. An entry only guides the
// search: a lost entry or a collision of two texts costs work, never a wrong result.
// When a bucket is full, the entry that cost the least work to find goes.
class ProofTable {
public:
    static constexpr std::uint32_t infinity = UINT32_MAX;
    static constexpr std::size_t bucketEntries = 4;

    struct Entry {
        std::uint64_t key = 0;
        std::uint32_t pn = 0;
        std::uint32_t dn = 0;
        std::uint32_t work = 0;
        // The search's turn when the numbers were stored.
        std::uint32_t turn = 0;
    };

    // The number of entries of a table that fits in the given bytes: whole buckets, a
    // power of two of them, at least one.
    static std::size_t entriesFor(std::size_t bytes);
    // Empties the table and gives it the entries that fit in the given bytes.
    void reset(std::size_t bytes);
    void clear();

    // The entry of the text, or nullptr.
    const Entry* find(std::string_view text) const;
    void store(std::string_view text, std::uint32_t pn, std::uint32_t dn, std::uint32_t work, std::uint32_t turn);

    std::size_t size() const { return filled; }
    std::size_t capacity() const { return entries.size(); }
    std::size_t bytes() const { return entries.capacity() * sizeof(Entry); }
    const std::vector<Entry>& allEntries() const { return entries; }
    // Puts back an entry read from a file, by its stored key and with its turn.
    void restore(const Entry& entry);

    static std::uint64_t keyOf(std::string_view text);

private:
    std::vector<Entry> entries;
    std::size_t bucketMask = 0;
    std::size_t filled = 0;

    Entry* bucketOf(std::uint64_t key);
    const Entry* bucketOf(std::uint64_t key) const;
    void place(const Entry& entry);
};

#endif
