#ifndef VINX_KINDS_REUSED_GAME_H
#define VINX_KINDS_REUSED_GAME_H

class BaseGame;

// The places where a kind keeps a game object from one child to the next.
enum class GameSlot { Position = 0, Child = 1, Component = 2 };

// A game of the chosen game, owned by the calling thread and kept for reuse: the kinds
// build one game per child, and building one clones the prototype and its buffers.
// The game holds whatever position it was last given; every use starts with setFromLine
// or setFromString, which replace the position.
BaseGame& reusedGame(GameSlot slot);
// Forgets the calling thread's kept games: built before a change of the game's settings,
// they would keep the former ones.
void forgetReusedGames();

#endif
