/*
 * Draws the games' rectangles and lines through a QPainter, turning each colour name into a QColor
 * first; a name that gives no valid colour paints nothing.
 */
#include "gui/qt_painter.h"

#include <QPen>

bool QtPainter::begin(QPaintDevice* device)
{
    if (!painter.begin(device))
        return false;
    painter.setRenderHint(QPainter::Antialiasing);
    return true;
}

void QtPainter::drawRect(int x, int y, int width, int height)
{
    painter.drawRect(x, y, width, height);
}

void QtPainter::fillRect(int x, int y, int width, int height, const PaintColour& colour)
{
    const QColor fill = colourOf(colour);
    if (fill.isValid())
        painter.fillRect(x, y, width, height, fill);
}

void QtPainter::drawLine(int x1, int y1, int x2, int y2, const PaintColour& colour, int width)
{
    const QColor stroke = colourOf(colour);
    if (!stroke.isValid())
        return;
    // The pen is put back afterwards, so a coloured line leaves the outline of later drawRect
    // calls as it was.
    const QPen saved = painter.pen();
    painter.setPen(QPen(stroke, width, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.drawLine(x1, y1, x2, y2);
    painter.setPen(saved);
}

QColor QtPainter::colourOf(const PaintColour& colour)
{
    return QColor::fromString(QLatin1String(colour.name));
}
