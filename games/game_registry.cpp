/*
 * Registers the games inside a static initialiser, which runs once even if threads call together.
 */
#include "games/game_registry.h"

#include "games/base_game.h"
#include "games/boards/cram.h"
#include "games/boards/dots_and_boxes.h"
#include "games/sprouts/sprouts.h"

#include <cassert>

void registerAllGames()
{
    static const bool registered = [] {
        // The order matters: each returned number must equal that game's constant. With NDEBUG the
        // assert vanishes, leaving the variables unused.
        [[maybe_unused]] const int dots = registerGame(std::make_unique<DotsAndBoxes>());
        [[maybe_unused]] const int cram = registerGame(std::make_unique<Cram>());
        [[maybe_unused]] const int sprouts = registerGame(std::make_unique<Sprouts>());
        assert(dots == DotsAndBoxesGame && cram == CramGame && sprouts == SproutsGame);
        return true;
    }();
    (void)registered;
}
