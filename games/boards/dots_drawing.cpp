/*
 * Draws a Dots-and-Boxes position on a painter and puts into words what the picture leaves out.
 * Both the drawing and the notes first ask which component is the board, so they agree on when to
 * fall back to coins. Tables alternate coins and strings: coins stand where row and column are
 * both even, strings where one of them is odd. Drawing turns these cells into dot coordinates,
 * where box (r, c) lies between dot rows r and r + 1 and dot columns c and c + 1.
 */
#include "games/boards/dots_drawing.h"

#include "games/boards/dots_and_boxes.h"
#include "games/drawing_record.h"
#include "games/painter.h"

#include <algorithm>
#include <cstdlib>

namespace {

// A box is two table cells wide; the dots stand half a cell inside the drawing.
int boxSize(int cellSize)
{
    return 2 * cellSize;
}

// The ends are given in dot coordinates, not table cells: with margin 10 and box 40, dot row 1,
// column 2 lies at x = 90, y = 50.
void drawSide(Painter& painter, int margin, int box, int row, int column, int rowEnd, int columnEnd)
{
    painter.drawLine(margin + column * box, margin + row * box, margin + columnEnd * box, margin + rowEnd * box,
                     PaintColour{"black"}, 2);
}

// Any letter but "A" and "B" counts as no arrows, so "C" and the empty "G" have every border side
// drawn.
int arrowCount(char coin)
{
    return coin == 'A' ? 2 : coin == 'B' ? 1 : 0;
}

int borderSideCount(const BoardTable& table, int row, int column)
{
    return (row == 0) + (row == table.rows - 1) + (column == 0) + (column == table.columns - 1);
}

int coinsOf(const BoardTable& table)
{
    int coins = 0;
    for (int row = 0; row < table.rows; row += 2)
        for (int column = 0; column < table.columns; column += 2)
            coins += table.cell(row, column) == 'A' || table.cell(row, column) == 'B' || table.cell(row, column) == 'C';
    return coins;
}

// The count of a "J…K" prefix, 0 without one.
int prefixCount(const std::string& position)
{
    // Only the presence of a "K" is checked; the number itself ends at the first character that is
    // not a digit, so "J3K" gives 3.
    if (position.empty() || position[0] != 'J' || position.find('K') == std::string::npos)
        return 0;
    return std::atoi(position.c_str() + 1);
}

std::string boxesText(int count)
{
    return std::to_string(count) + (count == 1 ? " box" : " boxes");
}

// The border sides of the box at (row, column) of the table, in the order in which its
// arrows are taken to lie: top, right, bottom, left. The sides after the arrows are drawn.
void drawBorderSides(Painter& painter, const BoardTable& table, int margin, int box, int row, int column)
{
    const int boxRow = row / 2;
    const int boxColumn = column / 2;
    int arrows = arrowCount(table.cell(row, column));
    // The order here must match the rows of ends, as both are indexed by side.
    const bool sides[] = {row == 0, column == table.columns - 1, row == table.rows - 1, column == 0};
    const int ends[4][4] = {{boxRow, boxColumn, boxRow, boxColumn + 1},
                            {boxRow, boxColumn + 1, boxRow + 1, boxColumn + 1},
                            {boxRow + 1, boxColumn, boxRow + 1, boxColumn + 1},
                            {boxRow, boxColumn, boxRow + 1, boxColumn}};
    for (int side = 0; side < 4; ++side) {
        if (!sides[side])
            continue;
        // Arrows use up the first border sides, which stay undrawn. A "B" in the top left corner
        // leaves its top open and draws its left side; an "A" there draws neither.
        if (arrows > 0) {
            --arrows;
            continue;
        }
        drawSide(painter, margin, box, ends[side][0], ends[side][1], ends[side][2], ends[side][3]);
    }
}

}

bool fitsAsBoard(const BoardTable& table)
{
    // With three rows and columns or more, no cell touches two opposite borders: a corner has two
    // border sides, an edge one, the inside none. So an "A" passes in a corner alone, and a "B"
    // inside fails.
    if (table.rows < 3 || table.columns < 3)
        return false;
    for (int row = 0; row < table.rows; row += 2)
        for (int column = 0; column < table.columns; column += 2)
            if (arrowCount(table.cell(row, column)) > borderSideCount(table, row, column))
                return false;
    return true;
}

bool isPendingPairTable(const BoardTable& table)
{
    return table.rows == 1 && (table.columns == 3 || table.columns == 7);
}

