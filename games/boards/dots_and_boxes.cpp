#include "games/boards/dots_and_boxes.h"

#include "games/boards/dots_cells.h"
#include "games/boards/dots_compression.h"
#include "games/start_position.h"
#include "games/text_fault.h"
#include "vocabulary/compression_setting.h"
#include "vocabulary/move_ordering.h"

#include <algorithm>
#include <array>

namespace {

constexpr signed char unknownOutcome = -2;

using dots::arrowsOf;
using dots::columnStep;
using dots::isCapturable;
using dots::isCoin;
using dots::isCoinPosition;
using dots::rowStep;

// The table of a board of boxes: coins "C", dots "G", strings "L", then the arrows.
BoardTable boxTable(int boxRows, int boxColumns)
{
    BoardTable table;
    table.rows = 2 * boxRows - 1;
    table.columns = 2 * boxColumns - 1;
    table.cells.assign(table.rows * table.columns, 'L');
    for (int row = 0; row < table.rows; ++row)
        for (int column = 0; column < table.columns; ++column)
            if (row % 2 == 1 && column % 2 == 1)
                table.cell(row, column) = 'G';
            else if (isCoinPosition(row, column))
                table.cell(row, column) = 'C';
    return table;
}

bool isBorderCoin(const BoardTable& table, int row, int column)
{
    return isCoinPosition(row, column)
        && (row == 0 || column == 0 || row == table.rows - 1 || column == table.columns - 1);
}

}

DotsSettings& dotsSettings()
{
    static DotsSettings settings;
    return settings;
}

BaseGame* DotsAndBoxes::clone() const
{
    return new DotsAndBoxes(*this);
}

void DotsAndBoxes::setFromString(const std::string& position)
{
    freeCoins = 0;
    SplitBoard::setFromString(position);
}

void DotsAndBoxes::setFromLine(const Line& line)
{
    freeCoins = 0;
    SplitBoard::setFromLine(line);
}

std::string DotsAndBoxes::americanString(int boxRows, int boxColumns)
{
    BoardTable table = boxTable(boxRows, boxColumns);
    for (int row = 0; row < table.rows; row += 2)
        for (int column = 0; column < table.columns; column += 2)
            if (isBorderCoin(table, row, column))
                table.cell(row, column) = 'B';
    const int last = table.rows - 1;
    const int right = table.columns - 1;
    table.cell(0, 0) = table.cell(0, right) = table.cell(last, 0) = table.cell(last, right) = 'A';
    return table.getString();
}

std::string DotsAndBoxes::swedishString(int boxRows, int boxColumns)
{
    return boxTable(boxRows, boxColumns).getString();
}

// The lines of the left and bottom sides are drawn already.
std::string DotsAndBoxes::icelandicString(int boxRows, int boxColumns)
{
    BoardTable table = boxTable(boxRows, boxColumns);
    const int last = table.rows - 1;
    const int right = table.columns - 1;
    for (int row = 0; row < table.rows; row += 2)
        for (int column = 0; column < table.columns; column += 2)
            if (isBorderCoin(table, row, column) && row != last && column != 0)
                table.cell(row, column) = 'B';
    table.cell(0, 0) = 'B';
    table.cell(0, right) = 'A';
    table.cell(last, right) = 'B';
    return table.getString();
}

std::string DotsAndBoxes::startString(const DotsSettings& settings)
{
    if (settings.isAmerican)
        return americanString(settings.boxRows, settings.boxColumns);
    if (settings.isSwedish)
        return swedishString(settings.boxRows, settings.boxColumns);
    if (settings.isIcelandic)
        return icelandicString(settings.boxRows, settings.boxColumns);
    return settings.givenPosition;
}

