/*
 * Turns tables of "0" and "G" cells into 64-bit words, works out neighbours, connected parts,
 * crops and symmetric images by shifting and masking whole words, and writes results back as text
 * or as a table. A mask is filled by fromTable or fromText; when they give false, the caller has
 * to work on the characters instead, as Cram does. After a Cram move, liveCells drops the dead
 * cells, cropped cuts out the rest, and appendText writes it. The operations on a mask rely on its
 * rows and columns both being at least 1.
 */
#include "games/boards/cell_mask.h"

#include "games/boards/table_image.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// Shifts that give 0 instead of undefined behaviour for a shift by the whole word.
std::uint64_t shiftedUp(std::uint64_t cells, int count)
{
    return count >= 64 ? 0 : cells << count;
}

std::uint64_t shiftedDown(std::uint64_t cells, int count)
{
    return count >= 64 ? 0 : cells >> count;
}

std::uint64_t lowBits(int count)
{
    return count >= 64 ? ~0ULL : (1ULL << count) - 1;
}

std::uint64_t reversedBits(std::uint64_t value)
{
    // Swaps neighbouring bits, then pairs, nibbles, bytes, 16-bit groups and halves, so bit i ends
    // at 63 - i: bit 0 moves to 1, 3, 7, 15, 31 and finally 63.
    value = ((value >> 1) & 0x5555555555555555ULL) | ((value & 0x5555555555555555ULL) << 1);
    value = ((value >> 2) & 0x3333333333333333ULL) | ((value & 0x3333333333333333ULL) << 2);
    value = ((value >> 4) & 0x0F0F0F0F0F0F0F0FULL) | ((value & 0x0F0F0F0F0F0F0F0FULL) << 4);
    value = ((value >> 8) & 0x00FF00FF00FF00FFULL) | ((value & 0x00FF00FF00FF00FFULL) << 8);
    value = ((value >> 16) & 0x0000FFFF0000FFFFULL) | ((value & 0x0000FFFF0000FFFFULL) << 16);
    return (value >> 32) | (value << 32);
}

// The high bit of every byte of word that equals the byte value.
std::uint64_t bytesEqualTo(std::uint64_t word, unsigned char value)
{
    // An equal byte becomes 0 in the XOR. Adding 0x7F to the low seven bits sets the high bit
    // unless they are all 0, and cannot carry into the next byte. For "0" against "0", 0 + 0x7F
    // inverts to 0x80; for "G" the difference 0x77 gives 0xF6, which ends as 0.
    constexpr std::uint64_t low = 0x7F7F7F7F7F7F7F7FULL;
    const std::uint64_t difference = word ^ (value * 0x0101010101010101ULL);
    return ~(((difference & low) + low) | difference | low);
}

// Reads count cell characters, eight at a time: bit i for an empty character i. False when
// a character is neither "0" nor "G".
bool readCells(const char* characters, std::size_t count, std::uint64_t& cells)
{
    cells = 0;
    for (std::size_t at = 0; at < count; at += 8) {
        const std::size_t taken = std::min<std::size_t>(8, count - at);
        std::uint64_t word = 0;
        std::memcpy(&word, characters + at, taken);
        // The last group may be short, and its unread bytes must not count: 3 characters give
        // 0x808080. A full group is handled apart because a shift by 64 is undefined.
        const std::uint64_t used = taken == 8 ? 0x8080808080808080ULL : 0x8080808080808080ULL & ((1ULL << (8 * taken)) - 1);
        const std::uint64_t empty = bytesEqualTo(word, '0') & used;
        if ((empty | (bytesEqualTo(word, 'G') & used)) != used)
            return false;
        // The product moves the flag of byte k to bit 56 + k without carries, so the top byte
        // holds one bit per character: "0G0" gives 0x800080, then 5. This needs the first
        // character in the lowest byte, as on little-endian machines.
        cells |= (((empty >> 7) * 0x0102040810204080ULL) >> 56) << at;
    }
    return true;
}

// The characters of the cells of each byte of a mask, lowest bit first.
using CellCharacters = std::array<std::array<char, 8>, 256>;

const CellCharacters& cellCharacters()
{
    static const CellCharacters table = [] {
        CellCharacters characters{};
        for (int byte = 0; byte < 256; ++byte)
            for (int bit = 0; bit < 8; ++bit)
                characters[byte][bit] = (byte >> bit) & 1 ? '0' : 'G';
        return characters;
    }();
    return table;
}

// Writes the cells, one character each, to output, which has room for 64.
void writeCells(std::uint64_t cells, int count, char* output)
{
    const CellCharacters& characters = cellCharacters();
    // Whole groups of eight are written, so 5 cells also produce 3 surplus characters; callers
    // copy only the first count.
    for (int at = 0; at < count; at += 8)
        std::memcpy(output + at, characters[(cells >> at) & 0xFF].data(), 8);
}

