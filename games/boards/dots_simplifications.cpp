#include "games/boards/dots_and_boxes.h"

#include "games/boards/dots_cells.h"

#include <array>
#include <string_view>

// The simplifications of a split position: components in the shape of a chain become one
// row, right angles are turned outwards, and pairs of lone coins with two arrows leave the
// board, one coin of each pair credited to the player to move. Strings here are "L" cells,
// never arrows.

namespace {

using dots::columnStep;
using dots::isCoin;
using dots::rowStep;

bool holds(const BoardTable& table, int row, int column, char letter)
{
    return row >= 0 && column >= 0 && row < table.rows && column < table.columns && table.cell(row, column) == letter;
}

int stringCount(const BoardTable& table, int row, int column)
{
    int strings = 0;
    for (int direction = 0; direction < 4; ++direction)
        strings += holds(table, row + rowStep[direction], column + columnStep[direction], 'L');
    return strings;
}

int distanceFromCentre(const BoardTable& table, int row, int column)
{
    const int down = table.rows / 2 - row;
    const int across = table.columns / 2 - column;
    return down * down + across * across;
}

// A lone coin with two arrows, as a one-row component.
bool isLoneA(std::string_view text)
{
    return text.size() == 3 && text[0] == 'A' && text[1] == '*';
}

}

void DotsAndBoxes::afterSplit()
{
    for (int index = 0; index < static_cast<int>(components.size()); ++index) {
        // A table of one row ends with its "*" and final letter: nothing to simplify.
        const std::string& text = components[index];
        if (text.size() >= 2 && text[text.size() - 2] == '*')
            continue;
        loadComponent(index);
        workingComponent = index;
        if (current.rows > 1 && !makeCaterpillar())
            flipRightAngles();
    }
    dropKnownComponents();
}

// A component whose coins have one or two strings, exactly two of them one: a path, laid
// out as one row from one end, each coin keeping its letter and so its arrows.
bool DotsAndBoxes::makeCaterpillar()
{
    int ends = 0;
    int startRow = -1;
    int startColumn = -1;
    for (int row = 0; row < current.rows; row += 2) {
        for (int column = 0; column < current.columns; column += 2) {
            if (!isCoin(current.cell(row, column)))
                continue;
            const int strings = stringCount(current, row, column);
            if (strings == 0 || strings > 2)
                return false;
            if (strings == 1 && ++ends == 1) {
                startRow = row;
                startColumn = column;
            }
            if (ends > 2)
                return false;
        }
    }
    if (ends != 2)
        return false;
    thread_local std::string cells;
    cells.clear();
    int row = startRow;
    int column = startColumn;
    int from = -1;
    for (;;) {
        if (!cells.empty())
            cells.push_back('L');
        cells.push_back(current.cell(row, column));
        int next = -1;
        for (int direction = 0; direction < 4 && next < 0; ++direction)
            if ((direction ^ 1) != from && holds(current, row + rowStep[direction], column + columnStep[direction], 'L'))
                next = direction;
        if (next < 0)
            break;
        row += 2 * rowStep[next];
        column += 2 * columnStep[next];
        from = next;
    }
    current.cells = cells;
    current.rows = 1;
    current.columns = static_cast<int>(cells.size());
    canonicalize(symmetryKind());
    setCanonical(true);
    components[workingComponent] = currentString();
    return true;
}

// Moves the corner of three coins in a right angle into the empty fourth place of their
// block when that place lies farther from the centre.
bool DotsAndBoxes::flipRightAngles()
{
    bool flipped = false;
    for (int row = 0; row + 2 < current.rows; row += 2) {
        for (int column = 0; column + 2 < current.columns; column += 2) {
            const std::array<int, 4> rows = {row, row, row + 2, row + 2};
            const std::array<int, 4> columns = {column, column + 2, column, column + 2};
            int hole = -1;
            int coins = 0;
            for (int k = 0; k < 4; ++k) {
                const char cell = current.cell(rows[k], columns[k]);
                if (cell == 'G')
                    hole = hole < 0 ? k : 4;
                else
                    coins += isCoin(cell);
            }
            if (hole < 0 || hole == 4 || coins != 3)
                continue;
            const int corner = 3 - hole;
            const int cornerRow = rows[corner];
            const int cornerColumn = columns[corner];
            // The strings of the block beside the corner, and beside the hole: one across, one up or down.
            const int acrossRow = cornerRow;
            const int acrossColumn = column + 1;
            const int upRow = row + 1;
            const int upColumn = cornerColumn;
            if (stringCount(current, cornerRow, cornerColumn) != 2 || !holds(current, acrossRow, acrossColumn, 'L')
                || !holds(current, upRow, upColumn, 'L'))
                continue;
            const int holeRow = rows[hole];
            const int holeColumn = columns[hole];
            if (distanceFromCentre(current, holeRow, holeColumn)
                <= distanceFromCentre(current, cornerRow, cornerColumn))
                continue;
            current.cell(holeRow, holeColumn) = current.cell(cornerRow, cornerColumn);
            current.cell(holeRow, column + 1) = 'L';
            current.cell(row + 1, holeColumn) = 'L';
            current.cell(cornerRow, cornerColumn) = 'G';
            current.cell(acrossRow, acrossColumn) = 'G';
            current.cell(upRow, upColumn) = 'G';
            flipped = true;
        }
    }
    if (!flipped)
        return false;
    canonicalize(symmetryKind());
    setCanonical(true);
    components[workingComponent] = currentString();
    return true;
}

// Two lone coins with two arrows are worth one coin to each player, and leave the turn
// where it was: the player to move takes one before moving; an odd lone coin stays.
// The one-row pairs "BLB", "ALB" and "ALA" are no such thing: alone, the player who has
// to open one of them gets none of its coins, so they stay on the board.
void DotsAndBoxes::dropKnownComponents()
{
    int lone = 0;
    for (const std::string& component : components)
        lone += isLoneA(component);
    lone -= lone % 2;
    if (lone == 0)
        return;
    freeCoins = lone / 2;
    int dropped = 0;
    std::vector<std::string> kept;
    kept.reserve(components.size());
    for (std::string& component : components) {
        if (dropped < lone && isLoneA(component)) {
            ++dropped;
            continue;
        }
        kept.push_back(std::move(component));
    }
    components.swap(kept);
}
