#include "games/boards/bit_piece.h"

#include <cstring>
#include <type_traits>

namespace {

// True when a, read row-major, comes before b in byte order: at the first cell where they
// differ, a holds the empty cell ("0" < "G"). Both have the same rows and columns and the
// same stride, so their bit order is their reading order.
template <typename Word>
bool comesBefore(Word a, Word b)
{
    const Word differing = a ^ b;
    return (a & differing & (~differing + 1)) != 0;
}

template <typename Word>
void keepSmaller(Word& best, Word candidate)
{
    if (comesBefore(candidate, best))
        best = candidate;
}

// The frame of 8 columns on one word has a row a byte, which byte swaps turn over; that of
// 16 columns on two words a row in two bytes, which byte swaps and a swap of the two bytes
// of each row turn over.
template <int Stride, typename Word>
constexpr bool rowsAreBytes = Stride == 8 && std::is_same_v<Word, std::uint64_t>;
template <int Stride, typename Word>
constexpr bool rowsAreBytePairs = Stride == 16 && std::is_same_v<Word, WideWord>;

constexpr WideWord everyByteOfPairs = BitWord<WideWord>::of(0x00FF00FF00FF00FFULL, 0x00FF00FF00FF00FFULL);

WideWord pairBytesSwapped(WideWord cells)
{
    return ((cells >> 8) & everyByteOfPairs) | ((cells & everyByteOfPairs) << 8);
}

// Each row of 16 cells read backwards.
WideWord rowsReversed(WideWord cells) { return pairBytesSwapped(BitWord<WideWord>::reversedInBytes(cells)); }

// The rows in the opposite order.
WideWord rowOrderReversed(WideWord cells)
{
    return pairBytesSwapped(BitWord<WideWord>::of(__builtin_bswap64(BitWord<WideWord>::low(cells)),
                                                  __builtin_bswap64(BitWord<WideWord>::high(cells))));
}

template <int Stride, typename Word>
Word upsideDown(Word cells, int rows)
{
    if constexpr (rowsAreBytes<Stride, Word>) {
        return __builtin_bswap64(cells) >> (8 * (8 - rows));
    } else if constexpr (rowsAreBytePairs<Stride, Word>) {
        return rowOrderReversed(cells) >> (16 * (8 - rows));
    } else {
        Word image = 0;
        for (int row = 0; row < rows; ++row)
            image |= ((cells >> (row * Stride)) & BitFrame<Stride, Word>::rowMask) << ((rows - 1 - row) * Stride);
        return image;
    }
}

// The images of a cropped piece that keep its shape, besides itself.
template <typename Word>
struct ShapeImages {
    Word flipped;
    Word mirrored;
    Word halfTurned;
};

// Kept inline: a value of two words returned through memory is read back before its two
// halves have landed, which stalls the load.
template <int Stride, typename Word>
[[gnu::always_inline]] inline ShapeImages<Word> shapeImagesOf(Word cells, int rows, int columns)
{
    const Word flipped = upsideDown<Stride>(cells, rows);
    if constexpr (rowsAreBytes<Stride, Word>) {
        return {flipped, BitWord<Word>::reversedInBytes(cells) >> (8 - columns),
                BitWord<Word>::reversedInBytes(flipped) >> (8 - columns)};
    } else if constexpr (rowsAreBytePairs<Stride, Word>) {
        return {flipped, rowsReversed(cells) >> (16 - columns), rowsReversed(flipped) >> (16 - columns)};
    } else {
        const Word halfTurned = BitFrame<Stride, Word>::halfTurned(cells, rows, columns);
        return {flipped, upsideDown<Stride>(halfTurned, rows), halfTurned};
    }
}

// A column of the frame gathered into the low bits of a word: one multiplication moves the
// cell of row r from bit Stride × r to bit gatherShift + r. The products of the other rows
// land outside those bits and never meet, so no carry reaches them.
template <int Stride, typename Word>
struct ColumnGather {
    static constexpr int rowCount = BitFrame<Stride, Word>::rowCount;
    static constexpr int gatherShift = (rowCount - 1) * (Stride - 1);
    static constexpr Word multiplier = []() {
        Word sum = 0;
        for (int row = 0; row < rowCount; ++row)
            sum |= Word {1} << (gatherShift - row * (Stride - 1));
        return sum;
    }();
    static_assert(Stride - 1 >= rowCount && gatherShift + rowCount <= BitWord<Word>::bits);

