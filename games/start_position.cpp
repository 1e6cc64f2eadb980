/*
 * Holds the chosen game's index and the one shared start position.
 */
#include "games/start_position.h"

int chosenGame = 0;

StartPosition& startPosition()
{
    static StartPosition position;
    return position;
}
