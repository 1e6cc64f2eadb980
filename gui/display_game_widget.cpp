#include "gui/display_game_widget.h"

#include "games/base_game.h"
#include "games/boards/dots_drawing.h"
#include "games/start_position.h"
#include "gui/qt_painter.h"
#include "vocabulary/module_numbers.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace {

int cellPixels = 10;
// Between the picture and its notes.
constexpr int noteGap = 3;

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
    readNotes();
    update();
}

// Only a Dots-and-Boxes text holds more than its picture shows.
void DisplayGameWidget::readNotes()
{
    notes.clear();
    QString explanation;
    if (chosenGame == DotsAndBoxesGame) {
        const DotsDrawingNotes read = dotsDrawingNotes(position);
        for (const std::string& line : read.lines())
            notes.append(QString::fromStdString(line));
        explanation = QString::fromStdString(read.explanation());
    }
    setToolTip(explanation);
}

QFont DisplayGameWidget::noteFont() const
{
    QFont font = this->font();
    font.setPixelSize(std::max(10, cellPixels));
    return font;
}

int DisplayGameWidget::pictureHeight() const
{
    DrawingRecord record;
    record.cellSize = cellPixels;
    record.measuring = true;
    BaseGame(position).draw(record);
    return record.height;
}

int DisplayGameWidget::drawingHeight() const
{
    const int picture = pictureHeight();
    if (notes.isEmpty())
        return picture;
    return picture + noteGap + static_cast<int>(notes.size()) * QFontMetrics(noteFont()).height();
}

// The notes are cut to the cell's width with an ellipsis; the tooltip says them whole.
void DisplayGameWidget::paintEvent(QPaintEvent*)
{
    if (!active)
        return;
    {
        DrawingRecord record;
        auto painter = std::make_unique<QtPainter>();
        if (!painter->begin(this))
            return;
        record.painter = std::move(painter);
        record.cellSize = cellPixels;
        BaseGame(position).draw(record);
    }
    if (notes.isEmpty())
        return;
    QPainter painter(this);
    painter.setFont(noteFont());
    painter.setPen(palette().color(QPalette::WindowText));
    const QFontMetrics metrics(painter.font());
    int top = pictureHeight() + noteGap;
    for (const QString& line : notes) {
        painter.drawText(QRect(0, top, width(), metrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                         metrics.elidedText(line, Qt::ElideRight, width()));
        top += metrics.height();
    }
}
