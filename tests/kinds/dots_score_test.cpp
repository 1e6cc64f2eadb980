#include "bases/base_registry.h"
#include "computation_harness.h"
#include "kinds/score_node.h"
#include "kinds/score_table.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

// Scores of Dots-and-Boxes boards checked against a plain search over the set of drawn
// lines: completing a box scores it and the same player moves again.

namespace {

// The lines of a board of boxes: first the horizontal ones, row by row of lines, then the
// vertical ones; each box knows its four.
class LineBoard {
public:
    LineBoard(int rows, int columns) : rows(rows), columns(columns)
    {
        lineCount = (rows + 1) * columns + rows * (columns + 1);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
                boxes.push_back({horizontal(r, c), horizontal(r + 1, c), vertical(r, c), vertical(r, c + 1)});
        memo.assign(std::size_t(1) << lineCount, 255);
        indexLines();
    }

    int horizontal(int lineRow, int column) const { return lineRow * columns + column; }
    int vertical(int row, int lineColumn) const { return (rows + 1) * columns + row * (columns + 1) + lineColumn; }

    std::uint32_t borderLines(bool top, bool bottom, bool left, bool right) const
    {
        std::uint32_t lines = 0;
        for (int c = 0; c < columns; ++c) {
            lines |= top ? 1u << horizontal(0, c) : 0;
            lines |= bottom ? 1u << horizontal(rows, c) : 0;
        }
        for (int r = 0; r < rows; ++r) {
            lines |= left ? 1u << vertical(r, 0) : 0;
            lines |= right ? 1u << vertical(r, columns) : 0;
        }
        return lines;
    }

    bool isComplete(int box, std::uint32_t drawn) const
    {
        for (const int line : boxes[box])
            if (!(drawn >> line & 1))
                return false;
        return true;
    }

    int openBoxes(std::uint32_t drawn) const
    {
        int open = 0;
        for (int box = 0; box < rows * columns; ++box)
            open += !isComplete(box, drawn);
        return open;
    }

    bool hasBoxWithThreeLines(std::uint32_t drawn) const
    {
        for (const auto& lines : boxes) {
            int count = 0;
            for (const int line : lines)
                count += drawn >> line & 1;
            if (count == 3)
                return true;
        }
        return false;
    }

    // The most boxes the player to move can make sure of among the open ones.
    int score(std::uint32_t drawn) { return score(drawn, openBoxes(drawn)); }

    // The position as the game's table: coins by the border lines still undrawn, strings
    // between boxes, "G" for drawn lines, completed boxes and dots.
    std::string table(std::uint32_t drawn) const
    {
        const int tableRows = 2 * rows - 1;
        const int tableColumns = 2 * columns - 1;
        std::string cells(tableRows * tableColumns, 'G');
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < columns; ++c) {
                const int box = r * columns + c;
                int arrows = 0;
                arrows += r == 0 && !(drawn >> horizontal(0, c) & 1);
                arrows += r == rows - 1 && !(drawn >> horizontal(rows, c) & 1);
                arrows += c == 0 && !(drawn >> vertical(r, 0) & 1);
                arrows += c == columns - 1 && !(drawn >> vertical(r, columns) & 1);
                cells[2 * r * tableColumns + 2 * c] = isComplete(box, drawn) ? 'G' : "CBA"[arrows];
                if (c + 1 < columns && !(drawn >> vertical(r, c + 1) & 1))
                    cells[2 * r * tableColumns + 2 * c + 1] = 'L';
                if (r + 1 < rows && !(drawn >> horizontal(r + 1, c) & 1))
                    cells[(2 * r + 1) * tableColumns + 2 * c] = 'L';
            }
        }
        return cells.substr(0, tableColumns) + "*" + cells.substr(tableColumns) + "E";
    }

    int rows;
    int columns;
    int lineCount;

