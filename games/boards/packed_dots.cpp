#include "games/boards/packed_dots.h"

#include "games/boards/dots_cells.h"
#include "games/boards/dots_centre_measure.h"
#include "games/boards/dots_settings.h"
#include "games/boards/table_image.h"
#include "vocabulary/move_ordering.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstring>

// Every step here follows its text counterpart in dots_moves.cpp, dots_simplifications.cpp,
// dots_scoring.cpp and split_board.cpp cell for cell, in the same order, so that both paths
// reach the same tables and so the same keys.

namespace {

using dots::columnStep;
using dots::isCapturable;
using dots::isCoin;
using dots::isCoinPosition;
using dots::rowStep;

// One table's cells in place.
struct Grid {
    char* cells;
    int rows;
    int columns;

    bool isOnTable(int row, int column) const { return row >= 0 && column >= 0 && row < rows && column < columns; }
    char& at(int row, int column) const { return cells[row * columns + column]; }
    bool holds(int row, int column, char letter) const { return isOnTable(row, column) && at(row, column) == letter; }

    // The strings beside a cell, its four neighbours read straight: the hottest test of
    // the captures, the caterpillars and the ordering.
    int stringsOf(int row, int column) const
    {
        const char* const cell = cells + row * columns + column;
        return (row > 0 && cell[-columns] == 'L') + (row + 1 < rows && cell[columns] == 'L')
            + (column > 0 && cell[-1] == 'L') + (column + 1 < columns && cell[1] == 'L');
    }

    bool markCapturable(int row, int column) const
    {
        char& cell = at(row, column);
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
        for (int direction = 0; direction < 4; ++direction) {
            const int r = row + rowStep[direction];
            const int c = column + columnStep[direction];
            if (holds(r, c, 'L')) {
                at(r, c) = 'M';
                break;
            }
        }
        return true;
    }

    int spreadCapture() const
    {
        int total = 0;
        for (;;) {
            int marked = 0;
            for (int row = 0; row < rows; row += 2)
                for (int column = 0; column < columns; column += 2)
                    marked += markCapturable(row, column);
            if (marked == 0)
                return total;
            total += marked;
        }
    }

    bool hasKeepSentePair() const
    {
        for (int row = 0; row < rows; row += 2) {
            for (int column = 0; column < columns; column += 2) {
                const char cell = at(row, column);
                if (!isCapturable(cell))
                    continue;
                bool capturableNeighbour = false;
                bool otherNeighbour = false;
                for (int direction = 0; direction < 4; ++direction) {
                    const int r = row + 2 * rowStep[direction];
                    const int c = column + 2 * columnStep[direction];
                    if (!isOnTable(r, c) || at(row + rowStep[direction], column + columnStep[direction]) != 'M')
                        continue;
                    (isCapturable(at(r, c)) ? capturableNeighbour : otherNeighbour) = true;
                }
                if (capturableNeighbour && (cell == 'V' || otherNeighbour))
                    return true;
            }
        }
        return false;
    }

    bool reachesCapturable(int row, int column, int from, int steps) const
    {
        if (steps == 0)
            return true;
        for (int direction = 0; direction < 4; ++direction) {
            if (from >= 0 && (direction ^ 1) == from)
                continue;
            const int r = row + 2 * rowStep[direction];
            const int c = column + 2 * columnStep[direction];
            if (!isOnTable(r, c) || at(row + rowStep[direction], column + columnStep[direction]) != 'M'
                || !isCapturable(at(r, c)))
                continue;
            if (reachesCapturable(r, c, direction, steps - 1))
                return true;
        }
        return false;
    }

    bool hasDoublePair() const
    {
        for (int row = 0; row < rows; row += 2)
            for (int column = 0; column < columns; column += 2)
                if (at(row, column) == 'U' && reachesCapturable(row, column, -1, 3))
                    return true;
        return false;
    }

    void removeMarks() const
    {
        for (int index = 0; index < rows * columns; ++index)
            if (cells[index] == 'U' || cells[index] == 'V' || cells[index] == 'M')
                cells[index] = 'G';
    }

    int distanceFromCentre(int row, int column) const
    {
        const int down = rows / 2 - row;
        const int across = columns / 2 - column;
        return down * down + across * across;
    }

