/*
 * Paints a game position through BaseGame, with one cell size shared by all these widgets.
 */
#include "gui/display_game_widget.h"

#include "games/base_game.h"
#include "gui/qt_painter.h"

namespace {

int cellPixels = 10;

}

DisplayGameWidget::DisplayGameWidget(QWidget* parent) : QWidget(parent) {}

void DisplayGameWidget::setSharedCellSize(int pixels)
{
    cellPixels = pixels;
}

int DisplayGameWidget::sharedCellSize()
{
    return cellPixels;
}

void DisplayGameWidget::setActive(bool on)
{
    if (on == active)
        return;
    active = on;
    update();
}

void DisplayGameWidget::setPosition(const std::string& text)
{
    if (text == position)
        return;
    position = text;
    update();
}

// Runs the same drawing code as paintEvent(), but with the measuring flag set and no painter, so
// it can be called outside a paint event.
int DisplayGameWidget::drawingHeight() const
{
    DrawingRecord record;
    record.cellSize = cellPixels;
    record.measuring = true;
    BaseGame(position).draw(record);
    return record.height;
}

// The record takes over the painter, which must have begun on this widget before the game draws.
void DisplayGameWidget::paintEvent(QPaintEvent*)
{
    DrawingRecord record;
    auto painter = std::make_unique<QtPainter>();
    if (!painter->begin(this))
        return;
    record.painter = std::move(painter);
    record.cellSize = cellPixels;
    if (active)
        BaseGame(position).draw(record);
}
