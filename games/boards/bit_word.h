#ifndef VINX_GAMES_BOARDS_BIT_WORD_H
#define VINX_GAMES_BOARDS_BIT_WORD_H

#include "games/boards/cell_mask.h"

#include <cstdint>

// Two 64-bit words as one value, for the frames of pieces beyond 64 cells. The compiler
// keeps it in a pair of registers and makes its shifts and logic a few instructions each.
__extension__ using WideWord = unsigned __int128;

// The bit counts and reversals of a word of a frame, on one 64-bit word or on a WideWord.
template <typename Word>
struct BitWord;

template <>
struct BitWord<std::uint64_t> {
    static constexpr int bits = 64;

    static int count(std::uint64_t cells) { return CellMask::countOf(cells); }
    static int lowest(std::uint64_t cells) { return __builtin_ctzll(cells); }
    static int highest(std::uint64_t cells) { return 63 - __builtin_clzll(cells); }
    static std::uint64_t reversedInBytes(std::uint64_t cells)
    {
        cells = ((cells >> 1) & 0x5555555555555555ULL) | ((cells & 0x5555555555555555ULL) << 1);
        cells = ((cells >> 2) & 0x3333333333333333ULL) | ((cells & 0x3333333333333333ULL) << 2);
        return ((cells >> 4) & 0x0F0F0F0F0F0F0F0FULL) | ((cells & 0x0F0F0F0F0F0F0F0FULL) << 4);
    }
    static std::uint64_t reversed(std::uint64_t cells) { return __builtin_bswap64(reversedInBytes(cells)); }
    static std::uint64_t low(std::uint64_t cells) { return cells; }
    static std::uint64_t high(std::uint64_t) { return 0; }
};

template <>
struct BitWord<WideWord> {
    static constexpr int bits = 128;

    static std::uint64_t low(WideWord cells) { return static_cast<std::uint64_t>(cells); }
    static std::uint64_t high(WideWord cells) { return static_cast<std::uint64_t>(cells >> 64); }
    static constexpr WideWord of(std::uint64_t high, std::uint64_t low) { return static_cast<WideWord>(high) << 64 | low; }

    static int count(WideWord cells) { return CellMask::countOf(low(cells)) + CellMask::countOf(high(cells)); }
    static int lowest(WideWord cells)
    {
        return low(cells) != 0 ? __builtin_ctzll(low(cells)) : 64 + __builtin_ctzll(high(cells));
    }
    static int highest(WideWord cells)
    {
        return high(cells) != 0 ? 127 - __builtin_clzll(high(cells)) : 63 - __builtin_clzll(low(cells));
    }
    static WideWord reversedInBytes(WideWord cells)
    {
        return of(BitWord<std::uint64_t>::reversedInBytes(high(cells)), BitWord<std::uint64_t>::reversedInBytes(low(cells)));
    }
    static WideWord reversed(WideWord cells)
    {
        return of(BitWord<std::uint64_t>::reversed(low(cells)), BitWord<std::uint64_t>::reversed(high(cells)));
    }
};

#endif