private:
    std::uint32_t boxMask(int box) const
    {
        std::uint32_t mask = 0;
        for (const int line : boxes[box])
            mask |= 1u << line;
        return mask;
    }

    // The boxes beside each line, as masks of their lines, so a move completes a box when
    // the drawn lines cover its mask.
    void indexLines()
    {
        linesAround.assign(lineCount, {});
        for (int box = 0; box < rows * columns; ++box)
            for (const int line : boxes[box])
                linesAround[line].push_back(boxMask(box));
    }

    int score(std::uint32_t drawn, int open)
    {
        std::uint8_t& known = memo[drawn];
        if (known != 255)
            return known;
        int best = 0;
        for (int line = 0; line < lineCount; ++line) {
            if (drawn >> line & 1)
                continue;
            const std::uint32_t after = drawn | 1u << line;
            int completed = 0;
            for (const std::uint32_t box : linesAround[line])
                completed += (after & box) == box;
            const int value = completed > 0 ? completed + score(after, open - completed) : open - score(after, open);
            best = std::max(best, value);
        }
        known = static_cast<std::uint8_t>(best);
        return best;
    }

    std::vector<std::vector<int>> boxes;
    std::vector<std::vector<std::uint32_t>> linesAround;
    std::vector<std::uint8_t> memo;
};

struct Board {
    int rows;
    int columns;
    std::uint32_t drawn;
    std::string name;
};

std::string scoreText(int score)
{
    return std::string("score=") + (score < 10 ? " " : "") + std::to_string(score);
}

Settings given(const std::string& position, Settings more = {})
{
    more.emplace_back("isAmerican", "false");
    more.emplace_back("GivenPosition", position);
    more.emplace_back("computeOutcome", "false");
    return more;
}

std::string computed(const std::string& position, Settings more = {})
{
    purgeAllBases();
    return compute("Dots and Boxes", "Score", "Alpha-beta", given(position, std::move(more))).result;
}

// The starts of small boards, and partly played ones without a box that can be taken.
std::vector<Board> boards(LineBoard& line, int playedBoards)
{
    std::vector<Board> list = {
        {line.rows, line.columns, 0, "American"},
        {line.rows, line.columns, line.borderLines(true, true, true, true), "Swedish"},
        {line.rows, line.columns, line.borderLines(false, true, true, false), "Icelandic"},
    };
    std::mt19937 random(line.rows * 10 + line.columns);
    while (playedBoards > 0) {
        std::uint32_t drawn = 0;
        for (int line_ = 0; line_ < line.lineCount; ++line_)
            drawn |= (random() % 3 == 0 ? 1u : 0u) << line_;
        if (line.hasBoxWithThreeLines(drawn) || line.openBoxes(drawn) < line.rows * line.columns - 1)
            continue;
        list.push_back({line.rows, line.columns, drawn, "played"});
        --playedBoards;
    }
    return list;
}

}

TEST(DotsScore, StartTablesAreThoseOfTheLineBoard)
{
    LineBoard line(3, 3);
    EXPECT_EQ(line.table(0), "ALBLA*LGLGLBLCLBLGLGLALBLAE");
    EXPECT_EQ(line.table(line.borderLines(true, true, true, true)), "CLCLC*LGLGLCLCLCLGLGLCLCLCE");
}

// Every way of simplifying must give the plain rules' score, and every contract the outcome
// that the score gives.
TEST(DotsScore, AgreesWithTheLineSearchOnSmallBoards)
{
    const Settings variants[] = {
        {},
        {{"useCompression", "false"}},
        {{"ultraWeak", "false"}},
        {{"chainOpening", "false"}},
        {{"chainOpening", "false"}, {"ultraWeak", "false"}, {"useCompression", "false"}},
    };
    for (const auto& [rows, columns, played] : {std::tuple{2, 2, 4}, std::tuple{2, 3, 4}}) {
        LineBoard line(rows, columns);
        for (const Board& board : boards(line, played)) {
            const std::string position = line.table(board.drawn);
            const int score = line.score(board.drawn);
            for (const Settings& variant : variants)
                EXPECT_EQ(computed(position, variant), scoreText(score))
                    << board.name << " " << position << " " << (variant.empty() ? "" : variant[0].first);
            purgeAllBases();
            EXPECT_EQ(compute("Dots and Boxes", "Score", "PN-Search", given(position)).result, scoreText(score))
                << "PN-Search " << position;
            for (int contract = 0; contract <= line.openBoxes(board.drawn); ++contract) {
                purgeAllBases();
                const Settings settings = {{"isAmerican", "false"},
                                           {"GivenPosition", position},
                                           {"startContractPart", std::to_string(contract)}};
                EXPECT_EQ(compute("Dots and Boxes", "Score", "Alpha-beta", settings).result,
                          contract <= score ? "outcome=Win" : "outcome=Loss")
                    << position << " contract " << contract;
            }
        }
    }
}

