#ifndef VINX_GAMES_BOARDS_BIT_PIECE_H
#define VINX_GAMES_BOARDS_BIT_PIECE_H

#include "games/boards/cell_mask.h"

#include <cstdint>
#include <string>

// A Cram component of at most 8 rows and 8 columns as the empty cells of an 8 × 8 frame:
// bit 8 × r + c for cell (r, c), the piece cropped to the frame's corner. Rows and columns
// follow from the bits, so the 64-bit word alone names the piece. Moves, splitting into
// parts, cropping and the canonical image under the eight symmetries are a few word
// operations each; the canonical image is the one SplitBoard::canonicalize chooses, so
// its text is the component's normal form.
namespace BitPiece {

constexpr std::uint64_t firstColumn = 0x0101010101010101ULL;
constexpr std::uint64_t lastColumn = firstColumn << 7;

inline std::uint64_t neighbours(std::uint64_t cells)
{
    return (cells << 8) | (cells >> 8) | ((cells << 1) & ~firstColumn) | ((cells >> 1) & ~lastColumn);
}

// The cells a domino can still cover: those with an empty neighbour.
inline std::uint64_t liveCells(std::uint64_t cells) { return cells & neighbours(cells); }

// The lower cell of every vertical domino that fits, and the left cell of every horizontal one.
inline std::uint64_t verticalMoves(std::uint64_t cells) { return cells & (cells >> 8); }
inline std::uint64_t horizontalMoves(std::uint64_t cells) { return cells & (cells >> 1) & ~lastColumn; }
inline int moveCount(std::uint64_t cells)
{
    return CellMask::countOf(verticalMoves(cells)) + CellMask::countOf(horizontalMoves(cells));
}

// The cells connected to the lowest cell of cells.
inline std::uint64_t partOf(std::uint64_t cells)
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
// holds every live cell beside it: what the move leaves is then still one piece, since any
// path of the piece through the domino can go round it, and the rest need not be filled.
template <typename Take>
void forEachPartLeft(std::uint64_t piece, std::uint64_t domino, Take take)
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

inline std::uint64_t columnsUsed(std::uint64_t cells)
{
    cells |= cells >> 32;
    cells |= cells >> 16;
    cells |= cells >> 8;
    return cells & 0xFF;
}

inline int rowsOf(std::uint64_t cells) { return ((63 - __builtin_clzll(cells)) >> 3) + 1; }
inline int columnsOf(std::uint64_t cells) { return 64 - __builtin_clzll(columnsUsed(cells)); }

// The cells moved to the frame's corner; cells must not be empty.
inline std::uint64_t cropped(std::uint64_t cells)
{
    cells >>= (__builtin_ctzll(cells) >> 3) << 3;
    return cells >> __builtin_ctzll(columnsUsed(cells));
}

// The canonical image of a cropped piece.
std::uint64_t canonical(std::uint64_t cells);

// A table in the fast form of the boards that fits the frame, as its cropped cells; false
// when it is larger than 8 × 8 or has no empty cell.
bool fromMask(const CellMask& mask, std::uint64_t& cells);
CellMask toMask(std::uint64_t cells);

// Appends the text of the piece as a canonical table ("F").
void appendText(std::uint64_t cells, std::string& text);

}

#endif
