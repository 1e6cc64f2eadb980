// Measures the Sprouts normal form and move generation on their own, over a fixed
// corpus of positions met in random games; prints the counts (stable from run to run)
// beside the times.

#include "games/sprouts/position.h"
#include "games/sprouts/sprouts_text.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <random>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The set removes repeated children and puts the rest in a fixed order, which makes a choice by
// index repeatable. Spans own no memory, so each child is copied into a Line before the position
// is destroyed.
std::set<Line> rawChildren(const Line& line)
{
    Position position;
    position.setFromLine(line);
    position.computeLineChildren();
    std::set<Line> children;
    for (const std::span<const std::uint32_t> child : position.getLineChildren())
        children.emplace(child.begin(), child.end());
    return children;
}

// Used untimed to build the corpus and inside the timed loops, where building the position and
// turning it back into a line are part of the cost.
Line normalized(const Line& line)
{
    Position position;
    position.setFromLine(line);
    position.normalize();
    return position.toLine();
}

// Normalised positions along random games, and the raw children of each.
struct Corpus {
    // Holds only positions that have a move; the final position of a game is not stored.
    std::vector<Line> positions;
    // The children of all positions in one list, with no mark of where one position's children
    // end. A child reached from two positions appears twice.
    std::vector<Line> children;
};

Corpus buildCorpus()
{
    // One seeded generator serves all 90 games in turn, so adding or reordering a start changes
    // the games after it.
    std::mt19937 random(12);
    Corpus corpus;
    const struct {
        const char* start;
        int games;
    } starts[] = {{"0*8", 20}, {"0*10", 20}, {"0*12", 20}, {"0*14", 10}, {"0*6@1", 10}, {"0*6@-1", 10}};
    for (const auto& start : starts) {
        for (int game = 0; game < start.games; ++game) {
            Line current = normalized(textToLine(start.start));
            for (;;) {
                // Having no child is the end of a game. The test also guarantees that the index
                // range drawn below is not empty.
                const std::set<Line> children = rawChildren(current);
                if (children.empty())
                    break;
                corpus.positions.push_back(current);
                corpus.children.insert(corpus.children.end(), children.begin(), children.end());
                auto chosen = children.begin();
                // Set iterators move one step at a time, so the chosen index is reached by
                // walking.
                std::advance(chosen, std::uniform_int_distribution<std::size_t>(0, children.size() - 1)(random));
                current = normalized(*chosen);
            }
        }
    }
    return corpus;
}

void benchNormalForm(const Corpus& corpus)
{
    const int rounds = 3;
    // A hash of every normal form: it changes when any normal form does.
    std::uint64_t checksum = 14695981039346656037ull;
    const Clock::time_point start = Clock::now();
    for (int round = 0; round < rounds; ++round)
        for (const Line& child : corpus.children)
            for (const std::uint32_t value : normalized(child))
                checksum = (checksum ^ value) * 1099511628211ull;
    const double seconds = secondsSince(start);
    const double count = static_cast<double>(rounds * corpus.children.size());
    std::printf("normal form   : %zu raw children x %d, checksum %016llx, %.3f s, %.0f positions/s, %.2f us each\n",
                corpus.children.size(), rounds, static_cast<unsigned long long>(checksum), seconds, count / seconds, 1e6 * seconds / count);
}

void benchText(const Corpus& corpus)
{
    // The normal forms are made before the clock starts, so that only the conversion to text is
    // timed.
    std::vector<Line> normal;
    normal.reserve(corpus.children.size());
    for (const Line& child : corpus.children)
        normal.push_back(normalized(child));
    const int rounds = 3;
    // Totals the lengths over the three rounds, so every text produced contributes to a printed
    // count.
    std::size_t characters = 0;
    const Clock::time_point start = Clock::now();
    for (int round = 0; round < rounds; ++round)
        for (const Line& line : normal)
            characters += lineToText(line).size();
    const double seconds = secondsSince(start);
    const double count = static_cast<double>(rounds * normal.size());
    std::printf("line to text  : %zu normal forms x %d, %zu characters, %.3f s, %.0f texts/s\n", normal.size(), rounds,
                characters, seconds, count / seconds);
}

void benchMoves(const Corpus& corpus)
{
    const int rounds = 3;
    // Counts over all rounds, so it comes to three times the raw children of the corpus.
    std::size_t children = 0;
    const Clock::time_point start = Clock::now();
    for (int round = 0; round < rounds; ++round)
        for (const Line& position : corpus.positions)
            children += rawChildren(position).size();
    const double seconds = secondsSince(start);
    const double count = static_cast<double>(rounds * corpus.positions.size());
    std::printf("moves         : %zu positions x %d, %zu children, %.3f s, %.0f positions/s, %.0f children/s\n",
                corpus.positions.size(), rounds, children, seconds, count / seconds, children / seconds);
}

// Whether the player to move wins, by a memoised search over normal forms.
bool wins(const Line& position, std::unordered_map<std::string, bool>& known, std::size_t& expanded)
{
    // The position must already be in normal form: that is what lets equivalent positions share
    // one entry. Both callers normalise first.
    const std::string key = lineToText(position);
    if (const auto found = known.find(key); found != known.end())
        return found->second;
    // Counted after the lookup, so a position met again adds nothing.
    ++expanded;
    bool result = false;
    // One child that loses for the opponent is enough to win, and the search stops there. Without
    // children the loop does not run and the result stays false: a player who cannot move loses.
    for (const Line& child : rawChildren(position)) {
        if (!wins(normalized(child), known, expanded)) {
            result = true;
            break;
        }
    }
    known.emplace(key, result);
    return result;
}

void benchSearch(int spots)
{
    // Starts empty for each number of spots, so a larger search gains nothing from the smaller one
    // before it.
    std::unordered_map<std::string, bool> known;
    std::size_t expanded = 0;
    const Clock::time_point start = Clock::now();
    const bool result = wins(normalized(startLine(spots, 0)), known, expanded);
    const double seconds = secondsSince(start);
    std::printf("plain search  : 0*%d %s, %zu positions expanded, %.3f s, %.0f expanded/s\n", spots,
                result ? "Win" : "Loss", expanded, seconds, expanded / seconds);
}

}

// With --quick the plain searches, the longest part, are left out.
int main(int argc, char** argv)
{
    // Only the first argument is looked at, and it must match exactly.
    const bool quick = argc > 1 && std::string(argv[1]) == "--quick";
    const Clock::time_point start = Clock::now();
    const Corpus corpus = buildCorpus();
    std::printf("corpus        : %zu positions, %zu raw children, built in %.3f s\n", corpus.positions.size(),
                corpus.children.size(), secondsSince(start));
    benchNormalForm(corpus);
    benchText(corpus);
    benchMoves(corpus);
    if (!quick)
        for (int spots = 4; spots <= 6; ++spots)
            benchSearch(spots);
    return 0;
}
