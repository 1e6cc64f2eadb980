#ifndef VINX_GAMES_BOARDS_CELL_MASK_H
#define VINX_GAMES_BOARDS_CELL_MASK_H

#include "games/boards/board_table.h"

#include <cstdint>
#include <string>
#include <string_view>

// A table of at most 64 cells, each "0" or "G", as one bit per cell (set for "0"), bit
// r × columns + c for cell (r, c): the fast form of the splitting, cropping, symmetries
// and Cram moves. Tables holding any other character, or more cells, keep the general path.
struct CellMask {
    static constexpr int maxCells = 64;

    std::uint64_t empty = 0;
    int rows = 0;
    int columns = 0;

    // Reads table into mask; false (mask unchanged) when the table has no fast form.
    static bool fromTable(const BoardTable& table, CellMask& mask);
    // Reads a table text into mask as the parse of BoardTable would read it, with its final
    // letter in canonical; false when the text is not of cells "0" and "G", one "*" and a
    // final "E" or "F" giving a size, or holds more cells than the fast form.
    static bool fromText(std::string_view text, CellMask& mask, bool& canonical);

    // The number of cells of a set of cells, without the library call that a build for any
    // x86-64 makes for the builtin.
    static int countOf(std::uint64_t cells)
    {
        cells -= (cells >> 1) & 0x5555555555555555ULL;
        cells = (cells & 0x3333333333333333ULL) + ((cells >> 2) & 0x3333333333333333ULL);
        cells = (cells + (cells >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
        return static_cast<int>((cells * 0x0101010101010101ULL) >> 56);
    }

    int cellCount() const { return rows * columns; }
    std::uint64_t allCells() const;
    // The empty cells with an empty orthogonal neighbour: those a domino can still cover.
    std::uint64_t liveCells() const;
    // The empty cells orthogonally connected to the lowest cell of seed, within empty.
    std::uint64_t partOf(std::uint64_t seed) const;
    // The smallest rectangle holding the cells of part; the single cell "G" for no cell.
    CellMask cropped(std::uint64_t part) const;
    // The smallest image in byte order among those the symmetry group allows, with the
    // rules of SplitBoard::canonicalize.
    CellMask canonical(int group) const;

    // Replaces the content of text by the table text.
    void writeText(std::string& text, bool isCanonical) const;
    // Appends the table text to text.
    void appendText(std::string& text, bool isCanonical) const;
    // Replaces table by this table.
    void writeTable(BoardTable& table, bool isCanonical) const;

    // Cells of this table's shape upside down, and turned by half a turn.
    std::uint64_t flippedRows(std::uint64_t cells) const;
    std::uint64_t halfTurned(std::uint64_t cells) const;
    // The cells of row and of column: bit c of a row, bit r of a column.
    std::uint64_t rowCells(int row) const;
    std::uint64_t columnCells(int column) const;

private:
    std::uint64_t rowMask() const { return columns == 64 ? ~0ULL : (1ULL << columns) - 1; }
    std::uint64_t transposed() const;
};

#endif
