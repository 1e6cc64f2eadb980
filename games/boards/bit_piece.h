#ifndef VINX_GAMES_BOARDS_BIT_PIECE_H
#define VINX_GAMES_BOARDS_BIT_PIECE_H

#include "games/boards/cell_mask.h"

#include <cstdint>
#include <string>

// A Cram component as the empty cells of a frame of 64 / Stride rows of Stride columns:
// bit Stride × r + c for cell (r, c), the piece cropped to the frame's corner. Rows and
// columns follow from the bits, so the word alone names the piece. Moves, splitting into
// parts, cropping and the canonical image under the eight symmetries are a few word
// operations each; the canonical image is the one SplitBoard::canonicalize chooses, so
// its text is the component's normal form. Keys use at most 56 bits, which bounds the rows
// of a frame's canonical pieces: the frame of 8 columns holds the pieces of at most 7 rows
// and 8 columns, that of 9 those of 6 rows and 9 columns (6 × 9), that of 11 those of 5 rows
// and 11 columns (5 × 10), that of 14 those of 4 rows and 14 columns (4 × 11).
template <int Stride>
struct BitFrame {
    static constexpr int columnCount = Stride;
    static constexpr int rowCount = 64 / Stride;
    static constexpr std::uint64_t rowMask = (std::uint64_t {1} << Stride) - 1;
    static constexpr std::uint64_t firstColumn = []() {
        std::uint64_t column = 0;
        for (int row = 0; row < rowCount; ++row)
            column |= std::uint64_t {1} << (row * Stride);
        return column;
    }();
    static constexpr std::uint64_t lastColumn = firstColumn << (Stride - 1);
    static constexpr std::uint64_t frameCells = rowCount * Stride == 64 ? ~0ULL : (std::uint64_t {1} << (rowCount * Stride)) - 1;
    // Canonical pieces of the frame have at most this many rows, so that their keys fit 56 bits.
    static constexpr int maxRows = 56 / Stride < rowCount ? 56 / Stride : rowCount;

    static std::uint64_t neighbours(std::uint64_t cells)
    {
        return (((cells << Stride) & frameCells) | (cells >> Stride) | ((cells << 1) & ~firstColumn & frameCells)
                | ((cells >> 1) & ~lastColumn));
    }

    // The cells a domino can still cover: those with an empty neighbour.
    static std::uint64_t liveCells(std::uint64_t cells) { return cells & neighbours(cells); }

    // The lower cell of every vertical domino that fits, and the left cell of every horizontal one.
    static std::uint64_t verticalMoves(std::uint64_t cells) { return cells & (cells >> Stride); }
    static std::uint64_t horizontalMoves(std::uint64_t cells) { return cells & (cells >> 1) & ~lastColumn; }
    static std::uint64_t verticalDomino(std::uint64_t cell) { return cell | (cell << Stride); }
    static std::uint64_t horizontalDomino(std::uint64_t cell) { return cell | (cell << 1); }
    static int moveCount(std::uint64_t cells)
    {
        return CellMask::countOf(verticalMoves(cells)) + CellMask::countOf(horizontalMoves(cells));
    }

    // The cells connected to the lowest cell of cells.
    static std::uint64_t partOf(std::uint64_t cells)
    {
        std::uint64_t part = cells & (~cells + 1);
        for (;;) {
            const std::uint64_t grown = (part | neighbours(part)) & cells;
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
    static void forEachPartLeft(std::uint64_t piece, std::uint64_t domino, Take take)
    {
        std::uint64_t live = liveCells(piece & ~domino);
        if (live == 0)
            return;
        const std::uint64_t besideDomino = neighbours(domino) & live;
        std::uint64_t part = besideDomino & (~besideDomino + 1);
        while (part != 0 && (part & besideDomino) != besideDomino) {
            const std::uint64_t grown = (part | neighbours(part)) & live;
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
    static std::uint64_t columnsUsed(std::uint64_t cells)
    {
        static_assert(rowCount <= 8);
        if constexpr (rowCount > 4)
            cells |= cells >> (4 * Stride);
        if constexpr (rowCount > 2)
            cells |= cells >> (2 * Stride);
        if constexpr (rowCount > 1)
            cells |= cells >> Stride;
        return cells & rowMask;
    }

    static int rowsOf(std::uint64_t cells) { return static_cast<int>(static_cast<unsigned>(63 - __builtin_clzll(cells)) / Stride) + 1; }
    static int columnsOf(std::uint64_t cells) { return 64 - __builtin_clzll(columnsUsed(cells)); }

    // True when the half-turn maps the cropped piece onto itself with no empty cell its own
    // image or beside it: the second player answers every move by its image and wins, so the
    // piece's nimber is 0. Only the centre can hold such a cell, or such a pair.
    static bool isHalfTurnZero(std::uint64_t cells)
    {
        const int rows = rowsOf(cells);
        const int columns = columnsOf(cells);
        if (halfTurned(cells, rows, columns) != cells)
            return false;
        const bool centreFree = (rows & 1) == 0 && (columns & 1) == 0;
        return centreFree || (cells >> ((rows / 2) * Stride + columns / 2) & 1) == 0;
    }

    // The cropped piece of rows and columns turned by half a turn: the word read backwards.
    static std::uint64_t halfTurned(std::uint64_t cells, int rows, int columns)
    {
        return __builtin_bswap64(bitsReversedInBytes(cells)) >> (64 - Stride * (rows - 1) - columns);
    }

    static std::uint64_t bitsReversedInBytes(std::uint64_t cells)
    {
        cells = ((cells >> 1) & 0x5555555555555555ULL) | ((cells & 0x5555555555555555ULL) << 1);
        cells = ((cells >> 2) & 0x3333333333333333ULL) | ((cells & 0x3333333333333333ULL) << 2);
        return ((cells >> 4) & 0x0F0F0F0F0F0F0F0FULL) | ((cells & 0x0F0F0F0F0F0F0F0FULL) << 4);
    }

    // The cells moved to the frame's corner; cells must not be empty.
    static std::uint64_t cropped(std::uint64_t cells)
    {
        cells >>= (static_cast<unsigned>(__builtin_ctzll(cells)) / Stride) * Stride;
        return cells >> __builtin_ctzll(columnsUsed(cells));
    }

    // The canonical image of a cropped piece.
    static std::uint64_t canonical(std::uint64_t cells) { return canonicalImage(cells, false); }
    // The same, or 0 for a piece of nimber 0 by the half-turn, as isHalfTurnZero tells.
    static std::uint64_t canonicalUnlessHalfTurnZero(std::uint64_t cells) { return canonicalImage(cells, true); }

    // A table in the fast form of the boards that fits the frame, as its cropped cells; false
    // when it does not fit or has no empty cell.
    static bool fromMask(const CellMask& mask, std::uint64_t& cells);
    static CellMask toMask(std::uint64_t cells);

    // Appends the text of the piece as a canonical table ("F").
    static void appendText(std::uint64_t cells, std::string& text);

private:
    static std::uint64_t canonicalImage(std::uint64_t cells, bool dropHalfTurnZero);
};

using BitPiece = BitFrame<8>;
using SixRowBitPiece = BitFrame<9>;
using FiveRowBitPiece = BitFrame<11>;
using WideBitPiece = BitFrame<14>;

#endif
