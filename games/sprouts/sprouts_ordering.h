#ifndef VINX_GAMES_SPROUTS_SPROUTS_ORDERING_H
#define VINX_GAMES_SPROUTS_SPROUTS_ORDERING_H

#include "games/line.h"

// Whether the line has more than 12 values and opens with six lone zeros, the six
// unused spots that the extended conjecture lets a position do without.
bool opensWithSixLoneZeros(const Line& line);

// The line without its six opening lone zeros (and what they leave of their region's
// end), repeated while it still opens with six of them.
Line conjectureReduction(const Line& line);

// An estimate of the number of children of a line, region by region, from the
// numbers of spots of its boundaries and its surface; saturated at the int range.
int estimatedChildren(const Line& line);

#endif