    // Moves the corner of three coins in a right angle into the empty fourth place of
    // its block when that place lies farther from the centre; true when one moved.
    bool flipRightAngles() const
    {
        bool flipped = false;
        for (int row = 0; row + 2 < rows; row += 2) {
            for (int column = 0; column + 2 < columns; column += 2) {
                const std::array<int, 4> blockRows = {row, row, row + 2, row + 2};
                const std::array<int, 4> blockColumns = {column, column + 2, column, column + 2};
                int hole = -1;
                int coins = 0;
                for (int k = 0; k < 4; ++k) {
                    const char cell = at(blockRows[k], blockColumns[k]);
                    if (cell == 'G')
                        hole = hole < 0 ? k : 4;
                    else
                        coins += isCoin(cell);
                }
                if (hole < 0 || hole == 4 || coins != 3)
                    continue;
                const int corner = 3 - hole;
                const int cornerRow = blockRows[corner];
                const int cornerColumn = blockColumns[corner];
                if (stringsOf(cornerRow, cornerColumn) != 2 || !holds(cornerRow, column + 1, 'L')
                    || !holds(row + 1, cornerColumn, 'L'))
                    continue;
                const int holeRow = blockRows[hole];
                const int holeColumn = blockColumns[hole];
                if (distanceFromCentre(holeRow, holeColumn) <= distanceFromCentre(cornerRow, cornerColumn))
                    continue;
                at(holeRow, holeColumn) = at(cornerRow, cornerColumn);
                at(holeRow, column + 1) = 'L';
                at(row + 1, holeColumn) = 'L';
                at(cornerRow, cornerColumn) = 'G';
                at(cornerRow, column + 1) = 'G';
                at(row + 1, cornerColumn) = 'G';
                flipped = true;
            }
        }
        return flipped;
    }

    // A table whose coins have one or two strings, exactly two of them one, laid out as
    // one row from its first end into path; the length of the row, or 0 for no caterpillar.
    int caterpillar(char* path, int room) const
    {
        int ends = 0;
        int startRow = -1;
        int startColumn = -1;
        for (int row = 0; row < rows; row += 2) {
            for (int column = 0; column < columns; column += 2) {
                if (!isCoin(at(row, column)))
                    continue;
                const int strings = stringsOf(row, column);
                if (strings == 0 || strings > 2)
                    return 0;
                if (strings == 1 && ++ends == 1) {
                    startRow = row;
                    startColumn = column;
                }
                if (ends > 2)
                    return 0;
            }
        }
        if (ends != 2)
            return 0;
        int length = 0;
        int row = startRow;
        int column = startColumn;
        int from = -1;
        for (;;) {
            if (length + 2 > room)
                return 0;
            if (length > 0)
                path[length++] = 'L';
            path[length++] = at(row, column);
            int next = -1;
            for (int direction = 0; direction < 4 && next < 0; ++direction)
                if ((direction ^ 1) != from && holds(row + rowStep[direction], column + columnStep[direction], 'L'))
                    next = direction;
            if (next < 0)
                return length;
            row += 2 * rowStep[next];
            column += 2 * columnStep[next];
            from = next;
        }
    }
};

// Whether image a reads the cells before image b in byte order.
bool readsBefore(const char* cells, const TableImage& a, const TableImage& b)
{
    for (int i = 0; i < a.rows; ++i) {
        const char* x = cells + a.start + i * a.rowStep;
        const char* y = cells + b.start + i * b.rowStep;
        for (int j = 0; j < a.columns; ++j, x += a.columnStep, y += b.columnStep)
            if (*x != *y)
                return static_cast<unsigned char>(*x) < static_cast<unsigned char>(*y);
    }
    return false;
}

// The smallest image, in byte order of its cells, that the full group allows; the first
// of equal ones.
TableImage bestImage(const char* cells, int rows, int columns)
{
    const std::array<bool, 8> allowed = allowedImages(4, rows, columns);
    int first = 0;
    while (!allowed[first])
        ++first;
    TableImage best(first, rows, columns);
    for (int number = first + 1; number < 8; ++number) {
        if (!allowed[number])
            continue;
        const TableImage image(number, rows, columns);
        if (readsBefore(cells, image, best))
            best = image;
    }
    return best;
}

// A row is its own image upside down: of a row, only its mirror image can come first.
bool readsBackwardFirst(const char* cells, int length)
{
    for (int k = 0; k < length / 2; ++k) {
        const auto forward = static_cast<unsigned char>(cells[k]);
        const auto backward = static_cast<unsigned char>(cells[length - 1 - k]);
        if (forward != backward)
            return backward < forward;
    }
    return false;
}

bool isTableLetter(char cell)
{
    return cell == 'A' || cell == 'B' || cell == 'C' || cell == 'L' || cell == 'G';
}

// The character at place k of a table text: the first row, "*", the further rows, the final letter.
char textCharacter(const char* cells, int rows, int columns, bool canonical, int k)
{
    const int cellCount = rows * columns;
    if (k < columns)
        return cells[k];
    if (k == columns)
        return '*';
    if (k <= cellCount)
        return cells[k - 1];
    return canonical ? 'F' : 'E';
}

}

