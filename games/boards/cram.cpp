#include "games/boards/cram.h"

#include "engine/move_ordering.h"

#include <algorithm>

namespace {

// The outcome value of a position whose outcome needs a search.
constexpr signed char unknownOutcome = -2;

// True when a domino fits on the table: two orthogonally adjacent empty cells.
bool hasMove(const BoardTable& table)
{
    for (int row = 0; row < table.rows; ++row) {
        for (int column = 0; column < table.columns; ++column) {
            if (table.cell(row, column) != '0')
                continue;
            if (row + 1 < table.rows && table.cell(row + 1, column) == '0')
                return true;
            if (column + 1 < table.columns && table.cell(row, column + 1) == '0')
                return true;
        }
    }
    return false;
}

// The smallest number of cells other than "G" in any single row or column.
int thinnestLine(const BoardTable& table)
{
    int thinnest = table.columns;
    for (int row = 0; row < table.rows; ++row) {
        int count = 0;
        for (int column = 0; column < table.columns; ++column)
            count += table.cell(row, column) != 'G';
        thinnest = std::min(thinnest, count);
    }
    for (int column = 0; column < table.columns; ++column) {
        int count = 0;
        for (int row = 0; row < table.rows; ++row)
            count += table.cell(row, column) != 'G';
        thinnest = std::min(thinnest, count);
    }
    return thinnest;
}

// How far the "G" cells lie from the centre, in squared distances.
int coveredSpread(const BoardTable& table)
{
    int spread = 0;
    for (int row = 0; row < table.rows; ++row) {
        for (int column = 0; column < table.columns; ++column) {
            if (table.cell(row, column) != 'G')
                continue;
            const int down = table.rows / 2 - row;
            const int across = table.columns / 2 - column;
            spread += down * down + across * across;
        }
    }
    return spread;
}

}

BaseGame* Cram::clone() const
{
    return new Cram(*this);
}

int Cram::gameFamily() const
{
    return 0;
}

signed char Cram::immediateOutcome() const
{
    return unknownOutcome;
}

// A Cram line is the character codes of its text, so the children need no game of
// their own to change form: the same lines as the conversion through a game per child.
void Cram::computeLineChildren()
{
    computeStringChildren();
    lineChildren.clear();
    for (const std::string& child : stringChildren)
        lineChildren.emplace(reinterpret_cast<const unsigned char*>(child.data()),
                             reinterpret_cast<const unsigned char*>(child.data()) + child.size());
}

// One child per legal move of every component, vertical move first at each cell; only the
// played component differs from the position, and children are not normalised here.
void Cram::computeStringChildren()
{
    stringChildren.clear();
    std::string child;
    std::string kept;
    for (int index = 0; index < static_cast<int>(components.size()); ++index) {
        loadComponent(index);
        saveTable();
        // The component's text waits aside while each child writes its own in its place.
        kept.swap(components[index]);
        const int rows = current.rows;
        const int columns = current.columns;
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < columns; ++column) {
                const int cell = row * columns + column;
                if (current.cells[cell] != '0')
                    continue;
                if (row + 1 < rows && current.cells[cell + columns] == '0')
                    playChild(index, cell, cell + columns, child);
                if (column + 1 < columns && current.cells[cell + 1] == '0')
                    playChild(index, cell, cell + 1, child);
            }
        }
        components[index].swap(kept);
    }
}

void Cram::playChild(int component, int firstCell, int secondCell, std::string& child)
{
    current.cells[firstCell] = 'G';
    current.cells[secondCell] = 'G';
    removeDeadCells();
    crop();
    setCanonical(false);
    current.writeString(components[component]);
    writeString(child);
    stringChildren.insert(child);
    restoreTable();
}

void Cram::removeDeadCells()
{
    const int rows = current.rows;
    const int columns = current.columns;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const int cell = row * columns + column;
            if (current.cells[cell] == 'G')
                continue;
            const bool alive = (row + 1 < rows && current.cells[cell + columns] == '0')
                || (row > 0 && current.cells[cell - columns] == '0')
                || (column + 1 < columns && current.cells[cell + 1] == '0')
                || (column > 0 && current.cells[cell - 1] == '0');
            if (!alive)
                current.cells[cell] = 'G';
        }
    }
}

bool Cram::isTerminal() const
{
    BoardTable& table = readingTable();
    for (int index = 0; index < static_cast<int>(components.size()); ++index) {
        parseComponent(index, table);
        if (hasMove(table))
            return false;
    }
    return true;
}

// Small first components, many components and symmetric tables are tried first.
void Cram::fillMoveOrdering(MoveOrdering& ordering) const
{
    const int area = current.cellCount();
    if (components.empty() || area == 0) {
        ordering.param.insert(ordering.param.end(), 5, 0);
        return;
    }
    ordering.param.push_back(area);
    ordering.param.push_back(-static_cast<int>(components.size()));
    ordering.param.push_back(-symmetryDegree(2));
    ordering.param.push_back(thinnestLine(current));
    ordering.param.push_back(coveredSpread(current));
}

Interface Cram::interface() const
{
    Interface tab = Board::interface();
    tab.name = "Cram";
    return tab;
}

std::string Cram::startPositionTitle() const
{
    const BoardSettings& settings = boardSettings();
    if (!settings.isClassicPosition)
        return settings.givenPosition;
    return std::to_string(settings.rows) + "x" + std::to_string(settings.columns) + " board";
}