// True when cells a, read in image order, come before cells b in byte order: at the first
// cell where they differ, a holds the empty cell ("0" < "G").
bool comesBefore(std::uint64_t a, std::uint64_t b)
{
    // Isolates the lowest differing bit, which is the first differing cell. For "0G" (1) against
    // "G0" (2) that is bit 0, held by a, so a comes first. Equal sets give false.
    const std::uint64_t differing = a ^ b;
    return (a & differing & (~differing + 1)) != 0;
}

}

bool CellMask::fromTable(const BoardTable& table, CellMask& mask)
{
    const int cellCount = table.cellCount();
    if (table.rows <= 0 || cellCount > maxCells || static_cast<int>(table.cells.size()) != cellCount)
        return false;
    std::uint64_t empty = 0;
    if (!readCells(table.cells.data(), static_cast<std::size_t>(cellCount), empty))
        return false;
    mask.empty = empty;
    mask.rows = table.rows;
    mask.columns = table.columns;
    return true;
}

bool CellMask::fromText(std::string_view text, CellMask& mask, bool& canonical)
{
    const std::size_t length = text.size();
    // One cell and two punctuation characters are the least; testing this first also keeps length
    // - 2 from wrapping round.
    if (length < 3 || length - 2 > maxCells)
        return false;
    const char last = text[length - 1];
    if (last != 'E' && last != 'F')
        return false;
    const char* const star = static_cast<const char*>(std::memchr(text.data(), '*', length - 1));
    if (star == nullptr || star == text.data())
        return false;
    const std::size_t columns = static_cast<std::size_t>(star - text.data());
    const std::size_t cellCount = length - 2;
    if (cellCount % columns != 0)
        return false;
    std::uint64_t firstRow = 0;
    std::uint64_t furtherRows = 0;
    // A second "*" or an early "E" or "F" is refused here, being neither "0" nor "G". A single row
    // leaves no further cells, which reads as 0.
    if (!readCells(text.data(), columns, firstRow) || !readCells(star + 1, cellCount - columns, furtherRows))
        return false;
    // "00G*0G0E" has 3 columns: the first row is 3, the further row 5, and 3 | 5 << 3 makes 43.
    mask.empty = firstRow | shiftedUp(furtherRows, static_cast<int>(columns));
    mask.rows = static_cast<int>(cellCount / columns);
    mask.columns = static_cast<int>(columns);
    canonical = last == 'F';
    return true;
}

std::uint64_t CellMask::allCells() const
{
    return lowBits(cellCount());
}

std::uint64_t CellMask::liveCells() const
{
    // The division leaves one bit at the start of each row: for 3 by 3, 511 / 7 = 73, bits 0, 3
    // and 6.
    const std::uint64_t firstColumn = allCells() / rowMask();
    const std::uint64_t lastColumn = firstColumn << (columns - 1);
    // Sideways shifts would carry a cell over the row's end into the adjacent row, so the column
    // it would land in is cleared. Bits pushed past the table vanish in the final AND with empty.
    const std::uint64_t neighbours = shiftedDown(empty, columns) | shiftedUp(empty, columns)
        | ((empty >> 1) & ~lastColumn) | ((empty << 1) & ~firstColumn);
    return empty & neighbours;
}

std::uint64_t CellMask::partOf(std::uint64_t seed) const
{
    const std::uint64_t firstColumn = allCells() / rowMask();
    const std::uint64_t lastColumn = firstColumn << (columns - 1);
    // Keeps only the lowest cell of seed, which should be an empty one. Each pass then adds a ring
    // of neighbours until nothing changes; a seed of 0 returns 0.
    std::uint64_t part = seed & (~seed + 1);
    for (;;) {
        const std::uint64_t grown = (part | shiftedDown(part, columns) | shiftedUp(part, columns)
                                     | ((part >> 1) & ~lastColumn) | ((part << 1) & ~firstColumn))
            & empty;
        if (grown == part)
            return part;
        part = grown;
    }
}

CellMask CellMask::cropped(std::uint64_t part) const
{
    CellMask result;
    // Handled first because the bit-counting builtins are undefined for 0.
    if (part == 0) {
        result.rows = 1;
        result.columns = 1;
        return result;
    }
    const int top = __builtin_ctzll(part) / columns;
    const int bottom = (63 - __builtin_clzll(part)) / columns;
    const std::uint64_t row = rowMask();
    std::uint64_t occupied = 0;
    // Merging the rows onto one shows which columns are used. With 3 columns and cells 4 and 7,
    // rows 1 to 2 merge to 2, so left is 1, width 1, and the result is 2 by 1. Empty cells outside
    // part come out as "G".
    for (int r = top; r <= bottom; ++r)
        occupied |= (part >> (r * columns)) & row;
    const int left = __builtin_ctzll(occupied);
    const int width = 64 - __builtin_clzll(occupied) - left;
    const std::uint64_t kept = lowBits(width);
    std::uint64_t cells = 0;
    for (int r = top; r <= bottom; ++r)
        cells |= ((part >> (r * columns + left)) & kept) << ((r - top) * width);
    result.empty = cells;
    result.rows = bottom - top + 1;
    result.columns = width;
    return result;
}