bool PackedDots::appendTable(int rows, int columns, bool canonical)
{
    const int cellCount = rows * columns;
    if (count == maxTables || used + cellCount > maxCells || rows > 255 || columns > 255)
        return false;
    Table& table = tables[count++];
    table.offset = static_cast<std::uint16_t>(used);
    table.rows = static_cast<std::uint8_t>(rows);
    table.columns = static_cast<std::uint8_t>(columns);
    table.canonical = canonical;
    used += cellCount;
    return true;
}

void PackedDots::dropLastTable()
{
    assert(count > 0);
    --count;
    used = tables[count].offset;
}

// One pass: each table's cells go straight to the end of the pool, and the table is
// appended over them once its closing letter gives its rows.
bool PackedDots::read(std::string_view board)
{
    count = 0;
    used = 0;
    freeCoins = 0;
    int columns = 0;
    int cellsRead = 0;
    for (const char c : board) {
        if (c == '*') {
            if (columns != 0 || cellsRead == 0)
                return false;
            columns = cellsRead;
        } else if (c == 'E' || c == 'F') {
            if (columns == 0 || cellsRead % columns != 0 || !appendTable(cellsRead / columns, columns, c == 'F'))
                return false;
            columns = 0;
            cellsRead = 0;
        } else {
            if (!isTableLetter(c) || used + cellsRead == maxCells)
                return false;
            cells[used + cellsRead++] = c;
        }
    }
    return cellsRead == 0 && columns == 0;
}

void PackedDots::write(std::string& text) const
{
    text.clear();
    for (int index = 0; index < count; ++index) {
        const Table& table = tables[index];
        const char* const source = cellsOf(index);
        text.append(source, table.columns);
        text.push_back('*');
        text.append(source + table.columns, table.cellCount() - table.columns);
        text.push_back(table.canonical ? 'F' : 'E');
    }
}

// Eight cells at a time: every letter is below 0x80, so adding 0x3F or 0x3C to each byte
// carries into its high bit alone, and only "A", "B" and "C" reach 0x80 with the first and
// not with the second.
int PackedDots::coinCount() const
{
    constexpr std::uint64_t ones = 0x0101010101010101ULL;
    constexpr std::uint64_t highBits = 0x80 * ones;
    int coins = 0;
    int k = 0;
    for (; k + 8 <= used; k += 8) {
        std::uint64_t word;
        std::memcpy(&word, cells.data() + k, sizeof word);
        coins += std::popcount((word + 0x3F * ones) & ~(word + 0x3C * ones) & highBits);
    }
    for (; k < used; ++k)
        coins += isCoin(cells[k]);
    return coins;
}

bool PackedDots::isPendingShape(int index) const
{
    return tables[index].rows == 1 && (tables[index].columns == 3 || tables[index].columns == 7);
}

int PackedDots::scoreRange() const
{
    const int coins = coinCount();
    int minimum = 0;
    if (dotsSettings().ultraWeak) {
        int marked = 0;
        bool pending = false;
        bool keepSente = false;
        bool doublePair = false;
        for (int index = 0; index < count; ++index) {
            if (!isPendingShape(index))
                continue;
            pending = true;
            std::array<char, 7> copy{};
            std::memcpy(copy.data(), cellsOf(index), tables[index].columns);
            const Grid grid{copy.data(), 1, tables[index].columns};
            marked += grid.spreadCapture();
            keepSente = keepSente || grid.hasKeepSentePair();
            doublePair = doublePair || grid.hasDoublePair();
        }
        if (pending && marked >= 2 && keepSente)
            minimum = (coins + marked - 2 + 1) / 2;
        else if (pending && marked >= 2 && doublePair)
            minimum = (coins + marked - 4 + 1) / 2;
    }
    return coins << 8 | minimum;
}

