#ifndef VINX_KINDS_FULL_TREE_INFO_H
#define VINX_KINDS_FULL_TREE_INFO_H

#include <bitset>
#include <string>
#include <string_view>
#include <vector>

// What the complete game tree of a position says beyond its shape: both outcomes, the
// normal and misère Grundy values and several game lengths. A length or a value above
// 255 is outside what the record holds.
struct FullTreeInfo {
    // The perfect-play length when the perfect lines do not agree on one.
    static constexpr signed char unknownLength = -2;

    using Lengths = std::bitset<256>;

    bool normalWin = false;
    bool misereWin = true;
    unsigned char nimber = 0;
    unsigned char misereGrundy = 1;
    unsigned char height = 0;
    signed char perfectNormal = 0;
    signed char perfectMisere = 0;
    unsigned char minLength = 0;
    unsigned char maxLength = 0;
    // The lengths the player to move can force exactly, and those the opponent can.
    Lengths moverLengths = Lengths(1);
    Lengths opponentLengths = Lengths(1);

    // The information of a position from those of its distinct children; with none, that
    // of a position without moves.
    static FullTreeInfo fromChildren(const std::vector<const FullTreeInfo*>& children);

    // '0-1-0-0-0-0-0-0.-0.' for a position without moves.
    std::string text() const;
    // Reads a text as text() writes it; false when it is not one.
    bool parse(std::string_view text);
    // The children tab's line: 'L/W perfect: 0/ 0 min-max: 0/ 0'.
    std::string summary() const;

    bool operator==(const FullTreeInfo& other) const;
};

#endif
