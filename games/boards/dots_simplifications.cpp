#include "games/boards/dots_and_boxes.h"

#include <array>
#include <string_view>

// The simplifications of a split position: components in the shape of a chain become one
// row, right angles are turned outwards, and components of known value leave the board,
// their coins credited to the player to move. Strings here are "L" cells, never arrows.

namespace {

constexpr std::array<int, 4> rowStep = {1, -1, 0, 0};
constexpr std::array<int, 4> columnStep = {0, 0, 1, -1};

bool isCoin(char cell) { return cell == 'A' || cell == 'B' || cell == 'C'; }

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

// The cells of a one-row component of known value, without the closing letter.
enum Known { NotKnown, LoneA, TwoB, AB, TwoA };

Known knownKind(std::string_view text)
{
    const std::string_view cells = text.substr(0, text.empty() ? 0 : text.size() - 1);
    if (cells == "A*")
        return LoneA;
    if (cells == "BLB*")
        return TwoB;
    if (cells == "ALB*")
        return AB;
    if (cells == "ALA*")
        return TwoA;
    return NotKnown;
}

}

void DotsAndBoxes::afterSplit()
{
    for (int index = 0; index < static_cast<int>(components.size()); ++index) {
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
    int coins = 0;
    for (int row = 0; row < current.rows; row += 2) {
        for (int column = 0; column < current.columns; column += 2) {
            if (!isCoin(current.cell(row, column)))
                continue;
            ++coins;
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
    std::string cells;
    cells.reserve(2 * coins);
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

// Pairs of lone coins with two arrows, and the one-row pairs "BLB", "ALB" and "ALA", are
// worth one coin to the player to move each; an odd lone coin stays.
void DotsAndBoxes::dropKnownComponents()
{
    std::array<int, 5> counts{};
    for (const std::string& component : components)
        ++counts[knownKind(component)];
    counts[LoneA] -= counts[LoneA] % 2;
    if (counts[LoneA] + counts[TwoB] + counts[AB] + counts[TwoA] == 0)
        return;
    freeCoins = counts[TwoB] + counts[LoneA] / 2 + counts[AB] + counts[TwoA];
    std::array<int, 5> dropped{};
    std::vector<std::string> kept;
    kept.reserve(components.size());
    for (std::string& component : components) {
        const Known kind = knownKind(component);
        if (kind != NotKnown && dropped[kind] < counts[kind]) {
            ++dropped[kind];
            continue;
        }
        kept.push_back(std::move(component));
    }
    components.swap(kept);
}
