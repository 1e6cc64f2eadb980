#ifndef VINX_GAMES_BOARDS_BIT_PIECE_H
#define VINX_GAMES_BOARDS_BIT_PIECE_H

#include "games/boards/bit_word.h"
#include "games/boards/cell_mask.h"

#include <cstdint>
#include <string>
#include <string_view>

// A Cram component as the empty cells of a frame of bits(Word) / Stride rows of Stride
// columns: bit Stride × r + c for cell (r, c), the piece cropped to the frame's corner. Rows
// and columns follow from the bits, so the word alone names the piece. Moves, splitting into
// parts, cropping and the canonical image under the eight symmetries are a few word
// operations each; the canonical image is the one SplitBoard::canonicalize chooses, so its
// text is the component's normal form. A key leaves the top byte of its word to the table's
// state (56 bits on one word, 120 on two), which bounds the rows of a frame's canonical
// pieces: the frame of 8 columns holds the pieces of at most 7 rows and 8 columns, that of
// 9 those of 6 rows and 9 columns (6 × 9), that of 11 those of 5 rows and 11 columns
// (5 × 10), that of 14 those of 4 rows and 14 columns (4 × 11), and that of 16 columns on two
// words those of 7 rows and 16 columns and of 8 rows and 8 columns (7 × 16 and 8 × 8).
template <int Stride, typename Word = std::uint64_t>
struct BitFrame {
    using Cells = Word;
    static constexpr int wordBits = BitWord<Word>::bits;
    static constexpr int columnCount = Stride;
    static constexpr int rowCount = wordBits / Stride;
    static constexpr Word one = 1;
    static constexpr Word rowMask = (one << Stride) - 1;
    static constexpr Word firstColumn = []() {
        Word column = 0;
        for (int row = 0; row < rowCount; ++row)
            column |= one << (row * Stride);
        return column;
    }();
    static constexpr Word lastColumn = firstColumn << (Stride - 1);
    static constexpr Word frameCells = rowCount * Stride == wordBits ? ~Word {0} : (one << (rowCount * Stride)) - 1;
    // The bits of a key: the word's but its top byte.
    static constexpr int keyBits = wordBits - 8;
    // Canonical pieces of the frame have at most maxRows rows, so that their keys fit keyBits,
    // or the frame's rows and at most lastRowColumns columns, where the last row still fits.
    static constexpr int maxRows = keyBits / Stride < rowCount ? keyBits / Stride : rowCount;
    static constexpr int lastRowColumns = keyBits - (rowCount - 1) * Stride < Stride ? keyBits - (rowCount - 1) * Stride : Stride;
    // The most cells of a canonical piece of the frame.
    static constexpr int maxCells = maxRows * Stride > rowCount * lastRowColumns ? maxRows * Stride : rowCount * lastRowColumns;

    // True when a canonical piece fits the frame's keys: then so do its parts and their images,
    // which a key under keyBits alone does not tell, since a part of a taller piece may reach
    // further along its last row.
    static bool holdsCanonical(Word piece)
    {
        const int rows = rowsOf(piece);
        return rows <= maxRows || (rows == rowCount && columnsOf(piece) <= lastRowColumns);
    }

    static int countOf(Word cells) { return BitWord<Word>::count(cells); }

    static Word neighbours(Word cells)
    {
        return (((cells << Stride) & frameCells) | (cells >> Stride) | ((cells << 1) & ~firstColumn & frameCells)
                | ((cells >> 1) & ~lastColumn));
    }

    // The cells a domino can still cover: those with an empty neighbour.
    static Word liveCells(Word cells) { return cells & neighbours(cells); }

    // The lower cell of every vertical domino that fits, and the left cell of every horizontal one.
    static Word verticalMoves(Word cells) { return cells & (cells >> Stride); }
    static Word horizontalMoves(Word cells) { return cells & (cells >> 1) & ~lastColumn; }
    static Word verticalDomino(Word cell) { return cell | (cell << Stride); }
    static Word horizontalDomino(Word cell) { return cell | (cell << 1); }
    static int moveCount(Word cells) { return countOf(verticalMoves(cells)) + countOf(horizontalMoves(cells)); }

    // The cells connected to the lowest cell of cells.
    static Word partOf(Word cells)
    {
        Word part = cells & (~cells + 1);
        for (;;) {
            const Word grown = (part | neighbours(part)) & cells;
            if (grown == part)
                return part;
            part = grown;
        }
    }