void PackedDots::fillMoveOrdering(MoveOrdering& ordering) const
{
    int capturable = 0;
    int largest = -1;
    int largestCells = 0;
    int allCells = 0;
    for (int index = 0; index < count; ++index) {
        const Grid table{const_cast<char*>(cellsOf(index)), tables[index].rows, tables[index].columns};
        const int cellCount = tables[index].cellCount();
        allCells += cellCount;
        if (cellCount > largestCells) {
            largestCells = cellCount;
            largest = index;
        }
        for (int row = 0; row < table.rows; row += 2) {
            for (int column = 0; column < table.columns; column += 2) {
                const char cell = table.at(row, column);
                if (cell != 'B' && cell != 'C')
                    continue;
                capturable += dots::arrowsOf(cell) + table.stringsOf(row, column) == 1;
            }
        }
    }
    ordering.param.push_back(capturable);
    ordering.param.push_back(largestCells);
    ordering.param.push_back(allCells);
    int measure = 0;
    if (largest >= 0) {
        const Grid table{const_cast<char*>(cellsOf(largest)), tables[largest].rows, tables[largest].columns};
        measure = dotsCentreMeasure(table.rows, table.columns,
                                    [&table](int row, int column) { return table.at(row, column); });
    }
    ordering.param.push_back(measure);
}

bool PackedDots::appendCanonical(const char* source, int rows, int columns)
{
    if (rows == 1) {
        if (!appendTable(1, columns, true))
            return false;
        char* target = cellsOf(count - 1);
        if (readsBackwardFirst(source, columns))
            std::reverse_copy(source, source + columns, target);
        else
            std::memcpy(target, source, columns);
        return true;
    }
    const TableImage image = bestImage(source, rows, columns);
    if (!appendTable(image.rows, image.columns, true))
        return false;
    char* target = cellsOf(count - 1);
    for (int i = 0; i < image.rows; ++i) {
        const char* cell = source + image.start + i * image.rowStep;
        for (int j = 0; j < image.columns; ++j, cell += image.columnStep)
            *target++ = *cell;
    }
    return true;
}

// A table of more than one row becomes a caterpillar when it is one, else its right
// angles turn outwards.
bool PackedDots::simplifyLast()
{
    const Table table = tables[count - 1];
    if (table.rows <= 1)
        return true;
    std::array<char, maxCells> copy;
    std::memcpy(copy.data(), cellsOf(count - 1), table.cellCount());
    const Grid grid{copy.data(), table.rows, table.columns};
    std::array<char, maxCells> path;
    const int length = grid.caterpillar(path.data(), maxCells);
    if (length > 0) {
        dropLastTable();
        return appendCanonical(path.data(), 1, length);
    }
    if (!grid.flipRightAngles())
        return true;
    dropLastTable();
    return appendCanonical(copy.data(), table.rows, table.columns);
}

namespace {

// Bit k set for each of eight cells k that is not "G": a byte of the word XOR "G" is zero
// for "G" alone, its low seven bits plus 0x7F or its own high bit give the high bit of the
// others, and the product gathers the high bits into the top byte.
std::uint64_t heldCells(const char* cells)
{
    constexpr std::uint64_t ones = 0x0101010101010101ULL;
    std::uint64_t word;
    std::memcpy(&word, cells, sizeof word);
    const std::uint64_t ground = word ^ ('G' * ones);
    const std::uint64_t held = (((ground & 0x7F * ones) + 0x7F * ones) | ground) & 0x80 * ones;
    return (held >> 7) * 0x0102040810204080ULL >> 56;
}

// The parts of a table of at most 64 cells as bit sets, a bit per cell in row-major order.
class PartMasks {
public:
    PartMasks(const char* cells, int rows, int columns) : columns(columns)
    {
        const int cellCount = rows * columns;
        int k = 0;
        for (; k + 8 <= cellCount; k += 8)
            remaining |= heldCells(cells + k) << k;
        for (; k < cellCount; ++k)
            remaining |= static_cast<std::uint64_t>(cells[k] != 'G') << k;
        for (int row = 0; row < rows; ++row) {
            firstColumn |= std::uint64_t{1} << (row * columns);
            lastColumn |= std::uint64_t{1} << (row * columns + columns - 1);
        }
        all = remaining;
    }

    // The cells other than "G".
    std::uint64_t cells() const { return all; }

