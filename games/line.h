#ifndef VINX_GAMES_LINE_H
#define VINX_GAMES_LINE_H

#include <cstdint>
#include <vector>

// A position as the search nodes carry it; what the integers mean is the game's business.
using Line = std::vector<std::uint32_t>;

#endif
