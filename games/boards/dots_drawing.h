#ifndef VINX_GAMES_BOARDS_DOTS_DRAWING_H
#define VINX_GAMES_BOARDS_DOTS_DRAWING_H

#include "games/boards/board_table.h"

#include <string>
#include <vector>

class DotsAndBoxes;

// A table that can be a board of boxes: two rows and two columns of boxes at least, and
// every coin's arrows can lie on its border sides.
bool fitsAsBoard(const BoardTable& table);
// A table of one row and three or seven columns: a pending pair (or two) of an opened
// chain, which the player to move takes or declines.
bool isPendingPairTable(const BoardTable& table);
// The component drawn as a board: the only one that fits as a board, beside which every
// other component is a pending pair; -1 when the position is drawn as coins.
int drawnBoardComponent(const DotsAndBoxes& game);

// What a drawing cannot show of a position's text, said in words beside it.
struct DotsDrawingNotes {
    // The boxes that the "J…K" prefix says the player to move has already won.
    int wonBoxes = 0;
    // The coins of the pending pairs beside a board drawn as such.
    int pendingBoxes = 0;
    // Chains and coins of another shape than a board, drawn as Strings-and-Coins.
    bool coinDrawing = false;

    // One short line per note, to fit under a drawing.
    std::vector<std::string> lines() const;
    // The same notes in whole sentences.
    std::string explanation() const;
};

// The notes of a position text, its prefix included.
DotsDrawingNotes dotsDrawingNotes(const std::string& position);

#endif
