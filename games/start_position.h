#ifndef VINX_GAMES_START_POSITION_H
#define VINX_GAMES_START_POSITION_H

#include "games/line.h"

#include <string>

// The start position published by the chosen game; written by the interface thread
// only while no computation runs.
struct StartPosition {
    Line line;
    std::string text;
    bool isString = false;
};

StartPosition& startPosition();

// Index of the game chosen in the interface, read by every game constructor.
extern int chosenGame;

#endif
