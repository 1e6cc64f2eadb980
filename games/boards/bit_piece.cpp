#include "games/boards/bit_piece.h"

namespace {

// True when a, read row-major, comes before b in byte order: at the first cell where they
// differ, a holds the empty cell ("0" < "G"). Both have the same rows and columns and the
// same stride, so their bit order is their reading order.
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

template <int Stride>
std::uint64_t upsideDown(std::uint64_t cells, int rows)
{
    if constexpr (Stride == 8) {
        return __builtin_bswap64(cells) >> (8 * (8 - rows));
    } else {
        std::uint64_t image = 0;
        for (int row = 0; row < rows; ++row)
            image |= ((cells >> (row * Stride)) & BitFrame<Stride>::rowMask) << ((rows - 1 - row) * Stride);
        return image;
    }
}

// The images of a cropped piece that keep its shape, besides itself.
struct ShapeImages {
    std::uint64_t flipped;
    std::uint64_t mirrored;
    std::uint64_t halfTurned;
};

template <int Stride>
ShapeImages shapeImagesOf(std::uint64_t cells, int rows, int columns)
{
    const std::uint64_t flipped = upsideDown<Stride>(cells, rows);
    if constexpr (Stride == 8) {
        return {flipped, BitFrame<8>::bitsReversedInBytes(cells) >> (8 - columns),
                BitFrame<8>::bitsReversedInBytes(flipped) >> (8 - columns)};
    } else {
        const std::uint64_t halfTurned = BitFrame<Stride>::halfTurned(cells, rows, columns);
        return {flipped, upsideDown<Stride>(halfTurned, rows), halfTurned};
    }
}

// A column of the frame gathered into the low bits of a word: one multiplication moves the
// cell of row r from bit Stride × r to bit gatherShift + r. The products of the other rows
// land outside those bits and never meet, so no carry reaches them.
template <int Stride>
struct ColumnGather {
    static constexpr int rowCount = BitFrame<Stride>::rowCount;
    static constexpr int gatherShift = (rowCount - 1) * (Stride - 1);
    static constexpr std::uint64_t multiplier = []() {
        std::uint64_t sum = 0;
        for (int row = 0; row < rowCount; ++row)
            sum |= std::uint64_t {1} << (gatherShift - row * (Stride - 1));
        return sum;
    }();
    static_assert(Stride - 1 >= rowCount && gatherShift + rowCount <= 64);

    static std::uint64_t column(std::uint64_t cells, int column)
    {
        const std::uint64_t bits = (cells >> column) & BitFrame<Stride>::firstColumn;
        return (bits * multiplier) >> gatherShift & ((std::uint64_t {1} << rowCount) - 1);
    }
};

// The transpose of a cropped piece with no more columns than the frame has rows.
template <int Stride>
std::uint64_t transposed(std::uint64_t cells, int columns)
{
    if constexpr (Stride == 8) {
        std::uint64_t t = (cells ^ (cells >> 7)) & 0x00AA00AA00AA00AAULL;
        cells ^= t ^ (t << 7);
        t = (cells ^ (cells >> 14)) & 0x0000CCCC0000CCCCULL;
        cells ^= t ^ (t << 14);
        t = (cells ^ (cells >> 28)) & 0x00000000F0F0F0F0ULL;
        cells ^= t ^ (t << 28);
        return cells;
    } else {
        std::uint64_t image = 0;
        for (int column = 0; column < columns; ++column)
            image |= ColumnGather<Stride>::column(cells, column) << (column * Stride);
        return image;
    }
}

}

// Images of the same shape only compete: with fewer rows than columns the four that keep
// the shape, with more the four turned ones, with as many all eight. A turned image of a
// wide frame is met only for pieces no taller than wide after the turn, which fit it. One
// of the four is the half-turned piece, or the half-turned turned piece, which tells
// whether the piece is its own image under the half-turn.
template <int Stride>
std::uint64_t BitFrame<Stride>::canonicalImage(std::uint64_t cells, bool dropHalfTurnZero)
{
    const int rows = rowsOf(cells);
    const int columns = columnsOf(cells);
    const bool centreFree = ((rows & 1) == 0 && (columns & 1) == 0) || (cells >> ((rows / 2) * Stride + columns / 2) & 1) == 0;
    std::uint64_t best = ~0ULL;
    if (rows <= columns) {
        const ShapeImages images = shapeImagesOf<Stride>(cells, rows, columns);
        if (dropHalfTurnZero && images.halfTurned == cells && centreFree)
            return 0;
        best = cells;
        keepSmaller(best, images.flipped);
        keepSmaller(best, images.mirrored);
        keepSmaller(best, images.halfTurned);
    }
    if (rows >= columns) {
        const std::uint64_t turned = transposed<Stride>(cells, columns);
        const ShapeImages images = shapeImagesOf<Stride>(turned, columns, rows);
        if (dropHalfTurnZero && images.halfTurned == turned && centreFree)
            return 0;
        if (rows > columns)
            best = turned;
        else
            keepSmaller(best, turned);
        keepSmaller(best, images.flipped);
        keepSmaller(best, images.mirrored);
        keepSmaller(best, images.halfTurned);
    }
    return best;
}

template <int Stride>
bool BitFrame<Stride>::fromMask(const CellMask& mask, std::uint64_t& cells)
{
    if (mask.empty == 0 || mask.columns > Stride || mask.rows > Stride)
        return false;
    // A tall table must fit the frame once turned.
    if (mask.rows > rowCount && (mask.columns > rowCount || mask.rows > Stride))
        return false;
    const bool turned = mask.rows > rowCount;
    std::uint64_t frame = 0;
    for (std::uint64_t rest = mask.empty; rest != 0; rest &= rest - 1) {
        const int cell = __builtin_ctzll(rest);
        const int row = cell / mask.columns;
        const int column = cell % mask.columns;
        frame |= std::uint64_t {1} << (turned ? column * Stride + row : row * Stride + column);
    }
    cells = cropped(frame);
    return true;
}

template <int Stride>
CellMask BitFrame<Stride>::toMask(std::uint64_t cells)
{
    CellMask mask;
    mask.rows = rowsOf(cells);
    mask.columns = columnsOf(cells);
    for (int r = 0; r < mask.rows; ++r)
        mask.empty |= ((cells >> (Stride * r)) & rowMask) << (r * mask.columns);
    return mask;
}

template <int Stride>
void BitFrame<Stride>::appendText(std::uint64_t cells, std::string& text)
{
    toMask(cells).appendText(text, true);
}

template struct BitFrame<8>;
template struct BitFrame<9>;
template struct BitFrame<11>;
template struct BitFrame<14>;
