/*
 * Produces the texts of the positions that a move can lead to. With chain opening,
 * takePendingPairs first settles the pairs waiting on the board, then addCuts tries the cuts and
 * openChain captures what each one frees. Capturable coins are marked U or V and their strings M,
 * so that the shape of a capture can be read before removeMarks blanks it. Without chain opening,
 * addTurns captures coin by coin and moves on after each capture. Both ways work in the shared
 * current, components and freeCoins, which have to be put back between cuts.
 */
#include "games/boards/dots_and_boxes.h"

#include "games/boards/dots_cells.h"

#include <set>
#include <string>
#include <string_view>
#include <vector>

// The moves of a Strings-and-Coins position: cuts, the capture marking, chain opening with
// its pending pairs, and the plain turns without chain opening.

namespace {

using dots::columnStep;
using dots::isCapturable;
using dots::isCoinPosition;
using dots::rowStep;

}

bool DotsAndBoxes::isOnTable(int row, int column) const
{
    return row >= 0 && column >= 0 && row < current.rows && column < current.columns;
}

// An M does not count as a string, which is what lets a capture travel along a chain. Each edge is
// tested before the neighbour is read, because the cells lie row after row in one array.
int DotsAndBoxes::stringsOf(int row, int column) const
{
    const int columns = current.columns;
    const char* const cell = current.cells.data() + row * columns + column;
    return (row + 1 < current.rows && cell[columns] == 'L') + (row > 0 && cell[-columns] == 'L')
        + (column + 1 < columns && cell[1] == 'L') + (column > 0 && cell[-1] == 'L');
}

// Marks a coin that at most one link still holds: a B with its arrow and no string becomes V, a C
// with one string or none becomes U. An A has two arrows and is left alone. V remembers the arrow
// for hasKeepSentePair. Callers add the result up as 1 or 0.
bool DotsAndBoxes::markCapturable(int row, int column)
{
    char& cell = current.cell(row, column);
    if (cell == 'B') {
        if (stringsOf(row, column) != 0)
            return false;
        cell = 'V';
        return true;
    }
    if (cell != 'C')
        return false;
    const int strings = stringsOf(row, column);
    if (strings > 1)
        return false;
    cell = 'U';
    if (strings == 0)
        return true;
    // The one string, in the order below, above, right, left.
    const int columns = current.columns;
    // Turning the string into M takes a link from the coin at its other end, which may become
    // capturable in turn.
    char* const at = &cell;
    char* const string = row + 1 < current.rows && at[columns] == 'L' ? at + columns
        : row > 0 && at[-columns] == 'L'                             ? at - columns
        : column + 1 < columns && at[1] == 'L'                       ? at + 1
                                                                      : at - 1;
    *string = 'M';
    return true;
}

// Repeats whole passes because a mark can free a coin that the scan has already gone by. On
// "BLC*F" the first pass marks the C, the second the B, the third finds nothing, and the total is
// 2.
int DotsAndBoxes::spreadCapture()
{
    int total = 0;
    for (;;) {
        int marked = 0;
        for (int row = 0; row < current.rows; row += 2)
            for (int column = 0; column < current.columns; column += 2)
                marked += markCapturable(row, column);
        if (marked == 0)
            return total;
        total += marked;
    }
}

// Looks for two marked coins joined by an M where one of them also has an arrow (V) or an M
// leading to an unmarked coin. It reads the marks, so it has to run before removeMarks.
bool DotsAndBoxes::hasKeepSentePair() const
{
    for (int row = 0; row < current.rows; row += 2) {
        for (int column = 0; column < current.columns; column += 2) {
            const char cell = current.cell(row, column);
            if (!isCapturable(cell))
                continue;
            bool capturableNeighbour = false;
            bool otherNeighbour = false;
            for (int direction = 0; direction < 4; ++direction) {
                const int r = row + 2 * rowStep[direction];
                const int c = column + 2 * columnStep[direction];
                if (!isOnTable(r, c) || current.cell(row + rowStep[direction], column + columnStep[direction]) != 'M')
                    continue;
                (isCapturable(current.cell(r, c)) ? capturableNeighbour : otherNeighbour) = true;
            }
            if (capturableNeighbour && (cell == 'V' || otherNeighbour))
                return true;
        }
    }
    return false;
}

