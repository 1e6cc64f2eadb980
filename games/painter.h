#ifndef VINX_GAMES_PAINTER_H
#define VINX_GAMES_PAINTER_H

#include <string>

// A colour as the games name it: a standard colour name such as "black" or "lightgray",
// resolved by the window.
struct PaintColour {
    std::string name;
};

// The drawing surface a game paints on; the window adapts its own painter to it,
// so that the games need no widget library. Coordinates are pixels, y downwards.
class Painter {
public:
    virtual ~Painter() = default;

    // Outlines the rectangle with corners (x, y) and (x + width, y + height) with the current pen.
    virtual void drawRect(int x, int y, int width, int height) = 0;
    // Fills the width × height pixels from (x, y) with the colour.
    virtual void fillRect(int x, int y, int width, int height, const PaintColour& colour) = 0;
    // Draws a line of that colour and pen width, with a square cap and a bevel join.
    virtual void drawLine(int x1, int y1, int x2, int y2, const PaintColour& colour, int width) = 0;
};

#endif
