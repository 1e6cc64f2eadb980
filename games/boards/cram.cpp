#include "games/boards/cram.h"

#include "engine/move_ordering.h"
#include "games/boards/cell_mask.h"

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

// The children as they are produced, before the sort that merges equal ones: one list
// per thread, whose texts keep their buffers from one position to the next.
struct Cram::ChildTexts {
    std::vector<std::string> texts;
    std::size_t count = 0;

    std::string& next()
    {
        if (count == texts.size())
            texts.emplace_back();
        return texts[count++];
    }
};

Cram::ChildTexts& Cram::childTexts()
{
    thread_local ChildTexts children;
    return children;
}

// A Cram line is the character codes of its text, so the children need no game of
// their own to change form: the same lines as the conversion through a game per child.
void Cram::computeLineChildren()
{
    computeStringChildren();
    lineChildren.clear();
    for (const std::string& child : stringChildren)
        lineChildren.emplace_hint(lineChildren.end(), reinterpret_cast<const unsigned char*>(child.data()),
                                  reinterpret_cast<const unsigned char*>(child.data()) + child.size());
}

// One child per legal move of every component, vertical move first at each cell; only the
// played component differs from the position, and children are not normalised here.
// They are sorted and merged once, then the set is filled in its own order.
void Cram::computeStringChildren()
{
    stringChildren.clear();
    ChildTexts& children = childTexts();
    children.count = 0;
    std::string kept;
    for (int index = 0; index < static_cast<int>(components.size()); ++index) {
        loadComponent(index);
        CellMask mask;
        if (CellMask::fromTable(current, mask)) {
            addFastChildren(index, mask, children);
            continue;
        }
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
                    playChild(index, cell, cell + columns, children.next());
                if (column + 1 < columns && current.cells[cell + 1] == '0')
                    playChild(index, cell, cell + 1, children.next());
            }
        }
        components[index].swap(kept);
    }
    const auto first = children.texts.begin();
    const auto last = first + static_cast<std::ptrdiff_t>(children.count);
    std::sort(first, last);
    for (auto child = first; child != last; ++child)
        if (stringChildren.empty() || *child != *stringChildren.rbegin())
            stringChildren.emplace_hint(stringChildren.end(), *child);
}

// The children of one component in its fast form, in the order and with the texts of
// playChild: the move, the dead cells removed, the crop, the text not known canonical.
void Cram::addFastChildren(int component, const CellMask& mask, ChildTexts& children)
{
    std::string head = prefixString();
    if (!head.empty())
        head.push_back('K');
    for (int index = 0; index < component; ++index)
        head.append(components[index]);
    const auto play = [&](std::uint64_t domino) {
        CellMask played = mask;
        played.empty &= ~domino;
        std::string& child = children.next();
        child.assign(head);
        played.cropped(played.liveCells()).appendText(child, false);
        for (std::size_t index = component + 1; index < components.size(); ++index)
            child.append(components[index]);
    };
    const int rows = mask.rows;
    const int columns = mask.columns;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const std::uint64_t cell = 1ULL << (row * columns + column);
            if ((mask.empty & cell) == 0)
                continue;
            if (row + 1 < rows && (mask.empty & (cell << columns)) != 0)
                play(cell | (cell << columns));
            if (column + 1 < columns && (mask.empty & (cell << 1)) != 0)
                play(cell | (cell << 1));
        }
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