namespace {

// Why a table text is no Dots-and-Boxes table, or an empty text.
std::string tableFault(std::string_view text)
{
    const std::size_t star = text.find('*');
    if (star == std::string_view::npos || star == 0 || text.find('*', star + 1) != std::string_view::npos
        || (text.size() - 2) % star != 0)
        return "the table " + std::string(text) + " has no valid size (the first row ends with *)";
    const BoardTable table(text);
    if (table.rows % 2 == 0 || table.columns % 2 == 0)
        return "the table " + std::string(text) + " has an even number of rows or columns";
    for (int row = 0; row < table.rows; ++row) {
        for (int column = 0; column < table.columns; ++column) {
            const char cell = table.cell(row, column);
            const bool valid = isCoinPosition(row, column)   ? cell == 'G' || isCoin(cell)
                : row % 2 == 1 && column % 2 == 1           ? cell == 'G'
                                                             : cell == 'G' || cell == 'L';
            if (!valid)
                return "the table " + std::string(text) + " holds " + shownCharacter(cell) + " at row "
                    + std::to_string(row) + ", column " + std::to_string(column)
                    + " (coins A, B, C on even rows and columns, strings L between them, G elsewhere)";
        }
    }
    return {};
}

}

std::string DotsAndBoxes::positionTextFault(std::string_view text) const
{
    const std::string plain = isCompressedDots(text) ? uncompressDots(text) : std::string(text);
    std::size_t begin = 0;
    if (!plain.empty() && plain[0] == 'J') {
        const std::size_t end = plain.find('K');
        if (end == std::string::npos || end == 1 || end > 4
            || !std::all_of(plain.begin() + 1, plain.begin() + static_cast<long>(end),
                            [](char c) { return c >= '0' && c <= '9'; }))
            return "the prefix of coins in hand must read J, a number of coins below 1000, then K";
        begin = end + 1;
    }
    if (begin < plain.size() && plain.find_last_of("EF") + 1 != plain.size())
        return "the position must end with the E or F of its last table";
    while (begin < plain.size()) {
        const std::size_t end = plain.find_first_of("EF", begin);
        const std::string fault = tableFault(std::string_view(plain).substr(begin, end + 1 - begin));
        if (!fault.empty())
            return fault;
        begin = end + 1;
    }
    return {};
}

// With chain opening, a move hands over every coin it lays open, so a position to compute
// holds none that can be taken, but in the pending pairs of one row.
std::string DotsAndBoxes::startPositionFault() const
{
    const DotsSettings& settings = dotsSettings();
    if (settings.isAmerican || settings.isSwedish || settings.isIcelandic)
        return {};
    const std::string& given = settings.givenPosition;
    if (given.find_first_of("EF") == std::string::npos)
        return "GivenPosition: a table must end with E or F";
    std::string fault = positionTextFault(given);
    if (fault.empty() && settings.chainOpening) {
        DotsAndBoxes game;
        game.setFromString(given);
        for (int index = 0; index < static_cast<int>(game.components.size()) && fault.empty(); ++index) {
            if (game.isPendingShape(index))
                continue;
            game.loadComponent(index);
            for (int row = 0; row < game.current.rows; row += 2)
                for (int column = 0; column < game.current.columns; column += 2) {
                    const char cell = game.current.cell(row, column);
                    if (isCoin(cell) && game.stringsOf(row, column) + arrowsOf(cell) <= 1)
                        fault = "the table " + game.components[index]
                            + " holds a coin that can be captured now; only the pending pairs BLC*F and CLCLCLC*F may";
                }
        }
    }
    return fault.empty() ? fault : "GivenPosition: " + fault;
}

std::string DotsAndBoxes::sizeText() const
{
    int edges = 0;
    for (const std::string& component : components)
        for (const char cell : component)
            edges += cell == 'L' || cell == 'B' ? 1 : cell == 'A' ? 2 : 0;
    return std::to_string(edges);
}

std::string DotsAndBoxes::sizeTitle() const
{
    return "Edges";
}

int DotsAndBoxes::gameFamily() const
{
    return 4;
}

bool DotsAndBoxes::isTerminal() const
{
    return false;
}

signed char DotsAndBoxes::immediateOutcome() const
{
    return unknownOutcome;
}

std::string DotsAndBoxes::compressString(const std::string& position) const
{
    return useCompression ? compressDots(position) : position;
}