    // The next part, the one of the first cell left; 0 when none is left.
    std::uint64_t next()
    {
        if (remaining == 0)
            return 0;
        std::uint64_t part = remaining & (~remaining + 1);
        for (;;) {
            const std::uint64_t grown = (part | part << columns | part >> columns | (part & ~lastColumn) << 1
                                         | (part & ~firstColumn) >> 1)
                & remaining;
            if (grown == part)
                break;
            part = grown;
        }
        remaining &= ~part;
        return part;
    }

private:
    const int columns;
    std::uint64_t all = 0;
    std::uint64_t remaining = 0;
    std::uint64_t firstColumn = 0;
    std::uint64_t lastColumn = 0;
};

}

// A table of at most 64 cells and fewer columns: its parts by bit sets.
bool PackedDots::appendSmallParts(int index, PackedDots& normal) const
{
    const Table& table = tables[index];
    const char* const source = cellsOf(index);
    const int columns = table.columns;
    PartMasks masks(source, table.rows, columns);
    std::array<char, 64> part;
    for (std::uint64_t cellsOfPart = masks.next(); cellsOfPart != 0; cellsOfPart = masks.next()) {
        const int top = std::countr_zero(cellsOfPart) / columns;
        const int bottom = (63 - std::countl_zero(cellsOfPart)) / columns;
        int left = columns;
        int right = -1;
        for (int row = top; row <= bottom; ++row) {
            const std::uint64_t rowCells = cellsOfPart >> (row * columns) & ((std::uint64_t{1} << columns) - 1);
            if (rowCells == 0)
                continue;
            left = std::min(left, std::countr_zero(rowCells));
            right = std::max(right, 63 - std::countl_zero(rowCells));
        }
        const int height = bottom - top + 1;
        const int width = right - left + 1;
        // Mostly a cut leaves its table whole and as wide: the part is the table itself.
        const bool whole = height == table.rows && width == columns && cellsOfPart == masks.cells();
        if (!whole) {
            int target = 0;
            for (int row = top; row <= bottom; ++row)
                for (int column = left; column <= right; ++column) {
                    const int cell = row * columns + column;
                    part[target++] = cellsOfPart >> cell & 1 ? source[cell] : 'G';
                }
        }
        if (!normal.appendCanonical(whole ? source : part.data(), height, width) || !normal.simplifyLast())
            return false;
    }
    return true;
}

// The connected parts of a table not known canonical, in the order of their first cell,
// each cropped to its own cells and in its smallest image.
bool PackedDots::appendParts(int index, PackedDots& normal) const
{
    const Table& table = tables[index];
    if (table.cellCount() <= 64 && table.columns < 64)
        return appendSmallParts(index, normal);
    const char* const source = cellsOf(index);
    const int rows = table.rows;
    const int columns = table.columns;
    const int cellCount = table.cellCount();
    std::array<std::uint8_t, maxCells> labels;
    std::fill_n(labels.begin(), cellCount, std::uint8_t{0});
    std::array<std::uint16_t, maxCells> pending;
    std::array<char, maxCells> part;
    int parts = 0;
    for (int first = 0; first < cellCount; ++first) {
        if (source[first] == 'G' || labels[first] != 0)
            continue;
        const std::uint8_t label = static_cast<std::uint8_t>(++parts);
        int top = rows;
        int bottom = -1;
        int left = columns;
        int right = -1;
        int waiting = 0;
        labels[first] = label;
        pending[waiting++] = static_cast<std::uint16_t>(first);
        while (waiting > 0) {
            const int cell = pending[--waiting];
            const int row = cell / columns;
            const int column = cell % columns;
            top = std::min(top, row);
            bottom = std::max(bottom, row);
            left = std::min(left, column);
            right = std::max(right, column);
            const auto reach = [&](int next) {
                if (source[next] == 'G' || labels[next] != 0)
                    return;
                labels[next] = label;
                pending[waiting++] = static_cast<std::uint16_t>(next);
            };
            if (row + 1 < rows)
                reach(cell + columns);
            if (row > 0)
                reach(cell - columns);
            if (column + 1 < columns)
                reach(cell + 1);
            if (column > 0)
                reach(cell - 1);
        }
        const int height = bottom - top + 1;
        const int width = right - left + 1;
        int target = 0;
        for (int row = top; row <= bottom; ++row)
            for (int column = left; column <= right; ++column) {
                const int cell = row * columns + column;
                part[target++] = labels[cell] == label ? source[cell] : 'G';
            }
        if (!normal.appendCanonical(part.data(), height, width) || !normal.simplifyLast())
            return false;
        if (parts == 255)
            return false;
    }
    return true;
}

