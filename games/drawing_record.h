#ifndef VINX_GAMES_DRAWING_RECORD_H
#define VINX_GAMES_DRAWING_RECORD_H

#include <memory>

#include "games/painter.h"

// What a game's draw operation paints through. The painter is owned by the record;
// in measuring mode only the height is computed and nothing is painted.
struct DrawingRecord {
    std::unique_ptr<Painter> painter;
    int cellSize = 10;
    int height = 0;
    bool measuring = false;
};

#endif
