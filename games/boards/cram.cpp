#include "games/boards/cram.h"

#include "vocabulary/move_ordering.h"
#include "games/boards/cell_mask.h"
#include "games/boards/cram_text_check.h"
#include "games/start_position.h"
#include "vocabulary/outcome.h"

#include <algorithm>

namespace {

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

// True when the half-turn maps the empty cells of a component text onto themselves, with no
// empty cell its own image or beside it: the second player answers every move by its image,
// which is still empty, so the component is lost for the player to move in normal play. Only
// the centre can hold such a cell, or such a pair.
bool isHalfTurnZero(std::string_view text)
{
    const std::size_t columns = text.find('*');
    if (columns == std::string_view::npos || columns == 0 || text.size() < columns + 2)
        return false;
    const std::size_t cellCount = text.size() - 2;
    if (cellCount % columns != 0)
        return false;
    const auto empty = [&](std::size_t cell) { return text[cell < columns ? cell : cell + 1] == '0'; };
    for (std::size_t cell = 0, image = cellCount - 1; cell < image; ++cell, --image)
        if (empty(cell) != empty(image))
            return false;
    const std::size_t rows = cellCount / columns;
    if (rows % 2 == 0 && columns % 2 == 0)
        return true;
    return !empty(rows / 2 * columns + columns / 2);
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

// symmetryDegree(2) of a table in its fast form: the cells that equal the cell at the same
// place of the mirrored, upside-down and half-turned images, out of all of them.
int symmetryDegreeOf(const CellMask& mask)
{
    const std::uint64_t cells = mask.empty;
    const std::uint64_t halfTurned = mask.halfTurned(cells);
    const int cellCount = mask.cellCount();
    const int differing = CellMask::countOf(cells ^ mask.flippedRows(halfTurned))
        + CellMask::countOf(cells ^ mask.flippedRows(cells)) + CellMask::countOf(cells ^ halfTurned);
    return 3 * (3 * cellCount - differing) / (3 * cellCount);
}

int thinnestLine(const CellMask& mask)
{
    int thinnest = mask.columns;
    for (int row = 0; row < mask.rows; ++row)
        thinnest = std::min(thinnest, CellMask::countOf(mask.rowCells(row)));
    for (int column = 0; column < mask.columns; ++column)
        thinnest = std::min(thinnest, CellMask::countOf(mask.columnCells(column)));
    return thinnest;
}

int coveredSpread(const CellMask& mask)
{
    std::uint64_t covered = mask.allCells() & ~mask.empty;
    int spread = 0;
    while (covered != 0) {
        const int cell = __builtin_ctzll(covered);
        covered &= covered - 1;
        const int down = mask.rows / 2 - cell / mask.columns;
        const int across = mask.columns / 2 - cell % mask.columns;
        spread += down * down + across * across;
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
    return ImpartialFamily;
}

// Equal components cancel, since the second player copies moves from one to the other, and
// the normal form sorts them next to each other; each other component must be lost by the
// half-turn. Callers ask in normal play only: in misère play the copying player moves last and loses.
signed char Cram::immediateOutcome() const
{
    for (std::size_t at = 0; at < components.size(); ++at) {
        if (at + 1 < components.size() && components[at + 1] == components[at]) {
            ++at;
            continue;
        }
        if (!isHalfTurnZero(components[at]))
            return Outcome::Unknown;
    }
    return Outcome::Loss;
}

// The children as they are produced, before the sort that merges equal ones: one list
// per thread, whose texts keep their buffers from one position to the next.
struct Cram::ChildTexts {
    std::vector<std::string> texts;
    std::size_t count = 0;
    // The distinct texts in byte order, once sorted.
    std::vector<const std::string*> order;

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

// A Cram line is the character codes of its text, so the line children are made from the
// same texts as the string children, without a game per child and without the string set.
void Cram::computeLineChildren()
{
    lineChildren.clear();
    for (const std::string* text : sortedChildTexts().order) {
        for (const char code : *text)
            lineChildren.append(static_cast<unsigned char>(code));
        lineChildren.endItem();
    }
}

void Cram::computeStringChildren()
{
    stringChildren.clear();
    for (const std::string* text : sortedChildTexts().order)
        stringChildren.add(*text);
}

// One child per legal move of every component, vertical move first at each cell; only the
// played component differs from the position, and children are not normalised here.
// The texts come back sorted, equal ones merged, in a list of this thread that the next
// call reuses.
const Cram::ChildTexts& Cram::sortedChildTexts()
{
    ChildTexts& children = childTexts();
    children.count = 0;
    std::string kept;
    const int count = static_cast<int>(components.size());
    for (int index = 0; index < count; ++index) {
        CellMask mask;
        bool canonical = false;
        if (CellMask::fromText(components[index], mask, canonical)) {
            addFastChildren(index, mask, children);
            continue;
        }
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
                    playChild(index, cell, cell + columns, children.next());
                if (column + 1 < columns && current.cells[cell + 1] == '0')
                    playChild(index, cell, cell + 1, children.next());
            }
        }
        components[index].swap(kept);
    }
    // The working table ends on the last component, as after the moves played on it.
    if (count > 0)
        loadComponent(count - 1);
    std::vector<const std::string*>& order = children.order;
    order.resize(children.count);
    for (std::size_t index = 0; index < children.count; ++index)
        order[index] = &children.texts[index];
    const auto before = [](const std::string* a, const std::string* b) { return *a < *b; };
    const auto same = [](const std::string* a, const std::string* b) { return *a == *b; };
    std::sort(order.begin(), order.end(), before);
    order.erase(std::unique(order.begin(), order.end(), same), order.end());
    return children;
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
        CellMask mask;
        bool canonical = false;
        if (CellMask::fromText(components[index], mask, canonical)) {
            if (mask.liveCells() != 0)
                return false;
            continue;
        }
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
    CellMask mask;
    if (CellMask::fromTable(current, mask)) {
        ordering.param.push_back(-symmetryDegreeOf(mask));
        ordering.param.push_back(thinnestLine(mask));
        ordering.param.push_back(coveredSpread(mask));
        return;
    }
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

std::string Cram::positionTextFault(std::string_view text) const
{
    return cramTextFault(text);
}

std::string Cram::startPositionFault() const
{
    const BoardSettings& settings = boardSettings();
    if (settings.isClassicPosition)
        return {};
    const std::string fault = cramTextFault(settings.givenPosition);
    return fault.empty() ? fault : "GivenPosition: " + fault;
}

// Every component of a given position takes part. A typed "F" is read as "E": the
// normal form would trust it as already canonical.
void Cram::publishStartPosition() const
{
    const BoardSettings& settings = boardSettings();
    std::string text = settings.isClassicPosition ? emptyBoardString(settings.rows, settings.columns)
                                                  : settings.givenPosition;
    std::replace(text.begin(), text.end(), 'F', 'E');
    Cram board;
    board.setFromString(text);
    StartPosition& start = startPosition();
    start.line = board.toLine();
    start.isString = false;
}

std::string Cram::startPositionTitle() const
{
    const BoardSettings& settings = boardSettings();
    if (!settings.isClassicPosition)
        return settings.givenPosition;
    return std::to_string(settings.rows) + "x" + std::to_string(settings.columns) + " board";
}
