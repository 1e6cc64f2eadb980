#ifndef VINX_GAMES_BOARDS_DOTS_LINE_MOVE_H
#define VINX_GAMES_BOARDS_DOTS_LINE_MOVE_H

#include <string>

// A move of a whole Dots-and-Boxes board as a player draws it. Dot rows and dot columns
// count from 1 at the top left: "row 2, column 3, horizontal" is the line on dot row 2
// above box column 3; "row 2, column 3, vertical" the line in box row 2 on dot column 3.
struct DotsLineMove {
    std::string name;
    // The child as the move leaves it, in the orientation of the parent.
    std::string child;
    // The lines of the parent whose children are this one, up to symmetry and the
    // simplifications; the name is that of the first of them.
    int lines = 1;
};

// What a player is sure of, in words: "secures 6 to 12 boxes", or for an exact value
// the score of the boxes still in play and who wins it.
std::string securedBoxesWords(int low, int high, int boxes);

#endif