    static Word column(Word cells, int column)
    {
        const Word bits = (cells >> column) & BitFrame<Stride, Word>::firstColumn;
        return (bits * multiplier) >> gatherShift & ((Word {1} << rowCount) - 1);
    }
};

// The transpose of a table of 8 rows of 8 cells, a row a byte.
std::uint64_t transposedBytes(std::uint64_t cells)
{
    std::uint64_t t = (cells ^ (cells >> 7)) & 0x00AA00AA00AA00AAULL;
    cells ^= t ^ (t << 7);
    t = (cells ^ (cells >> 14)) & 0x0000CCCC0000CCCCULL;
    cells ^= t ^ (t << 14);
    t = (cells ^ (cells >> 28)) & 0x00000000F0F0F0F0ULL;
    cells ^= t ^ (t << 28);
    return cells;
}

// The first 8 cells of each row of 16, a row a byte, and back.
std::uint64_t rowsAsBytes(WideWord cells)
{
    cells &= everyByteOfPairs;
    cells = (cells | (cells >> 8)) & BitWord<WideWord>::of(0x0000FFFF0000FFFFULL, 0x0000FFFF0000FFFFULL);
    cells = (cells | (cells >> 16)) & BitWord<WideWord>::of(0x00000000FFFFFFFFULL, 0x00000000FFFFFFFFULL);
    return BitWord<WideWord>::low(cells) | BitWord<WideWord>::high(cells) << 32;
}

WideWord rowsFromBytes(std::uint64_t bytes)
{
    WideWord cells = BitWord<WideWord>::of(bytes >> 32, bytes & 0xFFFFFFFFULL);
    cells = (cells | (cells << 16)) & BitWord<WideWord>::of(0x0000FFFF0000FFFFULL, 0x0000FFFF0000FFFFULL);
    return (cells | (cells << 8)) & everyByteOfPairs;
}

// The transpose of a cropped piece with no more columns than the frame has rows.
template <int Stride, typename Word>
Word transposed(Word cells, int columns)
{
    if constexpr (rowsAreBytes<Stride, Word>) {
        return transposedBytes(cells);
    } else if constexpr (rowsAreBytePairs<Stride, Word>) {
        return rowsFromBytes(transposedBytes(rowsAsBytes(cells)));
    } else {
        Word image = 0;
        for (int column = 0; column < columns; ++column)
            image |= ColumnGather<Stride, Word>::column(cells, column) << (column * Stride);
        return image;
    }
}

}