// Pairs of lone coins with two arrows leave the board, one coin of each pair to the
// player to move; an odd one stays.
void PackedDots::dropLonePairs()
{
    const auto isLoneA = [this](int index) {
        return tables[index].rows == 1 && tables[index].columns == 1 && cellsOf(index)[0] == 'A';
    };
    int lone = 0;
    for (int index = 0; index < count; ++index)
        lone += isLoneA(index);
    lone -= lone % 2;
    if (lone == 0)
        return;
    freeCoins = lone / 2;
    int dropped = 0;
    int kept = 0;
    int target = 0;
    for (int index = 0; index < count; ++index) {
        if (dropped < lone && isLoneA(index)) {
            ++dropped;
            continue;
        }
        Table table = tables[index];
        std::memmove(cells.data() + target, cellsOf(index), table.cellCount());
        table.offset = static_cast<std::uint16_t>(target);
        target += table.cellCount();
        tables[kept++] = table;
    }
    count = kept;
    used = target;
}

bool PackedDots::textBefore(int first, int second) const
{
    const Table& a = tables[first];
    const Table& b = tables[second];
    const int lengthA = a.cellCount() + 2;
    const int lengthB = b.cellCount() + 2;
    const int length = std::min(lengthA, lengthB);
    for (int k = 0; k < length; ++k) {
        const unsigned char x = textCharacter(cellsOf(first), a.rows, a.columns, a.canonical, k);
        const unsigned char y = textCharacter(cellsOf(second), b.rows, b.columns, b.canonical, k);
        if (x != y)
            return x < y;
    }
    return lengthA < lengthB;
}

// Insertion sort: a position has few tables. Only the entries move; their cells stay
// where they are in the pool, and a table appended later still goes after all of them.
void PackedDots::sortTables()
{
    for (int i = 1; i < count; ++i) {
        for (int j = i; j > 0 && textBefore(j, j - 1); --j)
            std::swap(tables[j], tables[j - 1]);
    }
}

bool PackedDots::normalizeInto(PackedDots& normal) const
{
    normal.count = 0;
    normal.used = 0;
    normal.freeCoins = 0;
    for (int index = 0; index < count; ++index) {
        const Table& table = tables[index];
        if (!table.canonical) {
            if (!appendParts(index, normal))
                return false;
            continue;
        }
        if (!normal.appendTable(table.rows, table.columns, true))
            return false;
        std::memcpy(normal.cellsOf(normal.count - 1), cellsOf(index), table.cellCount());
        if (!normal.simplifyLast())
            return false;
    }
    normal.dropLonePairs();
    normal.sortTables();
    return true;
}

// The pending pairs taken, with the child in which the player declines them; true when
// coins were taken. The marks that spread stay on each pending table from the first one
// that took a coin, which no longer counts as canonical, as the text path writes them.
bool PackedDots::takePendingPairs(PackedChildVisitor& visitor, bool& stop)
{
    int total = 0;
    for (int index = 0; index < count; ++index) {
        if (!isPendingShape(index))
            continue;
        total += Grid{cellsOf(index), 1, tables[index].columns}.spreadCapture();
        if (total != 0)
            tables[index].canonical = false;
    }
    if (total == 0)
        return false;
    bool keepSente = false;
    bool doublePair = false;
    for (int index = 0; index < count; ++index) {
        if (!isPendingShape(index))
            continue;
        const Grid grid{cellsOf(index), 1, tables[index].columns};
        keepSente = keepSente || grid.hasKeepSentePair();
        doublePair = doublePair || grid.hasDoublePair();
    }
    const auto removeMarks = [this](PackedDots& position) {
        for (int index = 0; index < count; ++index)
            if (isPendingShape(index))
                Grid{position.cellsOf(index), 1, tables[index].columns}.removeMarks();
    };
    if (keepSente || doublePair) {
        PackedDots declined = *this;
        removeMarks(declined);
        declined.freeCoins = keepSente ? 2 : 4;
        stop = visitor.visit(declined);
    }
    removeMarks(*this);
    return true;
}

