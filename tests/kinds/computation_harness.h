#ifndef VINX_TESTS_COMPUTATION_HARNESS_H
#define VINX_TESTS_COMPUTATION_HARNESS_H

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

using Settings = std::vector<std::pair<std::string, std::string>>;

struct ComputationResult {
    std::string result;
    std::int64_t iterations = 0;
};

// Runs a whole computation in this thread, as the window would start it, with the
// given parameters by link name; the databases keep what earlier runs stored.
ComputationResult compute(const std::string& game, const std::string& kind, const std::string& traversal,
                          const Settings& settings, bool minimalRecursion = false);

// Empties every database, so the next computation starts from nothing.
void purgeAllBases();

// A Cram board of rows x columns as the board text, with the cells of blocked (row-major bits) covered.
std::string cramBoard(int rows, int columns, std::uint64_t blocked = 0);

// The same board as a value, for tables of boards.
struct CramBoard {
    int rows;
    int columns;
    std::uint64_t blocked;
};
std::string boardText(const CramBoard& board);
// The settings that make the board the given start position of a Cram computation.
Settings cramSettings(const CramBoard& board, Settings more = {});
// The settings of the Sprouts start position of count spots; one spot is given as "0".
Settings spots(int count, Settings more = {});

// The nimber of that board by a plain memoised search over bitmasks of covered cells.
int bruteCramNimber(int rows, int columns, std::uint64_t blocked);
// Its outcome for the player to move, 1 win or 0 loss, in normal or misère play.
int bruteCramOutcome(int rows, int columns, std::uint64_t blocked, bool misere);
// Its misère Grundy value: 1 without moves, else the mex of its options' values.
int bruteCramMisereGrundy(int rows, int columns, std::uint64_t blocked);

#endif