// Images of the same shape only compete: with fewer rows than columns the four that keep
// the shape, with more the four turned ones, with as many all eight. A turned image of a
// wide frame is met only for pieces no taller than wide after the turn, which fit it. One
// of the four is the half-turned piece, or the half-turned turned piece, which tells
// whether the piece is its own image under the half-turn.
template <int Stride, typename Word>
Word BitFrame<Stride, Word>::canonicalImage(Word cells, bool dropHalfTurnZero)
{
    const int rows = rowsOf(cells);
    const int columns = columnsOf(cells);
    const bool centreFree = ((rows & 1) == 0 && (columns & 1) == 0) || (cells >> ((rows / 2) * Stride + columns / 2) & 1) == 0;
    Word best = ~Word {0};
    if (rows <= columns) {
        const ShapeImages<Word> images = shapeImagesOf<Stride>(cells, rows, columns);
        if (dropHalfTurnZero && images.halfTurned == cells && centreFree)
            return 0;
        best = cells;
        keepSmaller(best, images.flipped);
        keepSmaller(best, images.mirrored);
        keepSmaller(best, images.halfTurned);
    }
    if (rows >= columns) {
        const Word turned = transposed<Stride>(cells, columns);
        const ShapeImages<Word> images = shapeImagesOf<Stride>(turned, columns, rows);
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

template <int Stride, typename Word>
bool BitFrame<Stride, Word>::fromMask(const CellMask& mask, Word& cells)
{
    if (mask.empty == 0 || mask.columns > Stride || mask.rows > Stride)
        return false;
    // A tall table must fit the frame once turned.
    if (mask.rows > rowCount && (mask.columns > rowCount || mask.rows > Stride))
        return false;
    const bool turned = mask.rows > rowCount;
    Word frame = 0;
    for (std::uint64_t rest = mask.empty; rest != 0; rest &= rest - 1) {
        const int cell = __builtin_ctzll(rest);
        const int row = cell / mask.columns;
        const int column = cell % mask.columns;
        frame |= one << (turned ? column * Stride + row : row * Stride + column);
    }
    cells = cropped(frame);
    return true;
}

template <int Stride, typename Word>
CellMask BitFrame<Stride, Word>::toMask(Word cells)
{
    CellMask mask;
    mask.rows = rowsOf(cells);
    mask.columns = columnsOf(cells);
    for (int r = 0; r < mask.rows; ++r)
        mask.empty |= static_cast<std::uint64_t>((cells >> (Stride * r)) & rowMask) << (r * mask.columns);
    return mask;
}

// Tables of more cells than the fast form of the boards holds are read cell by cell.
template <int Stride, typename Word>
bool BitFrame<Stride, Word>::fromText(std::string_view text, Word& cells)
{
    CellMask mask;
    bool canonical = false;
    if (CellMask::fromText(text, mask, canonical))
        return fromMask(mask, cells);
    if constexpr (wordBits == 64) {
        return false;
    } else {
        const std::size_t length = text.size();
        if (length < 3 || length - 2 > static_cast<std::size_t>(Stride * Stride) || (text.back() != 'E' && text.back() != 'F'))
            return false;
        const std::size_t columns = text.find('*');
        const std::size_t cellCount = length - 2;
        if (columns == std::string_view::npos || columns == 0 || columns > cellCount || cellCount % columns != 0)
            return false;
        char table[Stride * Stride];
        std::memcpy(table, text.data(), columns);
        std::memcpy(table + columns, text.data() + columns + 1, cellCount - columns);
        return fromCells(static_cast<int>(cellCount / columns), static_cast<int>(columns), table, cells);
    }
}

template <int Stride, typename Word>
bool BitFrame<Stride, Word>::fromCells(int rows, int columns, const char* table, Word& cells)
{
    if (columns > Stride || rows > Stride || (rows > rowCount && columns > rowCount))
        return false;
    const bool turned = rows > rowCount;
    Word frame = 0;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const char cell = table[row * columns + column];
            if (cell != '0' && cell != 'G')
                return false;
            if (cell == '0')
                frame |= one << (turned ? column * Stride + row : row * Stride + column);
        }
    }
    if (frame == 0)
        return false;
    cells = cropped(frame);
    return true;
}

template <int Stride, typename Word>
void BitFrame<Stride, Word>::appendText(Word cells, std::string& text)
{
    const int rows = rowsOf(cells);
    const int columns = columnsOf(cells);
    if (rows * columns <= CellMask::maxCells) {
        toMask(cells).appendText(text, true);
        return;
    }
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column)
            text += (cells >> (row * Stride + column) & 1) != 0 ? '0' : 'G';
        if (row == 0)
            text += '*';
    }
    text += 'F';
}

template struct BitFrame<8>;
template struct BitFrame<9>;
template struct BitFrame<11>;
template struct BitFrame<14>;
template struct BitFrame<16, WideWord>;
