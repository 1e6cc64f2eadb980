#include "games/boards/dots_and_boxes.h"
#include "games/drawing_record.h"
#include "games/painter.h"

namespace {

// A box is two table cells wide; the dots stand half a cell inside the drawing.
int boxSize(int cellSize)
{
    return 2 * cellSize;
}

void drawSide(Painter& painter, int margin, int box, int row, int column, int rowEnd, int columnEnd)
{
    painter.drawLine(margin + column * box, margin + row * box, margin + columnEnd * box, margin + rowEnd * box,
                     PaintColour{"black"}, 2);
}

int arrowCount(char coin)
{
    return coin == 'A' ? 2 : coin == 'B' ? 1 : 0;
}

// The border sides of the box at (row, column) of the table, in the order in which its
// arrows are taken to lie: top, right, bottom, left. The sides after the arrows are drawn.
void drawBorderSides(Painter& painter, const BoardTable& table, int margin, int box, int row, int column)
{
    const int boxRow = row / 2;
    const int boxColumn = column / 2;
    int arrows = arrowCount(table.cell(row, column));
    const bool sides[] = {row == 0, column == table.columns - 1, row == table.rows - 1, column == 0};
    const int ends[4][4] = {{boxRow, boxColumn, boxRow, boxColumn + 1},
                            {boxRow, boxColumn + 1, boxRow + 1, boxColumn + 1},
                            {boxRow + 1, boxColumn, boxRow + 1, boxColumn + 1},
                            {boxRow, boxColumn, boxRow + 1, boxColumn}};
    for (int side = 0; side < 4; ++side) {
        if (!sides[side])
            continue;
        if (arrows > 0) {
            --arrows;
            continue;
        }
        drawSide(painter, margin, box, ends[side][0], ends[side][1], ends[side][2], ends[side][3]);
    }
}

}

void DotsAndBoxes::draw(DrawingRecord& record) const
{
    if (!isWholeBoard()) {
        Board::draw(record);
        return;
    }
    BoardTable& table = readingTable();
    parseComponent(0, table);
    const int box = boxSize(record.cellSize);
    const int margin = record.cellSize / 2;
    const int boxRows = (table.rows + 1) / 2;
    const int boxColumns = (table.columns + 1) / 2;
    if (record.measuring) {
        record.height = boxRows * box + 2 * margin;
        return;
    }
    if (!record.painter)
        return;
    Painter& painter = *record.painter;
    painter.fillRect(0, 0, boxColumns * box + 2 * margin, boxRows * box + 2 * margin, PaintColour{"white"});
    for (int row = 0; row < table.rows; row += 2)
        for (int column = 0; column < table.columns; column += 2)
            if (table.cell(row, column) == 'G')
                painter.fillRect(margin + column / 2 * box, margin + row / 2 * box, box, box, PaintColour{"silver"});
    for (int row = 0; row < table.rows; ++row)
        for (int column = 0; column < table.columns; ++column) {
            const bool between = (row + column) % 2 == 1;
            if (between && table.cell(row, column) == 'G') {
                // A cut string between two boxes one above the other is the line between them.
                if (row % 2 == 1)
                    drawSide(painter, margin, box, (row + 1) / 2, column / 2, (row + 1) / 2, column / 2 + 1);
                else
                    drawSide(painter, margin, box, row / 2, (column + 1) / 2, row / 2 + 1, (column + 1) / 2);
            }
            if (row % 2 == 0 && column % 2 == 0)
                drawBorderSides(painter, table, margin, box, row, column);
        }
    for (int row = 0; row <= boxRows; ++row)
        for (int column = 0; column <= boxColumns; ++column)
            painter.fillRect(margin + column * box - 2, margin + row * box - 2, 4, 4, PaintColour{"black"});
}