// from is the direction of the step that reached (row, column), or -1.
bool DotsAndBoxes::reachesCapturable(int row, int column, int from, int steps) const
{
    if (steps == 0)
        return true;
    for (int direction = 0; direction < 4; ++direction) {
        // Flipping the lowest bit gives the opposite direction, so this bars a step straight back.
        // Marked strings close no ring, since each was the last string of the coin that marked it;
        // the coins of a path are therefore distinct.
        if (from >= 0 && (direction ^ 1) == from)
            continue;
        const int r = row + 2 * rowStep[direction];
        const int c = column + 2 * columnStep[direction];
        if (!isOnTable(r, c) || current.cell(row + rowStep[direction], column + columnStep[direction]) != 'M'
            || !isCapturable(current.cell(r, c)))
            continue;
        if (reachesCapturable(r, c, direction, steps - 1))
            return true;
    }
    return false;
}

// Three steps without turning back join four marked coins, as many as "CLCLCLC*F" holds.
bool DotsAndBoxes::hasDoublePair() const
{
    for (int row = 0; row < current.rows; row += 2)
        for (int column = 0; column < current.columns; column += 2)
            if (current.cell(row, column) == 'U' && reachesCapturable(row, column, -1, 3))
                return true;
    return false;
}

void DotsAndBoxes::removeMarks()
{
    for (char& cell : current.cells)
        if (cell == 'U' || cell == 'V' || cell == 'M')
            cell = 'G';
}

// Expects the cut at (row, column) to be made in current already; a negative row spreads from the
// whole table instead. When the cut frees no coin it returns early and leaves components and
// freeCoins alone, so callers write current themselves.
void DotsAndBoxes::openChain(int row, int column)
{
    int marked = 0;
    if (row >= 0) {
        if (isCoinPosition(row, column)) {
            if (!markCapturable(row, column))
                return;
            marked = 1;
        } else {
            for (int direction = 0; direction < 4; ++direction) {
                const int r = row + rowStep[direction];
                const int c = column + columnStep[direction];
                if (isOnTable(r, c) && isCoinPosition(r, c))
                    marked += markCapturable(r, c);
            }
            if (marked == 0)
                return;
        }
    }
    marked += spreadCapture();
    // The marked coins are split between freeCoins and the appended component. Cutting the first
    // string of "BLCLB*F" marks 3 coins: 1 is free and 2 live on as "BLC*F". A pair takes at least
    // two marks and a double pair four, so the difference does not fall below 0.
    if (hasKeepSentePair()) {
        removeMarks();
        freeCoins = marked - 2;
        components.emplace_back("BLC*F");
    } else if (hasDoublePair()) {
        removeMarks();
        freeCoins = marked - 4;
        components.emplace_back("CLCLCLC*F");
    } else {
        removeMarks();
        freeCoins = marked;
    }
    setCanonical(false);
    current.writeString(components[workingComponent]);
}

// Goes by length alone: a single row of three or seven cells. Other tables of that size, such as
// "BLB*F", pass too, so the callers mark them and go by the result.
bool DotsAndBoxes::isPendingShape(int index) const
{
    const std::string& text = components[index];
    return (text.size() == 5 || text.size() == 9) && text[text.size() - 2] == '*';
}

// Adds the child that carries coins as its free count, with the marked cells blanked in its text.
// The marked texts are put back afterwards, so the caller finds its board as it was.
void DotsAndBoxes::addDeclinedChild(int coins)
{
    const std::vector<std::string> marked = components;
    for (int index = 0; index < static_cast<int>(components.size()); ++index) {
        if (!isPendingShape(index))
            continue;
        loadComponent(index);
        removeMarks();
        components[index] = currentString();
    }
    freeCoins = coins;
    stringChildren.add(toString());
    components = marked;
    freeCoins = 0;
}

bool DotsAndBoxes::takePendingPairs()
{
    int total = 0;
    const int count = static_cast<int>(components.size());
    for (int index = 0; index < count; ++index) {
        if (!isPendingShape(index))
            continue;
        // current holds one component at a time, so the marks are kept in the component texts and
        // loaded again by the loops below.
        loadComponent(index);
        total += spreadCapture();
        if (total != 0) {
            setCanonical(false);
            components[index] = currentString();
        }
    }
    if (total == 0)
        return false;
    bool keepSente = false;
    bool doublePair = false;
    for (int index = 0; index < count; ++index) {
        if (!isPendingShape(index))
            continue;
        loadComponent(index);
        keepSente = keepSente || hasKeepSentePair();
        doublePair = doublePair || hasDoublePair();
    }
    // At most one such child is added, and the pair goes before the double pair.
    if (keepSente)
        addDeclinedChild(2);
    else if (doublePair)
        addDeclinedChild(4);
    // From here on components is the board with the pairs taken, and addCuts goes on from it.
    for (int index = 0; index < count; ++index) {
        if (!isPendingShape(index))
            continue;
        loadComponent(index);
        removeMarks();
        components[index] = currentString();
    }
    return true;
}

