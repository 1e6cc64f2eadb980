// Throughput of the Cram hot paths: normal form and child generation, on positions met
// by random games on boards of 5 rows and 5 to 8 columns. The counts printed beside the
// times depend only on the fixed seed, so they change only when the game changes.

#include "games/base_game.h"
#include "games/boards/cram.h"
#include "games/start_position.h"

#include <chrono>
#include <cstdio>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int gamesPerBoard = 200;
constexpr int repetitions = 5;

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
            const std::set<std::string>& children = game.getStringChildren();
            if (children.empty())
                break;
            sample.positions.push_back(position);
            for (const std::string& child : children) {
                Cram raw;
                raw.setFromString(child);
                sample.rawChildren.push_back(raw.toLine());
            }
            auto chosen = children.begin();
            std::advance(chosen, std::uniform_int_distribution<std::size_t>(0, children.size() - 1)(random));
            Cram next;
            next.setFromString(*chosen);
            position = normalizedLine(next.toLine());
            if (position.empty())
                break;
        }
    }
    return sample;
}

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void report(const char* what, long long count, long long signature, double seconds)
{
    std::printf("  %-34s %9lld positions  signature %10lld  %7.3f s  %12.0f positions/s\n", what, count, signature,
                seconds, count / seconds);
}

// A child as the search meets it: built from its line, normalised, back to a line.
void benchNormalize(const Sample& sample)
{
    long long signature = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int round = 0; round < repetitions; ++round) {
        for (const Line& line : sample.rawChildren) {
            Cram game;
            game.setFromLine(line);
            game.normalize();
            signature += static_cast<long long>(game.toLine().size());
        }
    }
    report("normalize (line -> normal line)", repetitions * static_cast<long long>(sample.rawChildren.size()),
           signature, secondsSince(start));
}

void benchChildren(const Sample& sample)
{
    long long signature = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int round = 0; round < repetitions; ++round) {
        for (const Line& line : sample.positions) {
            Cram game;
            game.setFromLine(line);
            game.computeStringChildren();
            signature += static_cast<long long>(game.getStringChildren().size());
        }
    }
    report("computeStringChildren", repetitions * static_cast<long long>(sample.positions.size()), signature,
           secondsSince(start));
}

// One expansion as a computation kind does it, through the envelope: the line children,
// each normalised and turned back into a line.
void benchExpansion(const Sample& sample)
{
    long long signature = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int round = 0; round < repetitions; ++round) {
        for (const Line& line : sample.positions) {
            BaseGame game(line);
            game.computeLineChildren();
            for (const Line& child : game.getLineChildren()) {
                BaseGame normal(child);
                normal.normalize();
                signature += static_cast<long long>(normal.toLine().size());
            }
        }
    }
    report("expansion (children + normal forms)", repetitions * static_cast<long long>(sample.positions.size()),
           signature, secondsSince(start));
}

}

int main()
{
    chosenGame = CramGame;
    std::mt19937 random(20240601);
    for (int columns = 5; columns <= 8; ++columns) {
        const Sample sample = playRandomGames(5, columns, random);
        std::printf("Board 5x%d: %zu positions, %zu raw children\n", columns, sample.positions.size(),
                    sample.rawChildren.size());
        benchNormalize(sample);
        benchChildren(sample);
        benchExpansion(sample);
    }
    return 0;
}