TEST(DotsScore, AgreesWithTheLineSearchOn3x3Boards)
{
    LineBoard line(3, 3);
    const std::string position = line.table(0);
    const int score = line.score(0);
    EXPECT_EQ(computed(position), scoreText(score));
    EXPECT_EQ(computed(position, {{"chainOpening", "false"}, {"ultraWeak", "false"}}), scoreText(score));
    // The search above met every set of lines: the other starts and played boards cost nothing more.
    for (const Board& board : boards(line, 6))
        EXPECT_EQ(computed(line.table(board.drawn)), scoreText(line.score(board.drawn)))
            << board.name << " " << line.table(board.drawn);
    for (const int contract : {score, score + 1}) {
        purgeAllBases();
        const Settings settings = {{"startContractPart", std::to_string(contract)}, {"useCompression", "false"}};
        EXPECT_EQ(compute("Dots and Boxes", "Score", "Alpha-beta", settings).result,
                  contract <= score ? "outcome=Win" : "outcome=Loss");
    }
}

// A prefix of coins in hand belongs to the first player: the score counts them.
TEST(DotsScore, CoinsInHandOfTheStartPositionCount)
{
    LineBoard line(2, 2);
    const std::string position = line.table(0);
    EXPECT_EQ(computed("J3K" + position), scoreText(3 + line.score(0)));
}

// The search's win bounds kept in a table of fixed size instead of ScoreWBase give the
// same scores, and the bases then hold the losses and the root's bounds only.
TEST(DotsScore, AgreesWithTheLineSearchWithAWinTable)
{
    const Settings table = {{"scoreTableMB", "1"}};
    for (const auto& [rows, columns, played] : {std::tuple{2, 2, 3}, std::tuple{2, 3, 6}}) {
        LineBoard line(rows, columns);
        for (const Board& board : boards(line, played))
            EXPECT_EQ(computed(line.table(board.drawn), table), scoreText(line.score(board.drawn)))
                << board.name << " " << line.table(board.drawn);
    }
    LineBoard line(2, 3);
    EXPECT_EQ(computed(line.table(0), table), scoreText(line.score(0)));
    EXPECT_EQ(BaseRegistry::instance().baseSize(ScoreNode::scoreWBase), 1) << "the root's bounds alone";
    EXPECT_GT(BaseRegistry::instance().baseSize(ScoreNode::scoreBase), 0);
    for (const int contract : {line.score(0), line.score(0) + 1}) {
        purgeAllBases();
        const Settings settings = {{"isAmerican", "false"},
                                   {"GivenPosition", line.table(0)},
                                   {"startContractPart", std::to_string(contract)},
                                   {"scoreTableMB", "1"}};
        EXPECT_EQ(compute("Dots and Boxes", "Score", "Alpha-beta", settings).result,
                  contract <= line.score(0) ? "outcome=Win" : "outcome=Loss");
    }
}

