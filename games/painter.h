#ifndef VINX_GAMES_PAINTER_H
#define VINX_GAMES_PAINTER_H

// The drawing surface a game paints on; the window adapts its own painter to it,
// so that the games need no widget library.
class Painter {
public:
    virtual ~Painter() = default;
};

#endif
