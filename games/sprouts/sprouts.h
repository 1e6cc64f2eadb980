#ifndef VINX_GAMES_SPROUTS_H
#define VINX_GAMES_SPROUTS_H

#include "games/base_game.h"

// Holds the game's registry number until its positions and moves are built.
class Sprouts : public BaseGame {
public:
    BaseGame* clone() const override { return new Sprouts(*this); }
    void computeStringChildren() override { stringChildren.clear(); }
};

#endif