int drawnBoardComponent(const DotsAndBoxes& game)
{
    // Loading a component replaces the current table, so a copy does it and the caller's game
    // stays as it is.
    DotsAndBoxes reader(game);
    int board = -1;
    for (int index = 0; index < static_cast<int>(game.getComponents().size()); ++index) {
        reader.loadComponent(index);
        if (isPendingPairTable(reader.currentTable()))
            continue;
        // A second board, or a component that is neither board nor pending pair, sends the whole
        // position to the coin drawing.
        if (board >= 0 || !fitsAsBoard(reader.currentTable()))
            return -1;
        board = index;
    }
    return board;
}

std::vector<std::string> DotsDrawingNotes::lines() const
{
    std::vector<std::string> notes;
    if (wonBoxes > 0)
        notes.push_back("player to move has won " + std::to_string(wonBoxes));
    // A pair holds two coins, so a count above two means more than a single pair.
    if (pendingBoxes > 0)
        notes.push_back((pendingBoxes > 2 ? "pending pairs: " : "pending pair: ") + boxesText(pendingBoxes));
    if (coinDrawing)
        notes.push_back("simplified: chains and coins");
    return notes;
}

std::string DotsDrawingNotes::explanation() const
{
    std::string text;
    if (wonBoxes > 0)
        text += "The player to move has already won " + boxesText(wonBoxes) + ". ";
    if (pendingBoxes > 0)
        text += "Beside the board, " + boxesText(pendingBoxes)
            + " of an opened chain are pending: the player to move takes them, or declines them and hands them over. ";
    if (coinDrawing)
        text += "The simplifications turned this position into chains and coins of another shape than a board: "
                "it is drawn as Strings-and-Coins. ";
    // Each sentence above ends in a space for the next one; the last space goes.
    if (!text.empty())
        text.pop_back();
    return text;
}

DotsDrawingNotes dotsDrawingNotes(const std::string& position)
{
    DotsDrawingNotes notes;
    notes.wonBoxes = prefixCount(position);
    DotsAndBoxes game;
    game.setFromString(position);
    const int board = drawnBoardComponent(game);
    if (board < 0) {
        // An empty position has no board either, but nothing to explain. With coins drawn, the
        // pending count stays 0, even if some components have that shape.
        notes.coinDrawing = !game.getComponents().empty();
        return notes;
    }
    for (int index = 0; index < static_cast<int>(game.getComponents().size()); ++index)
        if (index != board) {
            game.loadComponent(index);
            notes.pendingBoxes += coinsOf(game.currentTable());
        }
    return notes;
}

// A pending pair beside the board is not drawn on it: its boxes are no longer the board's,
// and the notes say how many they are.
void DotsAndBoxes::draw(DrawingRecord& record) const
{
    const int board = drawnBoardComponent(*this);
    if (board < 0) {
        Board::draw(record);
        return;
    }
    BoardTable& table = readingTable();
    parseComponent(board, table);
    const int box = boxSize(record.cellSize);
    const int margin = record.cellSize / 2;
    // A table of 5 rows has coins in rows 0, 2 and 4, so 3 rows of boxes.
    const int boxRows = (table.rows + 1) / 2;
    const int boxColumns = (table.columns + 1) / 2;
    // Measuring sets the height alone and comes before the painter test, so it works without a
    // painter. Three box rows at cell size 20 give 3 * 40 + 2 * 10 = 140.
    if (record.measuring) {
        record.height = boxRows * box + 2 * margin;
        return;
    }
    if (!record.painter)
        return;
    Painter& painter = *record.painter;
    painter.fillRect(0, 0, boxColumns * box + 2 * margin, boxRows * box + 2 * margin, PaintColour{"white"});
    // Boxes without a coin are filled before any line or dot, which would otherwise be covered.
    for (int row = 0; row < table.rows; row += 2)
        for (int column = 0; column < table.columns; column += 2)
            if (table.cell(row, column) == 'G')
                painter.fillRect(margin + column / 2 * box, margin + row / 2 * box, box, box, PaintColour{"silver"});
    for (int row = 0; row < table.rows; ++row)
        for (int column = 0; column < table.columns; ++column) {
            // An odd sum marks a string's place; cells with both indices odd lie between four
            // boxes and are skipped. A cut at (1, 2) draws dot row 1 from column 1 to 2, one at
            // (2, 1) draws dot column 1 from row 1 to 2.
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
    // The dots keep to a fifth of a box, so that a small drawing still shows its lines.
    const int dot = std::clamp(box / 5, 2, 6);
    // There is one more dot than boxes each way, hence the "<=". The dots come last, over the line
    // ends.
    for (int row = 0; row <= boxRows; ++row)
        for (int column = 0; column <= boxColumns; ++column)
            painter.fillRect(margin + column * box - dot / 2, margin + row * box - dot / 2, dot, dot, PaintColour{"black"});
}
