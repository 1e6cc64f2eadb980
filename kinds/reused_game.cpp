/*
 * Keeps three reusable game objects per thread, one for each slot, and builds one anew only on its
 * first use or when the index of the chosen game has changed.
 */
#include "kinds/reused_game.h"

#include "games/base_game.h"
#include "games/start_position.h"

#include <array>

namespace {

struct KeptGame {
    BaseGame game;
    int gameIndex = -1;
    bool built = false;
};

thread_local std::array<KeptGame, 3> keptGames;

}

BaseGame& reusedGame(GameSlot slot)
{
    KeptGame& kept = keptGames[static_cast<int>(slot)];
    if (!kept.built || kept.gameIndex != chosenGame) {
        kept.game = BaseGame(chosenGame);
        kept.gameIndex = chosenGame;
        kept.built = true;
    }
    return kept.game;
}

void forgetReusedGames() { keptGames = {}; }
