#ifndef VINX_GAMES_BOARDS_DOTS_CELLS_H
#define VINX_GAMES_BOARDS_DOTS_CELLS_H

#include <array>

// The letters and the neighbourhood of a Strings-and-Coins table.
namespace dots {

// The neighbours of a cell in the order the marking visits them: below, above, right, left.
// Opposite directions differ in their lowest bit.
constexpr std::array<int, 4> rowStep = {1, -1, 0, 0};
constexpr std::array<int, 4> columnStep = {0, 0, 1, -1};

inline bool isCoin(char cell) { return cell == 'A' || cell == 'B' || cell == 'C'; }
// A coin marked during the capture marking.
inline bool isCapturable(char cell) { return cell == 'U' || cell == 'V'; }
inline int arrowsOf(char cell) { return cell == 'A' ? 2 : cell == 'B' ? 1 : 0; }
inline bool isCoinPosition(int row, int column) { return row % 2 == 0 && column % 2 == 0; }

}

#endif
