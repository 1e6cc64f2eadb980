#ifndef VINX_GAMES_GAME_REGISTRY_H
#define VINX_GAMES_GAME_REGISTRY_H

// Registers the three games once, in their fixed order; later calls do nothing.
void registerAllGames();

#endif
