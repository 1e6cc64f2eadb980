#ifndef VINX_GAMES_DOTS_AND_BOXES_H
#define VINX_GAMES_DOTS_AND_BOXES_H

#include "games/base_game.h"

// Holds the game's registry number until its positions and moves are built.
class DotsAndBoxes : public BaseGame {
public:
    BaseGame* clone() const override { return new DotsAndBoxes(*this); }
    int gameFamily() const override { return 4; }
    void computeStringChildren() override { stringChildren.clear(); }
};

#endif
