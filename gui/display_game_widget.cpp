/*
 * Paints a game position in a widget, with lines of notes under the picture for Dots-and-Boxes.
 * The game draws itself through a DrawingRecord, which serves to paint on the widget, to measure a
 * height without a painter, or to record a picture whose width is then read. setPosition caches
 * the notes, and the size methods and paintEvent use that cache, so the measured height and the
 * painted layout follow the same order: picture, gap, notes.
 */
#include "gui/display_game_widget.h"

#include "games/base_game.h"
#include "games/boards/dots_drawing.h"
#include "games/start_position.h"
#include "gui/qt_painter.h"
#include "vocabulary/module_numbers.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPicture>

#include <algorithm>

namespace {

// Shared by all the widgets, which read it whenever they measure or paint.
int cellPixels = 10;
// Between the picture and its notes.
constexpr int noteGap = 3;

// For other games the explanation is left untouched, so readNotes passes on an empty one and
// clears the tooltip.
QStringList notesOf(const std::string& position, QString* explanation = nullptr)
{
    QStringList notes;
    if (chosenGame != DotsAndBoxesGame)
        return notes;
    const DotsDrawingNotes read = dotsDrawingNotes(position);
    for (const std::string& line : read.lines())
        notes.append(QString::fromStdString(line));
    if (explanation)
        *explanation = QString::fromStdString(read.explanation());
    return notes;
}

QFont noteFont(QFont font, int cellSize)
{
    // Notes follow the cell size but stay readable: cells of 6 pixels still give 10, cells of 20
    // give 20.
    font.setPixelSize(std::max(10, cellSize));
    return font;
}

int pictureHeight(const std::string& position, int cellSize)
{
    DrawingRecord record;
    record.cellSize = cellSize;
    // No painter is set here; the draw call serves only to fill in the height.
    record.measuring = true;
    BaseGame(position).draw(record);
    return record.height;
}

int notesHeight(int lines, int cellSize)
{
    return lines == 0 ? 0 : noteGap + lines * QFontMetrics(noteFont(QFont(), cellSize)).height();
}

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

void DisplayGameWidget::setCellSize(int pixels)
{
    if (pixels == ownCellSize)
        return;
    ownCellSize = pixels;
    update();
}

int DisplayGameWidget::cellSize() const
{
    // The widget's own size can only shrink the drawing: 8 against a shared 10 gives 8, 20 gives
    // 10. Zero or less means the shared size.
    return ownCellSize > 0 ? std::min(ownCellSize, cellPixels) : cellPixels;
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
    QString explanation;
    notes = notesOf(position, &explanation);
    setToolTip(explanation);
}

int DisplayGameWidget::drawingHeight() const
{
    return pictureHeight(position, cellSize()) + notesHeight(static_cast<int>(notes.size()), cellSize());
}

// The games measure only heights: the width is that of what the drawing paints, recorded.
int DisplayGameWidget::drawingWidth() const
{
    QPicture picture;
    {
        // The record owns the painter, and both are gone at the end of this block, before the
        // picture is measured.
        DrawingRecord record;
        auto painter = std::make_unique<QtPainter>();
        if (!painter->begin(&picture))
            return 0;
        record.painter = std::move(painter);
        record.cellSize = cellSize();
        BaseGame(position).draw(record);
    }
    // QRect::right() is the last column inside, so a drawing from x = 2 that is 30 wide ends at 31
    // and needs 32 pixels, left blank included.
    int width = picture.boundingRect().isEmpty() ? 0 : picture.boundingRect().right() + 1;
    const QFontMetrics metrics(noteFont(font(), cellSize()));
    for (const QString& line : notes)
        width = std::max(width, metrics.horizontalAdvance(line));
    return width;
}

int DisplayGameWidget::drawingHeightOf(const std::string& text, int cellSize)
{
    // Works from the text given, not from the position and notes that a widget holds.
    return pictureHeight(text, cellSize) + notesHeight(static_cast<int>(notesOf(text).size()), cellSize);
}

// The notes are cut to the cell's width with an ellipsis; the tooltip says them whole.
void DisplayGameWidget::paintEvent(QPaintEvent*)
{
    if (!active)
        return;
    {
        // Qt allows one active painter on a widget at a time, so this one goes out of scope before
        // the notes get theirs.
        DrawingRecord record;
        auto painter = std::make_unique<QtPainter>();
        if (!painter->begin(this))
            return;
        record.painter = std::move(painter);
        record.cellSize = cellSize();
        BaseGame(position).draw(record);
    }
    if (notes.isEmpty())
        return;
    QPainter painter(this);
    painter.setFont(noteFont(font(), cellSize()));
    painter.setPen(palette().color(QPalette::WindowText));
    const QFontMetrics metrics(painter.font());
    // Same layout as notesHeight counts: the gap once, then one font height per line.
    int top = pictureHeight(position, cellSize()) + noteGap;
    for (const QString& line : notes) {
        painter.drawText(QRect(0, top, width(), metrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                         metrics.elidedText(line, Qt::ElideRight, width()));
        top += metrics.height();
    }
}
