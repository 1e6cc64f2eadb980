#include "games/boards/bit_piece.h"

namespace BitPiece {

namespace {

std::uint64_t upsideDown(std::uint64_t cells, int rows)
{
    return __builtin_bswap64(cells) >> (8 * (8 - rows));
}

std::uint64_t mirrored(std::uint64_t cells, int columns)
{
    cells = ((cells >> 1) & 0x5555555555555555ULL) | ((cells & 0x5555555555555555ULL) << 1);
    cells = ((cells >> 2) & 0x3333333333333333ULL) | ((cells & 0x3333333333333333ULL) << 2);
    cells = ((cells >> 4) & 0x0F0F0F0F0F0F0F0FULL) | ((cells & 0x0F0F0F0F0F0F0F0FULL) << 4);
    return cells >> (8 - columns);
}

std::uint64_t transposed(std::uint64_t cells)
{
    std::uint64_t t = (cells ^ (cells >> 7)) & 0x00AA00AA00AA00AAULL;
    cells ^= t ^ (t << 7);
    t = (cells ^ (cells >> 14)) & 0x0000CCCC0000CCCCULL;
    cells ^= t ^ (t << 14);
    t = (cells ^ (cells >> 28)) & 0x00000000F0F0F0F0ULL;
    cells ^= t ^ (t << 28);
    return cells;
}

// True when a, read row-major, comes before b in byte order: at the first cell where they
// differ, a holds the empty cell ("0" < "G"). Both have the same rows and columns.
bool comesBefore(std::uint64_t a, std::uint64_t b)
{
    const std::uint64_t differing = a ^ b;
    return (a & differing & (~differing + 1)) != 0;
}

void keepSmaller(std::uint64_t& best, std::uint64_t candidate)
{
    if (comesBefore(candidate, best))
        best = candidate;
}

}

// Images of the same shape only compete: with fewer rows than columns the four that keep
// the shape, with more the four turned ones, with as many all eight.
std::uint64_t canonical(std::uint64_t cells)
{
    const int rows = rowsOf(cells);
    const int columns = columnsOf(cells);
    std::uint64_t best = ~0ULL;
    if (rows <= columns) {
        const std::uint64_t flipped = upsideDown(cells, rows);
        best = cells;
        keepSmaller(best, flipped);
        keepSmaller(best, mirrored(cells, columns));
        keepSmaller(best, mirrored(flipped, columns));
    }
    if (rows >= columns) {
        const std::uint64_t turned = transposed(cells);
        const std::uint64_t flipped = upsideDown(turned, columns);
        if (rows > columns)
            best = turned;
        else
            keepSmaller(best, turned);
        keepSmaller(best, flipped);
        keepSmaller(best, mirrored(turned, rows));
        keepSmaller(best, mirrored(flipped, rows));
    }
    return best;
}

bool fromMask(const CellMask& mask, std::uint64_t& cells)
{
    if (mask.rows > 8 || mask.columns > 8 || mask.empty == 0)
        return false;
    const std::uint64_t row = (1ULL << mask.columns) - 1;
    std::uint64_t frame = 0;
    for (int r = 0; r < mask.rows; ++r)
        frame |= ((mask.empty >> (r * mask.columns)) & row) << (8 * r);
    cells = cropped(frame);
    return true;
}

CellMask toMask(std::uint64_t cells)
{
    CellMask mask;
    mask.rows = rowsOf(cells);
    mask.columns = columnsOf(cells);
    for (int r = 0; r < mask.rows; ++r)
        mask.empty |= ((cells >> (8 * r)) & 0xFF) << (r * mask.columns);
    return mask;
}

void appendText(std::uint64_t cells, std::string& text)
{
    toMask(cells).appendText(text, true);
}

}
