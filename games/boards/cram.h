#ifndef VINX_GAMES_CRAM_H
#define VINX_GAMES_CRAM_H

#include "games/base_game.h"

// Holds the game's registry number until its positions and moves are built.
class Cram : public BaseGame {
public:
    BaseGame* clone() const override { return new Cram(*this); }
    void computeStringChildren() override { stringChildren.clear(); }
};

#endif
