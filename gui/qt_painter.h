#ifndef VINX_GUI_QT_PAINTER_H
#define VINX_GUI_QT_PAINTER_H

#include "games/painter.h"

#include <QPainter>

class QPaintDevice;

// The games' drawing surface over a QPainter. It is created not yet painting:
// begin() opens it on a device, and it ends when destroyed.
class QtPainter : public Painter {
public:
    bool begin(QPaintDevice* device);

    void drawRect(int x, int y, int width, int height) override;
    void fillRect(int x, int y, int width, int height, const PaintColour& colour) override;
    void drawLine(int x1, int y1, int x2, int y2, const PaintColour& colour, int width) override;

    // A game's colour name as a colour; invalid for a name that is no colour (nothing is painted).
    static QColor colourOf(const PaintColour& colour);

private:
    QPainter painter;
};

#endif