    // Calls take(part) for each connected part of the live cells that a domino played on a
    // connected piece leaves. The first fill starts beside the domino and stops as soon as it
    // holds every live cell beside it: what the move leaves is then still one piece, since
    // any path of the piece through the domino can go round it, and the rest need not be
    // filled.
    template <typename Take>
    static void forEachPartLeft(Word piece, Word domino, Take take)
    {
        Word live = liveCells(piece & ~domino);
        if (live == 0)
            return;
        const Word besideDomino = neighbours(domino) & live;
        Word part = besideDomino & (~besideDomino + 1);
        while (part != 0 && (part & besideDomino) != besideDomino) {
            const Word grown = (part | neighbours(part)) & live;
            if (grown == part)
                break;
            part = grown;
        }
        if ((part & besideDomino) == besideDomino)
            part = live;
        for (;;) {
            take(part);
            live &= ~part;
            if (live == 0)
                return;
            part = partOf(live);
        }
    }

    // The rows folded onto the first one: shifts by whole rows keep every cell in its column.
    static std::uint64_t columnsUsed(Word cells)
    {
        static_assert(rowCount <= 8);
        if constexpr (rowCount > 4)
            cells |= cells >> (4 * Stride);
        if constexpr (rowCount > 2)
            cells |= cells >> (2 * Stride);
        if constexpr (rowCount > 1)
            cells |= cells >> Stride;
        return static_cast<std::uint64_t>(cells & rowMask);
    }

    static int rowsOf(Word cells) { return static_cast<int>(static_cast<unsigned>(BitWord<Word>::highest(cells)) / Stride) + 1; }
    static int columnsOf(Word cells) { return 64 - __builtin_clzll(columnsUsed(cells)); }

    // True when the half-turn maps the cropped piece onto itself with no empty cell its own
    // image or beside it: the second player answers every move by its image and wins, so the
    // piece's nimber is 0. Only the centre can hold such a cell, or such a pair.
    static bool isHalfTurnZero(Word cells)
    {
        const int rows = rowsOf(cells);
        const int columns = columnsOf(cells);
        if (halfTurned(cells, rows, columns) != cells)
            return false;
        const bool centreFree = (rows & 1) == 0 && (columns & 1) == 0;
        return centreFree || (cells >> ((rows / 2) * Stride + columns / 2) & 1) == 0;
    }

    // The cropped piece of rows and columns turned by half a turn: the word read backwards.
    static Word halfTurned(Word cells, int rows, int columns)
    {
        return BitWord<Word>::reversed(cells) >> (wordBits - Stride * (rows - 1) - columns);
    }

    // The cells moved to the frame's corner; cells must not be empty.
    static Word cropped(Word cells)
    {
        cells >>= (static_cast<unsigned>(BitWord<Word>::lowest(cells)) / Stride) * Stride;
        return cells >> __builtin_ctzll(columnsUsed(cells));
    }

    // The canonical image of a cropped piece.
    static Word canonical(Word cells) { return canonicalImage(cells, false); }
    // The same, or 0 for a piece of nimber 0 by the half-turn, as isHalfTurnZero tells.
    static Word canonicalUnlessHalfTurnZero(Word cells) { return canonicalImage(cells, true); }

    // A table in the fast form of the boards that fits the frame, as its cropped cells; false
    // when it does not fit or has no empty cell.
    static bool fromMask(const CellMask& mask, Word& cells);
    // A piece of at most 64 cells in the fast form of the boards.
    static CellMask toMask(Word cells);
    // A table text of cells "0" and "G" that fits the frame, of any number of cells, as its
    // cropped cells; false otherwise, as for fromMask.
    static bool fromText(std::string_view text, Word& cells);

    // Appends the text of the piece as a canonical table ("F").
    static void appendText(Word cells, std::string& text);

private:
    static Word canonicalImage(Word cells, bool dropHalfTurnZero);
    static bool fromCells(int rows, int columns, const char* cells, Word& frame);
};

using BitPiece = BitFrame<8>;
using SixRowBitPiece = BitFrame<9>;
using FiveRowBitPiece = BitFrame<11>;
using WideBitPiece = BitFrame<14>;
using EightRowBitPiece = BitFrame<16, WideWord>;

#endif