std::string DotsAndBoxes::uncompressString(const std::string& position) const
{
    return useCompression ? uncompressDots(position) : position;
}

std::string DotsAndBoxes::prefixString() const
{
    return freeCoins != 0 ? "J" + std::to_string(freeCoins) : std::string();
}

Interface DotsAndBoxes::interface() const
{
    DotsSettings& settings = dotsSettings();
    Interface tab;
    tab.name = "Dots and Boxes";
    tab.addLabel("Box rows :", 0, 0);
    tab.addInteger(2, 30, 3, 0, 1);
    tab.linkInt(settings.boxRows, "BoxRows");
    tab.addLabel("Box columns :", 0, 2);
    tab.addInteger(2, 30, 3, 0, 3);
    tab.linkInt(settings.boxColumns, "BoxColumns");
    tab.addRadio("American start position", true, 1, 0);
    tab.linkBool(settings.isAmerican, "isAmerican");
    tab.addRadio("Swedish start position", false, 1, 1);
    tab.linkBool(settings.isSwedish, "isSwedish");
    tab.addRadio("Icelandic start position", false, 1, 2);
    tab.linkBool(settings.isIcelandic, "isIcelandic");
    tab.addRadio("Given start position", false, 2, 0);
    tab.addTextField(americanString(settings.boxRows, settings.boxColumns), 2, 1, 1, 4);
    tab.linkText(settings.givenPosition, "GivenPosition");
    tab.addCheckBox("Use ultra-weak", true, 3, 0);
    tab.linkBool(settings.ultraWeak, "ultraWeak");
    tab.addCheckBox("Use chain opening", true, 3, 1);
    tab.linkBool(settings.chainOpening, "chainOpening");
    return tab;
}

void DotsAndBoxes::publishStartPosition() const
{
    StartPosition& start = startPosition();
    start.text = startString(dotsSettings());
    start.line.assign(start.text.begin(), start.text.end());
    start.isString = true;
}

std::string DotsAndBoxes::startPositionTitle() const
{
    const DotsSettings& settings = dotsSettings();
    if (!settings.isAmerican && !settings.isSwedish && !settings.isIcelandic)
        return settings.givenPosition;
    return std::to_string(settings.boxRows) + "x" + std::to_string(settings.boxColumns) + " boxes";
}

std::string DotsAndBoxes::cellColor(int row, int column) const
{
    if (row == -1 && column == -1)
        return "lightgray";
    if (!isOnTable(row, column))
        return "lightgray";
    switch (current.cell(row, column)) {
    case 'C':
        return "blackDot";
    case 'B':
        return "yellowDot";
    case 'A':
        return "redDot";
    case 'L': {
        const auto holds = [this](int r, int c) { return isOnTable(r, c) && current.cell(r, c) != 'G'; };
        if (holds(row - 1, column) || holds(row + 1, column))
            return "middleHor";
        if (holds(row, column - 1) || holds(row, column + 1))
            return "middleVert";
        return {};
    }
    default:
        return "lightgray";
    }
}

bool DotsAndBoxes::isOnTable(int row, int column) const
{
    return row >= 0 && column >= 0 && row < current.rows && column < current.columns;
}

int DotsAndBoxes::stringsOf(int row, int column) const
{
    int strings = 0;
    for (int direction = 0; direction < 4; ++direction) {
        const int r = row + rowStep[direction];
        const int c = column + columnStep[direction];
        strings += isOnTable(r, c) && current.cell(r, c) == 'L';
    }
    return strings;
}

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
    for (int direction = 0; direction < 4 && strings == 1; ++direction) {
        const int r = row + rowStep[direction];
        const int c = column + columnStep[direction];
        if (isOnTable(r, c) && current.cell(r, c) == 'L') {
            current.cell(r, c) = 'M';
            break;
        }
    }
    return true;
}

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