namespace {

// The children of the cuts of one table met so far, so that a child that two cuts reach
// is visited once, as the text path merges equal texts: two such children differ only in
// that table, the coins handed over and the placeholder.
class MetChildren {
public:
    explicit MetChildren(int cellCount) : cellCount(cellCount) {}

    // True when the child was met already; otherwise it is recorded where there is room.
    bool meet(const char* cells, int freeCoins, int placeholder)
    {
        std::uint64_t hash = 1469598103934665603ull ^ static_cast<std::uint64_t>(freeCoins * 8 + placeholder);
        for (int k = 0; k < cellCount; ++k)
            hash = (hash ^ static_cast<unsigned char>(cells[k])) * 1099511628211ull;
        for (int k = 0; k < count; ++k)
            if (met[k].hash == hash && met[k].freeCoins == freeCoins && met[k].placeholder == placeholder
                && std::memcmp(store.data() + k * cellCount, cells, cellCount) == 0)
                return true;
        if (count < static_cast<int>(met.size()) && (count + 1) * cellCount <= static_cast<int>(store.size())) {
            met[count] = {hash, freeCoins, placeholder};
            std::memcpy(store.data() + count * cellCount, cells, cellCount);
            ++count;
        }
        return false;
    }

private:
    struct Met {
        std::uint64_t hash;
        int freeCoins;
        int placeholder;
    };
    const int cellCount;
    int count = 0;
    std::array<Met, 128> met;
    std::array<char, 8192> store;
};

}

// The cuts of table index, each followed by its chain opening: the coins laid open go to
// the opponent, but for the last pair of a chain (two of a loop), left as a placeholder.
bool PackedDots::visitCuts(int index, PackedChildVisitor& visitor, int& cuts, bool& stop)
{
    const Table table = tables[index];
    const int tablesBefore = count;
    const int cellCount = table.cellCount();
    char* const source = cellsOf(index);
    std::array<char, maxCells> saved;
    std::memcpy(saved.data(), source, cellCount);
    const Grid grid{source, table.rows, table.columns};
    MetChildren met(cellCount);
    for (int cell = 0; cell < cellCount; ++cell) {
        const char letter = source[cell];
        if (letter != 'A' && letter != 'B' && letter != 'L')
            continue;
        source[cell] = letter == 'A' ? 'B' : letter == 'B' ? 'C' : 'G';
        ++cuts;
        const int row = cell / table.columns;
        const int column = cell % table.columns;
        int marked = 0;
        if (isCoinPosition(row, column)) {
            marked = grid.markCapturable(row, column);
        } else {
            for (int direction = 0; direction < 4; ++direction) {
                const int r = row + rowStep[direction];
                const int c = column + columnStep[direction];
                if (grid.isOnTable(r, c) && isCoinPosition(r, c))
                    marked += grid.markCapturable(r, c);
            }
        }
        int placeholder = 0;
        if (marked > 0) {
            marked += grid.spreadCapture();
            const bool keepSente = grid.hasKeepSentePair();
            const bool doublePair = !keepSente && grid.hasDoublePair();
            grid.removeMarks();
            freeCoins = keepSente ? marked - 2 : doublePair ? marked - 4 : marked;
            placeholder = keepSente ? 3 : doublePair ? 7 : 0;
        }
        // A cut that takes nothing differs from every other child in its cell alone.
        if (marked == 0 || !met.meet(source, freeCoins, placeholder)) {
            if (placeholder != 0) {
                if (!appendTable(1, placeholder, true))
                    return false;
                std::memcpy(cellsOf(count - 1), placeholder == 3 ? "BLC" : "CLCLCLC", placeholder);
            }
            tables[index].canonical = false;
            stop = visitor.visit(*this);
            if (count > tablesBefore)
                dropLastTable();
            tables[index].canonical = table.canonical;
        }
        std::memcpy(source, saved.data(), cellCount);
        freeCoins = 0;
        if (stop)
            return true;
    }
    return true;
}

bool PackedDots::visitChildren(PackedChildVisitor& visitor) const
{
    PackedDots base = *this;
    base.freeCoins = 0;
    bool stop = false;
    const bool took = base.takePendingPairs(visitor, stop);
    if (stop)
        return true;
    int cuts = 0;
    const int tablesBefore = base.count;
    for (int index = 0; index < tablesBefore && !stop; ++index) {
        if (!base.visitCuts(index, visitor, cuts, stop))
            return false;
    }
    if (stop)
        return true;
    if (took && cuts == 0)
        visitor.visit(base);
    return true;
}
