#ifndef VINX_TESTS_SPROUTS_SPROUTS_TEST_SUPPORT_H
#define VINX_TESTS_SPROUTS_SPROUTS_TEST_SUPPORT_H

#include "games/sprouts/position.h"

#include <random>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

// A position read from its text, as typed (not normalised).
Position sprouts(const std::string& text);

std::string normalForm(const std::string& text);
std::string normalFormOfLine(const Line& line);

// One land of two regions sharing 101 distinct letters: more than the 2-region letters
// can name.
Line tooManySharedLetters();

// The children of a position as given, each normalised.
std::set<std::string> normalizedChildren(const std::string& text);

// Normalised positions met along random games from the start position, the start included.
std::vector<std::string> randomPositions(const std::string& start, int games, std::mt19937& random);

// Ways of writing a position another way.
namespace Rewriting {
enum : unsigned {
    InnerNames = 1,       // 1-boundary and 2-boundary letters renamed
    Rotations = 2,        // boundaries started elsewhere
    Mirrors = 4,          // regions of orientable surfaces mirrored, boundaries of the others turned over
    BoundaryOrder = 8,
    TwoRegionNames = 16,
    RegionOrder = 32,
    LandOrder = 64,
    Everything = 127,
};
}

// The same position written another way, at random among the given ways.
Line rewritten(const Line& line, std::mt19937& random, unsigned ways);

// Grundy values of the children of a position, by a plain memoised search over the
// normal forms, lands computed apart.
std::set<int> childValues(const std::string& position, std::unordered_map<std::string, int>& known);
int grundyValue(const std::string& position, std::unordered_map<std::string, int>& known);

// Why a normalised line is not a well-formed position, or "" when it is.
std::string malformation(const Line& line);

#endif