std::uint64_t CellMask::flippedRows(std::uint64_t cells) const
{
    const std::uint64_t row = rowMask();
    std::uint64_t result = 0;
    for (int r = 0; r < rows; ++r)
        result |= ((cells >> (r * columns)) & row) << ((rows - 1 - r) * columns);
    return result;
}

std::uint64_t CellMask::halfTurned(std::uint64_t cells) const
{
    // Reversal sends cell i to bit 63 - i, and the shift brings it to cellCount - 1 - i: of 6
    // cells, cell 0 goes to 5.
    return reversedBits(cells) >> (64 - cellCount());
}

std::uint64_t CellMask::rowCells(int row) const
{
    return (empty >> (row * columns)) & rowMask();
}

std::uint64_t CellMask::columnCells(int column) const
{
    std::uint64_t cells = 0;
    for (int r = 0; r < rows; ++r)
        cells |= ((empty >> (r * columns + column)) & 1) << r;
    return cells;
}

std::uint64_t CellMask::transposed() const
{
    const std::uint64_t row = rowMask();
    std::uint64_t result = 0;
    for (int r = 0; r < rows; ++r) {
        std::uint64_t cells = (empty >> (r * columns)) & row;
        while (cells != 0) {
            const int c = __builtin_ctzll(cells);
            cells &= cells - 1;
            // Cell (r, c) goes to row c, column r of a table whose width is rows: in a 2 by 3
            // table, cell (0, 1) moves from bit 1 to bit 2.
            result |= 1ULL << (c * rows + r);
        }
    }
    return result;
}

// The images are numbered as in TableImage; 4 to 7 are the transposed table and its
// mirror, upside-down and half-turned images.
CellMask CellMask::canonical(int group) const
{
    const std::array<bool, 8> allowed = allowedImages(group, rows, columns);

    // The first allowed image is taken unconditionally, since the table itself may not be among
    // them. On a tie the earlier image stays, and with none allowed the table is returned as it
    // is.
    CellMask best = *this;
    bool found = false;
    const auto consider = [&](std::uint64_t cells, int imageRows, int imageColumns) {
        if (!found || comesBefore(cells, best.empty)) {
            best.empty = cells;
            best.rows = imageRows;
            best.columns = imageColumns;
            found = true;
        }
    };
    if (allowed[0])
        consider(empty, rows, columns);
    if (allowed[1])
        consider(flippedRows(empty), rows, columns);
    // A half-turn followed by a row flip leaves the rows in place and reverses the columns, which
    // is the mirror image.
    if (allowed[2])
        consider(flippedRows(halfTurned(empty)), rows, columns);
    if (allowed[3])
        consider(halfTurned(empty), rows, columns);
    if (allowed[4]) {
        // The swapped shape needs its own mask, because flippedRows and halfTurned use the rows
        // and columns of the mask they are called on. Entry 4 alone admits all four transposed
        // images.
        CellMask turned;
        turned.empty = transposed();
        turned.rows = columns;
        turned.columns = rows;
        consider(turned.empty, columns, rows);
        consider(turned.flippedRows(turned.halfTurned(turned.empty)), columns, rows);
        consider(turned.flippedRows(turned.empty), columns, rows);
        consider(turned.halfTurned(turned.empty), columns, rows);
    }
    return best;
}

void CellMask::writeText(std::string& text, bool isCanonical) const
{
    text.clear();
    appendText(text, isCanonical);
}

void CellMask::appendText(std::string& text, bool isCanonical) const
{
    const int cellCount = this->cellCount();
    // Full size whatever the cell count, since writeCells fills whole groups of eight.
    char cells[maxCells];
    writeCells(empty, cellCount, cells);
    const std::size_t at = text.size();
    text.resize(at + cellCount + 2);
    char* const output = text.data() + at;
    std::memcpy(output, cells, columns);
    output[columns] = '*';
    // For a single row this copies nothing, and "*" stands right before the final letter, as in
    // "0G0*E".
    std::memcpy(output + columns + 1, cells + columns, cellCount - columns);
    output[cellCount + 1] = isCanonical ? 'F' : 'E';
}

void CellMask::writeTable(BoardTable& table, bool isCanonical) const
{
    const int cellCount = this->cellCount();
    char cells[maxCells];
    writeCells(empty, cellCount, cells);
    table.cells.assign(cells, cellCount);
    table.rows = rows;
    table.columns = columns;
    table.canonical = isCanonical;
}
