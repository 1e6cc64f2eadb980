#ifndef VINX_GAMES_BOARDS_CRAM_BASE_H
#define VINX_GAMES_BOARDS_CRAM_BASE_H

#include "games/boards/split_board.h"

// A board of empty ("0") and covered ("G") cells; any other character counts as covered.
class CramBase : public SplitBoard {
public:
    BaseGame* clone() const override;
    // The number of cells other than "G" over all components.
    std::string sizeText() const override;
};

#endif
