#include "games/boards/dots_and_boxes.h"
#include "games/boards/dots_drawing.h"
#include "games/boards/dots_line_move.h"

#include <algorithm>
#include <vector>

namespace {

// The step from a coin to the neighbouring cell; a non-zero rowStep means a horizontal line.
struct Side {
    int rowStep;
    int columnStep;
};

// Arrows are counted, not placed: a coin's arrows are taken to lie on its border sides in
// this order, which puts the drawn lines of the Icelandic start on the left and the bottom.
constexpr Side borderSides[] = {{-1, 0}, {0, 1}, {1, 0}, {0, -1}};

bool isBorderSide(const BoardTable& table, int row, int column, const Side& side)
{
    return (side.rowStep < 0 && row == 0) || (side.rowStep > 0 && row == table.rows - 1)
        || (side.columnStep < 0 && column == 0) || (side.columnStep > 0 && column == table.columns - 1);
}

int arrowsOf(char coin)
{
    return coin == 'A' ? 2 : coin == 'B' ? 1 : 0;
}

std::string lineName(int dotRow, int dotColumn, bool horizontal)
{
    return "row " + std::to_string(dotRow) + ", column " + std::to_string(dotColumn)
        + (horizontal ? ", horizontal" : ", vertical");
}

// The line that a string cell stands for: a string between two coins one above the
// other is the horizontal line between their boxes.
std::string stringName(int row, int column)
{
    // Table indices start at 0 and run over coins and strings alike, while dots count from 1: the
    // string at row 1, column 2 is "row 2, column 2, horizontal".
    if (row % 2 == 1)
        return lineName((row + 3) / 2, column / 2 + 1, true);
    return lineName(row / 2 + 1, (column + 3) / 2, false);
}

std::string arrowName(int row, int column, const Side& side)
{
    // The bottom and right sides lie one dot further than the top and left ones, hence the extra
    // 1. The bottom side of the coin at row 4, column 0 is on dot row 4.
    if (side.rowStep != 0)
        return lineName(row / 2 + 1 + (side.rowStep > 0 ? 1 : 0), column / 2 + 1, true);
    return lineName(row / 2 + 1, column / 2 + 1 + (side.columnStep > 0 ? 1 : 0), false);
}

}

std::string securedBoxesWords(int low, int high, int boxes)
{
    if (low != high)
        return "secures " + std::to_string(low) + " to " + std::to_string(high) + " boxes";
    // The bounds are equal from here on: 5 of 9 boxes leave 4, which reads "secures 5 of 9 boxes,
    // wins 5-4".
    const int other = boxes - low;
    const std::string score = std::to_string(low) + "-" + std::to_string(other);
    const std::string secures = "secures " + std::to_string(low) + " of " + std::to_string(boxes) + " boxes, ";
    if (low > other)
        return secures + "wins " + score;
    if (low < other)
        return secures + "loses " + score;
    return secures + "a tie " + score;
}

bool DotsAndBoxes::isWholeBoard() const
{
    if (components.size() != 1)
        return false;
    BoardTable& table = readingTable();
    parseComponent(0, table);
    return fitsAsBoard(table);
}

std::vector<DotsLineMove> DotsAndBoxes::lineMoves() const
{
    std::vector<DotsLineMove> moves;
    if (!dotsSettings().chainOpening || !isWholeBoard())
        return moves;
    DotsAndBoxes game(*this);
    game.freeCoins = 0;
    game.workingComponent = 0;
    game.loadComponent(0);
    game.saveTable();
    std::vector<std::string> normals;
    const auto addLine = [&](const std::string& name, int row, int column) {
        game.openChain(row, column);
        // openChain returns without writing the component when the line frees no coin, so the
        // table is written here in either case.
        game.current.writeString(game.components[0]);
        game.setCanonical(false);
        DotsLineMove move{name, game.toString(), 1};
        // Drops the pending pair that openChain may have appended. The changed text in
        // components[0] can stay, as the next line tried overwrites it.
        game.components.resize(1);
        game.restoreTable();
        game.freeCoins = 0;
        DotsAndBoxes normal;
        normal.setFromString(move.child);
        normal.normalize();
        const std::string normalText = normal.toString();
        // normals and moves grow together, so a place in one is the same move in the other.
        const auto known = std::find(normals.begin(), normals.end(), normalText);
        if (known != normals.end()) {
            ++moves[known - normals.begin()].lines;
            return;
        }
        normals.push_back(normalText);
        moves.push_back(std::move(move));
    };
    for (int row = 0; row < game.current.rows; ++row)
        for (int column = 0; column < game.current.columns; ++column) {
            const char cell = game.current.cell(row, column);
            if (cell == 'L') {
                game.current.cell(row, column) = 'G';
                addLine(stringName(row, column), row, column);
                continue;
            }
            // The undrawn sides are the first ones in order; the drawing of the child shows
            // the last of them drawn, so that one names the move.
            std::vector<const Side*> undrawn;
            for (const Side& side : borderSides)
                if (static_cast<int>(undrawn.size()) < arrowsOf(cell) && isBorderSide(game.current, row, column, side))
                    undrawn.push_back(&side);
            // cell is a copy, so both arrows of an A start from the same letter and leave the same
            // child. For an A in the top left corner the left side comes first and gives the name;
            // the top side then only adds to lines.
            for (auto side = undrawn.rbegin(); side != undrawn.rend(); ++side) {
                game.current.cell(row, column) = cell == 'A' ? 'B' : 'C';
                addLine(arrowName(row, column, **side), row, column);
            }
        }
    return moves;
}
