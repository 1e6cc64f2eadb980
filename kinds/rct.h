#ifndef VINX_KINDS_RCT_H
#define VINX_KINDS_RCT_H

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The record naming a canonical or reduced canonical game tree: the tree's level
// (without its plusOne) and its number among the trees of that level in one children
// database, or 0 for a nim-heap. Two positions have the same tree exactly when they
// have equal records. misereWin is kept in RCT mode only and takes no part in order
// or equality.
struct Rct {
    static constexpr int maxDepth = 200;

    unsigned char depth = 0;
    std::uint32_t identifier = 0;
    bool plusOne = false;
    bool misereWin = false;

    // The nim-heap of size n: *0 is the tree of a position without moves.
    static Rct nimHeap(int n);

    int level() const { return depth + (plusOne ? 1 : 0); }
    bool isNimHeap() const { return identifier == 0; }
    bool isZero() const { return identifier == 0 && depth == 0 && !plusOne; }
    // The same tree with its nim-heap of size 1 added or taken away.
    Rct withPlusOneInverted() const;

    bool operator<(const Rct& other) const
    {
        if (depth != other.depth)
            return depth < other.depth;
        if (plusOne != other.plusOne)
            return plusOne < other.plusOne;
        return identifier < other.identifier;
    }
    bool operator==(const Rct& other) const
    {
        return depth == other.depth && identifier == other.identifier && plusOne == other.plusOne;
    }
    bool operator!=(const Rct& other) const { return !(*this == other); }
};

static_assert(sizeof(Rct) <= 12, "records are held in the sums of every misere node");

// Records in ascending order. A set holds each record once; a multiset may repeat one.
using RctSet = std::vector<Rct>;

// Sorts records and keeps each one once.
void makeSet(RctSet& records);
bool setContains(const RctSet& set, const Rct& record);

// Texts: a nim-heap is its decimal level ("0", "5"); another tree is depth-identifier,
// in RCT mode followed by "+1" when plusOne is set and by -W or -L for its misère outcome:
// '4-17-W', '4-17+1-L'; CT mode: '4-17'.
std::string rctText(const Rct& record, bool rctMode);
void appendRctText(std::string& text, const Rct& record, bool rctMode);
// Reads a record text; false, leaving record unspecified, when the text is not one.
bool parseRct(std::string_view text, bool rctMode, Rct& record);
Rct parseRct(std::string_view text, bool rctMode);

// Whether the player to move in the tree loses in misère play: a nim-heap of size 1, or a
// reduced tree whose record says L.
bool misereLoses(const Rct& record);
// A record as the children lists show it: "tree " and its text (a nim-heap as "*n"), and
// with reduced trees the misère outcome for the player to move: "tree 4-17-L, misère Loss".
std::string treeDescription(const Rct& record, bool rctMode);

// The record texts of a set in ascending order, separated by single blanks.
std::string childrenText(const RctSet& children, bool rctMode);
void appendChildrenText(std::string& text, const RctSet& children, bool rctMode);
// Reads a children text into a set; false when an item is not a record text.
bool parseChildren(std::string_view text, bool rctMode, RctSet& children);

#endif
