/*
 * Runs computations through the program's own setup, thread and node store, and works out small
 * Cram boards by independent brute force, so that tests can compare the two. A board is a bit mask
 * of covered cells, row-major, which the brute force searches directly and which is turned into
 * board text for the program's settings. Those settings are key and value pairs that are applied
 * in order, then committed before the run starts. The databases and the control object are shared
 * by the whole process, so results stored by one run remain until they are purged.
 */
#include "computation_harness.h"

#include "bases/base_registry.h"
#include "engine/computation_control.h"
#include "setup/computation_setup.h"
#include "engine/computation_thread.h"
#include "engine/node_store.h"

#include <gtest/gtest.h>

#include <unordered_map>

ComputationResult compute(const std::string& game, const std::string& kind, const std::string& traversal,
                          const Settings& settings, bool minimalRecursion)
{
    ComputationThread thread;
    ComputationSetup setup(thread.minimalRecursion);
    const int gameIndex = setup.findGame(game);
    const int kindIndex = setup.findKind(kind);
    const int traversalIndex = setup.findTraversal(traversal);
    // These checks record a failure without leaving the function, so an unknown name still reaches
    // the calls below with the index that was returned.
    EXPECT_GE(gameIndex, 0);
    EXPECT_GE(kindIndex, 0);
    EXPECT_GE(traversalIndex, 0);
    // The caller's list is const, so a copy takes the extra entry, which is applied last.
    Settings all = settings;
    all.emplace_back("minimalRecursion", minimalRecursion ? "true" : "false");
    for (const auto& [key, value] : all)
        EXPECT_EQ(setup.setParameter(key, value, kindIndex, gameIndex, traversalIndex), "") << key;
    EXPECT_EQ(setup.commit(kindIndex, gameIndex, traversalIndex), "");
    ComputationControl::instance().resetControl();
    thread.compute();
    return {resultText, NodeStore::instance().iterations};
}

void purgeAllBases()
{
    BaseRegistry& registry = BaseRegistry::instance();
    for (int index = 0; index < registry.baseCount(); ++index)
        registry.purgeBase(index);
}

// The '*' stands once, after the first row, and so gives the width; later rows follow without a
// separator. For 2 rows, 3 columns and blocked = 2, the text is "0G0*000E".
std::string cramBoard(int rows, int columns, std::uint64_t blocked)
{
    std::string text;
    for (int cell = 0; cell < rows * columns; ++cell) {
        if (cell == columns)
            text += '*';
        text += (blocked >> cell & 1) ? 'G' : '0';
    }
    // With one row the loop ends before cell reaches columns, so the mark is added here: three
    // free cells give "000*E".
    if (rows == 1)
        text += '*';
    return text + 'E';
}

namespace {

// The memo tables are keyed by covered cells alone, so one object serves one board size. Cells are
// bits of a 64-bit word, so rows * columns must not exceed 64.
struct BruteCram {
    int rows;
    int columns;
    std::unordered_map<std::uint64_t, int> nimbers;
    // By the covered cells, in normal play and in misère play.
    std::unordered_map<std::uint64_t, int> outcomes[2];
    std::unordered_map<std::uint64_t, int> misereValues;

    // A plain int would be too narrow to shift to the higher cells.
    static constexpr std::uint64_t one = 1;

    template <typename Visit>
    void forEachMove(std::uint64_t covered, const Visit& visit) const
    {
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c) {
                const int cell = r * columns + c;
                if (covered >> cell & 1)
                    continue;
                // Looking only down and right visits each domino once, from its upper or left
                // cell. On a 2 x 2 board, cell 0 yields the masks 5 and 3.
                if (r + 1 < rows && !(covered >> (cell + columns) & 1))
                    visit(covered | one << cell | one << (cell + columns));
                if (c + 1 < columns && !(covered >> (cell + 1) & 1))
                    visit(covered | one << cell | one << (cell + 1));
            }
    }

    int nimber(std::uint64_t covered)
    {
        if (const auto it = nimbers.find(covered); it != nimbers.end())
            return it->second;
        // Bit n is set when some move reaches nimber n; the lowest clear bit is the result.
        // Options 0, 1 and 3 give binary 1011, hence 2.
        unsigned long long seen = 0;
        forEachMove(covered, [&](std::uint64_t next) { seen |= 1ull << nimber(next); });
        int value = 0;
        while (seen >> value & 1ull)
            ++value;
        nimbers[covered] = value;
        return value;
    }

    int misereGrundy(std::uint64_t covered)
    {
        if (const auto it = misereValues.find(covered); it != misereValues.end())
            return it->second;
        unsigned long long seen = 0;
        bool anyMove = false;
        forEachMove(covered, [&](std::uint64_t next) {
            anyMove = true;
            seen |= 1ull << misereGrundy(next);
        });
        int value = 0;
        while (seen >> value & 1ull)
            ++value;
        // Without moves the loop above yields 0, which misère play replaces by 1. A single
        // domino's space then has the one option 1, and so value 0.
        value = anyMove ? value : 1;
        misereValues[covered] = value;
        return value;
    }

    int outcome(std::uint64_t covered, bool misere)
    {
        // Both play rules share the search but need separate tables, since the same cells can have
        // different outcomes; false selects index 0, true index 1.
        std::unordered_map<std::uint64_t, int>& known = outcomes[misere];
        if (const auto it = known.find(covered); it != known.end())
            return it->second;
        bool anyMove = false;
        bool winning = false;
        forEachMove(covered, [&](std::uint64_t next) {
            anyMove = true;
            // One move to a lost position is enough to win; the remaining moves are still visited,
            // but no longer searched.
            if (!winning && outcome(next, misere) == 0)
                winning = true;
        });
        // A player who cannot move loses in normal play (0) and wins in misère play (1).
        const int value = anyMove ? winning : misere;
        known[covered] = value;
        return value;
    }
};

}

int bruteCramNimber(int rows, int columns, std::uint64_t blocked)
{
    return BruteCram{rows, columns, {}, {}, {}}.nimber(blocked);
}

int bruteCramOutcome(int rows, int columns, std::uint64_t blocked, bool misere)
{
    return BruteCram{rows, columns, {}, {}, {}}.outcome(blocked, misere);
}

int bruteCramMisereGrundy(int rows, int columns, std::uint64_t blocked)
{
    return BruteCram{rows, columns, {}, {}, {}}.misereGrundy(blocked);
}

std::string boardText(const CramBoard& board)
{
    return cramBoard(board.rows, board.columns, board.blocked);
}

Settings cramSettings(const CramBoard& board, Settings more)
{
    more.emplace_back("isClassicPosition", "false");
    more.emplace_back("GivenPosition", boardText(board));
    return more;
}

Settings spots(int count, Settings more)
{
    // Any count other than 1 goes through StartingSpots.
    if (count == 1) {
        more.emplace_back("isGivenPosition", "true");
        more.emplace_back("givenPosition", "0");
    } else {
        more.emplace_back("StartingSpots", std::to_string(count));
    }
    return more;
}
