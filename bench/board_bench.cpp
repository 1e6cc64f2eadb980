// Throughput of the Cram hot paths: normal form and child generation, on positions met
// by random games on boards of 5 rows and 5 to 8 columns. The counts printed beside the
// times depend only on the fixed seed, so they change only when the game changes.

#include "games/base_game.h"
#include "games/boards/cram.h"
#include "games/start_position.h"
#include "setup/module_registry.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int gamesPerBoard = 200;
int repetitions = 7;

struct Sample {
    std::vector<Line> rawChildren;  // children as generated, before their normal form
    std::vector<Line> positions;    // normalised positions met along the games
};

Line normalizedLine(const Line& line)
{
    Cram game;
    game.setFromLine(line);
    game.normalize();
    return game.toLine();
}

// Plays random games from the empty board, keeping every position met and its raw children.
Sample playRandomGames(int rows, int columns, std::mt19937& random)
{
    Sample sample;
    for (int played = 0; played < gamesPerBoard; ++played) {
        Cram start;
        start.setFromString(Board::emptyBoardString(rows, columns));
        Line position = start.toLine();
        for (;;) {
            Cram game;
            game.setFromLine(position);
            game.computeStringChildren();
            const TextList& children = game.getStringChildren();
            if (children.empty())
                break;
            sample.positions.push_back(position);
            for (const std::string_view child : children) {
                Cram raw;
                raw.setFromString(std::string(child));
                sample.rawChildren.push_back(raw.toLine());
            }
            const std::size_t chosen = std::uniform_int_distribution<std::size_t>(0, children.size() - 1)(random);
            Cram next;
            next.setFromString(std::string(children[chosen]));
            position = normalizedLine(next.toLine());
            if (position.empty())
                break;
        }
    }
    return sample;
}

// Runs one pass of the measured work over the sample several times and keeps the fastest
// pass, which the other loads of the machine disturbed least. The work returns its signature.
template <class Work>
void measure(const char* what, std::size_t count, Work work)
{
    long long signature = 0;
    double fastest = 0.0;
    for (int round = 0; round < repetitions; ++round) {
        const auto start = std::chrono::steady_clock::now();
        signature = work();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (round == 0 || seconds < fastest)
            fastest = seconds;
    }
    std::printf("  %-36s %7zu positions  signature %9lld  %8.1f ms  %10.0f positions/s\n", what, count, signature,
                fastest * 1000.0, count / fastest);
}

// A child as the search meets it: built from its line, normalised, back to a line.
long long normalizeAll(const std::vector<Line>& lines)
{
    long long signature = 0;
    for (const Line& line : lines) {
        Cram game;
        game.setFromLine(line);
        game.normalize();
        signature += static_cast<long long>(game.toLine().size());
    }
    return signature;
}

long long childrenOfAll(const std::vector<Line>& lines)
{
    long long signature = 0;
    for (const Line& line : lines) {
        Cram game;
        game.setFromLine(line);
        game.computeStringChildren();
        signature += static_cast<long long>(game.getStringChildren().size());
    }
    return signature;
}

// One expansion as a computation kind does it, through the envelope: the line children,
// each normalised and turned back into a line.
long long expandAll(const std::vector<Line>& lines)
{
    long long signature = 0;
    for (const Line& line : lines) {
        BaseGame game(line);
        game.computeLineChildren();
        for (const std::span<const std::uint32_t> child : game.getLineChildren()) {
            BaseGame normal(Line(child.begin(), child.end()));
            normal.normalize();
            signature += static_cast<long long>(normal.toLine().size());
        }
    }
    return signature;
}
}

// The optional argument is the number of timed passes of each measurement (7 by default).
int main(int argc, char** argv)
{
    if (argc > 1)
        repetitions = std::max(1, std::atoi(argv[1]));
    registerAllModules();
    chosenGame = CramGame;
    std::mt19937 random(20240601);
    for (int columns = 5; columns <= 8; ++columns) {
        const Sample sample = playRandomGames(5, columns, random);
        std::printf("Board 5x%d: %zu positions, %zu raw children\n", columns, sample.positions.size(),
                    sample.rawChildren.size());
        measure("normalize (line -> normal line)", sample.rawChildren.size(),
                [&] { return normalizeAll(sample.rawChildren); });
        measure("computeStringChildren", sample.positions.size(), [&] { return childrenOfAll(sample.positions); });
        measure("expansion (children + normal forms)", sample.positions.size(),
                [&] { return expandAll(sample.positions); });
    }
    return 0;
}
