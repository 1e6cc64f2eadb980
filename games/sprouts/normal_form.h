#ifndef VINX_GAMES_SPROUTS_NORMAL_FORM_H
#define VINX_GAMES_SPROUTS_NORMAL_FORM_H

#include "games/line.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// The steps of the Sprouts normal form on bare lines. Each rewrites in place the line of
// one boundary, region or land, so that a position is normalised without building its
// regions and boundaries; the structure classes apply the same steps to their own lines.
// Scratch space is per thread: two threads may normalise at once.

// A part of a line: its first index and its number of values.
struct Piece {
    std::size_t start;
    std::size_t size;
};

// Sorts pieces of the values at base by their shape order, equal ones kept in order.
void sortPieces(const std::uint32_t* base, std::vector<Piece>& pieces);

// Numbers the letters of one class (0: 1-boundary, 1: 2-boundary, 2: 2-region and new
// letters) in the order of their first appearance in [begin, end); the answer tells
// whether a code changed.
bool renameLettersInOrder(std::uint32_t* begin, std::uint32_t* end, int kind);

// Gives each letter of 204 to 306 seen exactly twice in [begin, end) a code of its own
// from first on (after the codes of that class already present), in the order of first
// appearance; a code past capacity is fatal, with the given message.
void distinguishLettersSeenTwice(std::uint32_t* begin, std::uint32_t* end, std::uint32_t first,
                                 std::uint32_t capacity, const char* overflow);

// Turns the spots of a boundary to their smallest rotation in the shape order.
void turnToBestRotation(std::uint32_t* spots, std::size_t count);

// The smaller of the best rotations of the boundary and of its mirror image, the mirror
// image kept on a tie; for boundaries of non-orientable surfaces.
void turnToBestDirection(std::uint32_t* spots, std::size_t count);

// Classifies the letters of 204 to 306 of a region line: 1-boundary letters in each
// boundary, then 2-boundary letters across its boundaries.
void distinguishRegionLetters(Line& region);

// Puts a region line in canonical form: boundaries at their best rotation and sorted, and
// on an orientable surface the smaller of the region and its mirror image.
void canonicalizeRegionLine(Line& region);

// Removes what can no longer be played from a land line and classifies its letters.
void simplifyLandLine(Line& land);

// Groups the regions of a land line by the letters they share; with two groups or more
// the line becomes the groups, each ended by 310, and the answer is true.
bool splitLandLine(Line& land);

// Renames every letter of a land line in a fixed order and sorts its canonical regions,
// again until the line stays as it is.
void renameLandLine(Line& land);

#endif