// The child text, written straight into the list: the board with `current` in place of
// component index.
void DotsAndBoxes::addChildWith(int index)
{
    thread_local std::string table;
    current.writeString(table);
    // The free coins stand in front of the tables between J and K, three of them as "J3K"; a count
    // of 0 writes nothing.
    if (freeCoins != 0) {
        stringChildren.append('J');
        for (const char digit : std::to_string(freeCoins))
            stringChildren.append(digit);
        stringChildren.append('K');
    }
    for (int other = 0; other < static_cast<int>(components.size()); ++other)
        stringChildren.append(std::string_view(other == index ? table : components[other]));
    stringChildren.endItem();
}

int DotsAndBoxes::addCuts(int index)
{
    loadComponent(index);
    workingComponent = index;
    saveTable();
    // openChain may overwrite this component, so its text is kept for the end. Until then
    // addChildWith writes current in its place.
    const std::string original = components[index];
    const std::size_t count = components.size();
    const bool chainOpening = dotsSettings().chainOpening;
    int cuts = 0;
    for (int row = 0; row < current.rows; ++row) {
        for (int column = 0; column < current.columns; ++column) {
            char& cell = current.cell(row, column);
            if (cell != 'A' && cell != 'B' && cell != 'L')
                continue;
            // Both arrows of an A leave the same B, so one cut stands for the two.
            cell = cell == 'A' ? 'B' : cell == 'B' ? 'C' : 'G';
            ++cuts;
            if (chainOpening)
                openChain(row, column);
            setCanonical(false);
            addChildWith(index);
            // Without this, a pending pair appended by openChain would turn up in the next child
            // as well.
            components.resize(count);
            restoreTable();
            freeCoins = 0;
        }
    }
    components[index] = original;
    return cuts;
}

// Takes a C without strings and follows no chain. An arrow cut can free just its own coin, a
// string cut the coins at its two ends.
int DotsAndBoxes::captureAround(int row, int column)
{
    const auto capture = [this](int r, int c) {
        if (!isOnTable(r, c) || !isCoinPosition(r, c) || current.cell(r, c) != 'C' || stringsOf(r, c) != 0)
            return 0;
        current.cell(r, c) = 'G';
        return 1;
    };
    if (isCoinPosition(row, column))
        return capture(row, column);
    int captured = 0;
    for (int direction = 0; direction < 4; ++direction)
        captured += capture(row + rowStep[direction], column + columnStep[direction]);
    return captured;
}

// A cut that captures nothing ends the turn and gives a child; one that captures carries the same
// turn on by recursion. reached holds the texts already played from, so the same captures in
// another order are not followed twice.
void DotsAndBoxes::addTurns(std::set<std::string>& reached)
{
    if (!reached.insert(toString()).second)
        return;
    bool anyCut = false;
    for (int index = 0; index < static_cast<int>(components.size()); ++index) {
        const std::string original = components[index];
        loadComponent(index);
        const int rows = current.rows;
        const int columns = current.columns;
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < columns; ++column) {
                char& cell = current.cell(row, column);
                if (cell != 'A' && cell != 'B' && cell != 'L')
                    continue;
                anyCut = true;
                cell = cell == 'A' ? 'B' : cell == 'B' ? 'C' : 'G';
                const int captured = captureAround(row, column);
                setCanonical(false);
                components[index] = currentString();
                if (captured == 0)
                    stringChildren.add(toString());
                else
                    addTurns(reached);
                // The recursion loads tables of its own into current, so both the text and the
                // table are restored before the next cell.
                components[index] = original;
                loadComponent(index);
            }
        }
    }
    // With no cut left after a capture, the turn ends on this board and it becomes a child. The
    // starting text is in reached too, so a size of 1 means that nothing was captured.
    if (!anyCut && reached.size() > 1)
        stringChildren.add(toString());
}

void DotsAndBoxes::computeStringChildren()
{
    stringChildren.clear();
    if (components.empty())
        return;
    if (!dotsSettings().chainOpening) {
        std::set<std::string> reached;
        addTurns(reached);
        stringChildren.sortAndMerge();
        return;
    }
    const bool took = takePendingPairs();
    int cuts = 0;
    for (int index = 0; index < static_cast<int>(components.size()); ++index)
        cuts += addCuts(index);
    // The children from addCuts already contain the taken pairs. With nothing left to cut, the
    // taken board itself has to be added or the capture would be lost.
    if (took && cuts == 0)
        stringChildren.add(toString());
    stringChildren.sortAndMerge();
}
