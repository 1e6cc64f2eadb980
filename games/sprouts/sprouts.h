#ifndef VINX_GAMES_SPROUTS_H
#define VINX_GAMES_SPROUTS_H

#include "games/sprouts/position.h"

// The registry knows the game as Sprouts; its class is the position.
using Sprouts = Position;

#endif
