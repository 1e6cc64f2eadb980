#ifndef VINX_VOCABULARY_MOVE_ORDERING_H
#define VINX_VOCABULARY_MOVE_ORDERING_H

#include <string>
#include <vector>

// The bands of MoveOrdering::key in a check computation, from what the normal bases hold of
// a child: known losing children come first, then known winning ones, then the others. A
// shuffled check draws a key at random within its band.
namespace CheckPriority {
constexpr unsigned char LosingBand = 101;
constexpr unsigned char LosingSpread = 100;
constexpr unsigned char WinningBand = 51;
constexpr unsigned char WinningSpread = 50;
constexpr unsigned char OtherBand = 1;
constexpr unsigned char OtherSpread = 50;
}

// Sort key of a child among its siblings: filled just before sorting, emptied
// right after, because the node store may hold millions of them.
struct MoveOrdering {
    std::vector<int> param;           // game-specific ordering numbers, compared lexicographically
    std::string pos;                  // canonical position text, the tie-break
    unsigned char key = 0;            // priority, larger first; 0 when unset
    unsigned char conjecture = 0;     // set by Sprouts when the extended conjecture gives a hint
    std::vector<int> conjecturePosition;  // carried with the node, no part in the ordering
};

#endif