bool DotsAndBoxes::isPendingShape(int index) const
{
    const std::string& text = components[index];
    return (text.size() == 5 || text.size() == 9) && text[text.size() - 2] == '*';
}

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
    if (keepSente)
        addDeclinedChild(2);
    else if (doublePair)
        addDeclinedChild(4);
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
    const std::string original = components[index];
    const std::size_t count = components.size();
    const bool chainOpening = dotsSettings().chainOpening;
    int cuts = 0;
    for (int row = 0; row < current.rows; ++row) {
        for (int column = 0; column < current.columns; ++column) {
            char& cell = current.cell(row, column);
            if (cell != 'A' && cell != 'B' && cell != 'L')
                continue;
            cell = cell == 'A' ? 'B' : cell == 'B' ? 'C' : 'G';
            ++cuts;
            if (chainOpening)
                openChain(row, column);
            setCanonical(false);
            addChildWith(index);
            components.resize(count);
            restoreTable();
            freeCoins = 0;
        }
    }
    components[index] = original;
    return cuts;
}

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
                components[index] = original;
                loadComponent(index);
            }
        }
    }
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
    if (took && cuts == 0)
        stringChildren.add(toString());
    stringChildren.sortAndMerge();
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
    const bool pending = std::any_of(components.begin(), components.end(), [this](const std::string& text) {
        return isPendingShape(static_cast<int>(&text - components.data()));
    });
    if (dotsSettings().ultraWeak && !noBound && pending) {
        DotsAndBoxes copy(*this);
        int marked = 0;
        bool keepSente = false;
        bool doublePair = false;
        for (int index = 0; index < static_cast<int>(copy.components.size()); ++index) {
            if (!copy.isPendingShape(index))
                continue;
            copy.loadComponent(index);
            marked += copy.spreadCapture();
            keepSente = keepSente || copy.hasKeepSentePair();
            doublePair = doublePair || copy.hasDoublePair();
        }
        if (marked >= 2 && keepSente)
            minimum = (coins + marked - 2 + 1) / 2;
        else if (marked >= 2 && doublePair)
            minimum = (coins + marked - 4 + 1) / 2;
    }
    return coins << 8 | minimum;
}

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
        const std::size_t star = table.find('*');
        if (star == std::string_view::npos || star == 0 || table.size() < 2 || (table.size() - 2) % star != 0)
            return;
        columns = static_cast<int>(star);
        rows = static_cast<int>((table.size() - 2) / star);
    }
    int cellCount() const { return rows * columns; }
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
        const int r = table.rows;
        const int w = table.columns;
        const int h = w / 2;
        const auto rowCount = [&table](int row) {
            if (row < 0 || row >= table.rows)
                return 0;
            int count = 0;
            for (int column = 0; column < table.columns; ++column)
                count += table.cell(row, column) != 'G';
            return count;
        };
        const auto columnCount = [&table](int column) {
            if (column < 0 || column >= table.columns)
                return 0;
            int count = 0;
            for (int row = 0; row < table.rows; ++row)
                count += table.cell(row, column) != 'G';
            return count;
        };
        int c = 0;
        int n = 0;
        int p = 0;
        int q = 0;
        if (h % 2 == 1) {
            c = columnCount(h);
            n = r == w ? rowCount(h) : 0;
        } else {
            c = columnCount(h - 1);
            n = columnCount(h + 1);
            if (r == w) {
                p = rowCount(h - 1);
                q = rowCount(h + 1);
            }
            if (q < p)
                std::swap(p, q);
        }
        if (p < n)
            std::swap(n, p);
        if (q < p)
            std::swap(p, q);
        const int m1 = std::max(n, c);
        const int m2 = std::max(p, m1);
        measure = 1000 * (512 * std::min(n, c) + 64 * std::min(p, m1) + 8 * std::min(q, m2) + std::max(q, m2));
        int f = 0;
        int e = 0;
        for (int i = 0; i < r; ++i) {
            f += i <= r / 2 ? 1 : -1;
            for (int j = 0; j < w; ++j) {
                e += j <= w / 2 ? 1 : -1;
                if (table.cell(i, j) != 'G')
                    measure += f * e;
            }
        }
    }
    ordering.param.push_back(measure);
}
