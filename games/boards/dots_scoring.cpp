#include "games/boards/dots_and_boxes.h"

#include "games/boards/dots_cells.h"
#include "games/boards/dots_centre_measure.h"
#include "vocabulary/move_ordering.h"

#include <algorithm>
#include <string>
#include <string_view>

// The score bounds of a position and the order in which its children are tried.

namespace {

using dots::arrowsOf;
using dots::columnStep;
using dots::isCoin;
using dots::rowStep;

}

// Coin letters stand on coin positions only, so the texts tell the count without a parse.
int DotsAndBoxes::coinCount() const
{
    int coins = 0;
    for (const std::string& component : components)
        for (const char cell : component)
            coins += isCoin(cell);
    return coins;
}

int DotsAndBoxes::scoreRange(bool noBound) const
{
    const int coins = coinCount();
    int minimum = 0;
    // text refers to the element inside components, so its distance from the start is the index
    // that isPendingShape wants.
    const bool pending = std::any_of(components.begin(), components.end(), [this](const std::string& text) {
        return isPendingShape(static_cast<int>(&text - components.data()));
    });
    if (dotsSettings().ultraWeak && !noBound && pending) {
        // The marking runs on a game of the thread's, so that the position stays as it is.
        thread_local DotsAndBoxes marking;
        int marked = 0;
        bool keepSente = false;
        bool doublePair = false;
        for (int index = 0; index < static_cast<int>(components.size()); ++index) {
            if (!isPendingShape(index))
                continue;
            parseComponent(index, marking.current);
            marked += marking.spreadCapture();
            keepSente = keepSente || marking.hasKeepSentePair();
            doublePair = doublePair || marking.hasDoublePair();
        }
        // The marked coins beyond the pair can be taken outright, and at least half of the rest
        // can be had by either taking the pair or leaving it. coins includes the marked ones: with
        // 5 coins and 2 marked the bound is (5 + 2 - 2 + 1) / 2 = 3, the half rounded up. A double
        // pair works alike with 4.
        if (marked >= 2 && keepSente)
            minimum = (coins + marked - 2 + 1) / 2;
        else if (marked >= 2 && doublePair)
            minimum = (coins + marked - 4 + 1) / 2;
    }
    // The bound fills the lowest eight bits and the coins lie above it. A lone "BLC*F" has 2 coins
    // and, with the marking, a bound of 1, which gives 513.
    return coins << 8 | minimum;
}

// Works on the table in current. Each coin needs exactly two links, strings and arrows together,
// and at most two B may occur; an A, a fork or a loose end gives -1. "BLCLB" has three coins and
// gives 1, "BLB" has two and gives -1. A closed ring of C coins passes as well.
int DotsAndBoxes::linearChainLength() const
{
    int coins = 0;
    int ends = 0;
    for (int row = 0; row < current.rows; row += 2) {
        for (int column = 0; column < current.columns; column += 2) {
            const char cell = current.cell(row, column);
            if (cell == 'G')
                continue;
            if (cell == 'A' || (cell == 'B' && ++ends > 2))
                return -1;
            if (stringsOf(row, column) + arrowsOf(cell) != 2)
                return -1;
            ++coins;
        }
    }
    return coins > 2 ? coins - 2 : -1;
}

namespace {

// A table read in place in its text: the first row, "*", the further rows, a final letter.
struct TableText {
    std::string_view text;
    int rows = 0;
    int columns = 0;

    explicit TableText(std::string_view table) : text(table)
    {
        // The length must be the cells plus 2, for the star and the final letter: "BLC*F" has 5
        // characters and makes 1 row of 3. A text that does not fit keeps 0 rows and columns and
        // counts as empty. Just a view is held, so the component has to outlive the table.
        const std::size_t star = table.find('*');
        if (star == std::string_view::npos || star == 0 || table.size() < 2 || (table.size() - 2) % star != 0)
            return;
        columns = static_cast<int>(star);
        rows = static_cast<int>((table.size() - 2) / star);
    }
    int cellCount() const { return rows * columns; }
    // Rows after the first lie one character further on because of the star. The position is not
    // checked here; holds does that before it calls.
    char cell(int row, int column) const { return text[row * columns + column + (row > 0 ? 1 : 0)]; }
    bool holds(int row, int column, char letter) const
    {
        return row >= 0 && column >= 0 && row < rows && column < columns && cell(row, column) == letter;
    }
};

}

// Smaller values are tried first: few capturable coins, a small largest component, few
// cells, then a largest component whose cells gather near its centre lines.
void DotsAndBoxes::fillMoveOrdering(MoveOrdering& ordering) const
{
    int capturable = 0;
    int largest = -1;
    int largestCells = 0;
    int allCells = 0;
    for (int index = 0; index < static_cast<int>(components.size()); ++index) {
        const TableText table(components[index]);
        const int cells = table.cellCount();
        allCells += cells;
        if (cells > largestCells) {
            largestCells = cells;
            largest = index;
        }
        for (int row = 0; row < table.rows; row += 2) {
            for (int column = 0; column < table.columns; column += 2) {
                const char cell = table.cell(row, column);
                if (cell != 'B' && cell != 'C')
                    continue;
                int links = arrowsOf(cell);
                for (int direction = 0; direction < 4; ++direction)
                    links += table.holds(row + rowStep[direction], column + columnStep[direction], 'L');
                capturable += links == 1;
            }
        }
    }
    ordering.param.push_back(capturable);
    ordering.param.push_back(largestCells);
    ordering.param.push_back(allCells);
    int measure = 0;
    if (largest >= 0) {
        const TableText table(components[largest]);
        measure = dotsCentreMeasure(table.rows, table.columns,
                                    [&table](int row, int column) { return table.cell(row, column); });
    }
    ordering.param.push_back(measure);
}