// A score search may test its first contract anywhere: from below, at, above the score or
// beyond the board it steps to the same score, and a guess at the score is cheaper than
// raising the contract from nothing.
TEST(DotsScore, EveryGuessStepsToTheScore)
{
    for (const auto& [rows, columns, played] : {std::tuple{2, 2, 2}, std::tuple{2, 3, 3}}) {
        LineBoard line(rows, columns);
        for (const Board& board : boards(line, played)) {
            const std::string position = line.table(board.drawn);
            const int score = line.score(board.drawn);
            const int open = line.openBoxes(board.drawn);
            for (const int guess : {-1, 0, 1, score - 1, score, score + 1, open, open + 5})
                EXPECT_EQ(computed(position, {{"scoreGuess", std::to_string(guess)}}), scoreText(score))
                    << board.name << " " << position << " guess " << guess;
        }
    }
    LineBoard line(3, 3);
    const std::string position = line.table(0);
    const int score = line.score(0);
    purgeAllBases();
    const ComputationResult fromNothing = compute("Dots and Boxes", "Score", "Alpha-beta",
                                                  given(position, {{"scoreGuess", "0"}}));
    purgeAllBases();
    const ComputationResult atTheScore = compute("Dots and Boxes", "Score", "Alpha-beta",
                                                 given(position, {{"scoreGuess", std::to_string(score)}}));
    EXPECT_EQ(fromNothing.result, scoreText(score));
    EXPECT_EQ(atTheScore.result, scoreText(score));
    EXPECT_LT(atTheScore.iterations, fromNothing.iterations);
}

// Offers of coins dropped beside siblings that hand them over outright leave every score
// as the plain rules give it, and they are met on these boards.
TEST(DotsScore, DroppedOffersKeepTheScore)
{
    std::uint64_t dropped = 0;
    for (const auto& [rows, columns, played] : {std::tuple{2, 3, 4}, std::tuple{3, 3, 0}}) {
        LineBoard line(rows, columns);
        for (const Board& board : boards(line, played)) {
            EXPECT_EQ(computed(line.table(board.drawn)), scoreText(line.score(board.drawn)))
                << board.name << " " << line.table(board.drawn);
            dropped += ScoreNode::droppedOffers;
        }
    }
    EXPECT_GT(dropped, 0u);
}

// With the loss bounds in the table too, the databases keep the root's bounds alone, and
// every score and contract is still the plain rules' one.
TEST(DotsScore, AgreesWithTheLineSearchWithTheLossesInTheTable)
{
    const Settings table = {{"scoreTableMB", "1"}, {"scoreTableLosses", "true"}};
    BaseRegistry& registry = BaseRegistry::instance();
    const auto rootBoundsAlone = [&registry] {
        return registry.baseSize(ScoreNode::scoreBase) <= 1 && registry.baseSize(ScoreNode::scoreWBase) <= 1;
    };
    for (const auto& [rows, columns, played] : {std::tuple{2, 2, 3}, std::tuple{2, 3, 6}}) {
        LineBoard line(rows, columns);
        for (const Board& board : boards(line, played)) {
            const std::string position = line.table(board.drawn);
            const int score = line.score(board.drawn);
            EXPECT_EQ(computed(position, table), scoreText(score)) << board.name << " " << position;
            EXPECT_TRUE(rootBoundsAlone()) << position;
            for (int contract = 1; contract <= line.openBoxes(board.drawn); ++contract) {
                purgeAllBases();
                Settings settings = table;
                settings.insert(settings.end(), {{"isAmerican", "false"},
                                                 {"GivenPosition", position},
                                                 {"startContractPart", std::to_string(contract)}});
                EXPECT_EQ(compute("Dots and Boxes", "Score", "Alpha-beta", settings).result,
                          contract <= score ? "outcome=Win" : "outcome=Loss")
                    << position << " contract " << contract;
                EXPECT_TRUE(rootBoundsAlone()) << position << " contract " << contract;
            }
        }
    }
    LineBoard line(2, 3);
    EXPECT_EQ(computed(line.table(0), table), scoreText(line.score(0)));
    EXPECT_GT(ScoreNode::table().figures().stores, 0u);
    EXPECT_EQ(registry.baseSize(ScoreNode::scoreBase), 1) << "the score's loss bound";
}
