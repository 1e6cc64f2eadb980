/*
 * Checks a two-place-per-bucket table of score bounds, first in memory and then through its text
 * file. The in-memory tests raise minima under text keys and read the ranges back, using the
 * smallest table to force evictions. The file tests write a table and load it into tables of other
 * sizes, then feed hand-written files to the loader. Each test builds its own table and sizes it
 * before use, and the file tests work in a temporary folder.
 */
#include "bases/base_file.h"
#include "kinds/score_table.h"
#include "kinds/score_table_file.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <string>

namespace {

// Counts by visiting the stored entries, so the result does not rest on the table's own figures.
std::size_t entryCount(const ScoreTable& table)
{
    std::size_t count = 0;
    table.forEachEntry([&count](const ScoreTable::Entry&) { ++count; });
    return count;
}

// Must return void because ASSERT_TRUE returns from the function it stands in; a failed open
// therefore ends this helper, not the calling test. The file is closed when the QFile goes out of
// scope, so the text is on disk before the loader opens it. Without the Text flag, "\r\n" is
// written as given.
void writeText(const QString& fileName, const std::string& text)
{
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.data(), static_cast<qint64>(text.size()));
}

}

TEST(ScoreTable, AnOffTableHoldsNothing)
{
    ScoreTable table;
    table.resize(0);
    EXPECT_FALSE(table.isOn());
    // One byte is rounded up to a whole bucket, hence the capacity of 2.
    table.resizeBytes(1);
    ASSERT_TRUE(table.isOn());
    EXPECT_EQ(table.figures().capacity, 2u);
}

TEST(ScoreTable, RaisedMinimaAreFoundUnderTheirKeyOnly)
{
    ScoreTable table;
    table.resize(1);
    table.raiseMinimum("BLCLB*F", 2, 3);
    table.raiseMinimum("BLCLB*F", 1, 3);
    ScoreRange range;
    ASSERT_TRUE(table.find("BLCLB*F", range));
    EXPECT_EQ(range.minimum, 2) << "a smaller minimum leaves the bound";
    EXPECT_EQ(range.maximum, 3) << "a new entry is bounded by the coins";
    EXPECT_FALSE(table.find("BLCLCLB*F", range));
    // A failed find still counts as a lookup: two calls, one hit.
    EXPECT_EQ(table.figures().lookups, 2u);
    EXPECT_EQ(table.figures().hits, 1u);
}

// One bucket: the first entry keeps the position of most coins, the second takes the
// newest of the others, and what falls out is only missing, never mistaken.
TEST(ScoreTable, AFullBucketKeepsTheLargestPositionAndTheNewest)
{
    ScoreTable table;
    // With a single bucket all keys compete for the same two places, whatever their checks are.
    table.resizeBytes(1);
    table.raiseMinimum("large", 5, 12);
    table.raiseMinimum("small", 1, 3);
    // With 2 coins against 3 this position is smaller than "small", yet it replaces it: the second
    // place goes by age, not by size.
    table.raiseMinimum("smaller", 1, 2);
    ScoreRange range;
    ASSERT_TRUE(table.find("large", range));
    EXPECT_EQ(range.minimum, 5);
    EXPECT_EQ(range.maximum, 12);
    EXPECT_FALSE(table.find("small", range));
    ASSERT_TRUE(table.find("smaller", range));
    EXPECT_EQ(range.minimum, 1);
    // 14 coins beat the 12 of "large", so the new entry takes the first place and "large" pushes
    // "smaller" out of the second.
    table.raiseMinimum("larger", 6, 14);
    ASSERT_TRUE(table.find("larger", range));
    EXPECT_EQ(range.minimum, 6);
    EXPECT_TRUE(table.find("large", range)) << "the former first entry moves to the second place";
    EXPECT_FALSE(table.find("smaller", range));
}

// An entry is placed by its check alone, so a saved table loads into a table of any size.
TEST(ScoreTable, AFileGivesTheEntriesBackInATableOfAnySize)
{
    QTemporaryDir folder;
    const QString fileName = folder.filePath("table.tab");
    ScoreTable table;
    table.resize(1);
    table.raiseMinimum("BLCLB*F", 2, 3);
    table.raiseMinimum("ALBLCLB*F", 1, 4);
    table.raiseMinimum("ALA*LGLALAF", 3, 4);
    ASSERT_EQ(writeScoreTableFile(fileName, table), "");
    for (const std::size_t bytes : {std::size_t{1} << 12, std::size_t{1} << 20, std::size_t{1} << 23}) {
        ScoreTable loaded;
        loaded.resizeBytes(bytes);
        std::string notice;
        ASSERT_EQ(loadScoreTableFile(fileName, loaded, notice), "");
        EXPECT_EQ(entryCount(loaded), 3u) << bytes;
        for (const auto& [key, minimum, maximum] :
             {std::tuple{"BLCLB*F", 2, 3}, std::tuple{"ALBLCLB*F", 1, 4}, std::tuple{"ALA*LGLALAF", 3, 4}}) {
            ScoreRange range;
            ASSERT_TRUE(loaded.find(key, range)) << key << " in " << bytes;
            EXPECT_EQ(range.minimum, minimum) << key;
            EXPECT_EQ(range.maximum, maximum) << key;
        }
    }
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // readLine keeps the line end, so the newline is part of the comparison.
    EXPECT_EQ(file.readLine().toStdString(), std::string(scoreTableHeader) + "\n");
}

TEST(ScoreTable, RefusesAnotherFileAndStopsAtABadLine)
{
    QTemporaryDir folder;
    const QString fileName = folder.filePath("table.tab");
    const std::string header = std::string(scoreTableHeader) + "\n";
    struct Case {
        std::string text;
        std::string error;
        std::size_t entriesKept;
    };
    const Case cases[] = {
        {"[Positions+ScoreW]\napjgg 2;3\n", "This file is for a different database.", 0},
        {"", "This file is for a different database.", 0},
        {header + "00000000000000ab 1 2 3\nab 1 2\n", "line 3 is not an entry of a win table", 1},
        {header + "0000000000000000 1 2 3\n", "line 2 is not an entry of a win table", 0},
        {header + "00000000000000ab 1 2 3 \n", "line 2 is not an entry of a win table", 0},
        {header + "00000000000000ab 3 2 3\n", "line 2 is not an entry of a win table", 0},
        {header + "00000000000000ab 1 4 3\n", "line 2 is not an entry of a win table", 0},
        {header + "00000000000000ab 1 2 251\n", "line 2 is not an entry of a win table", 0},
        {header + "00000000000000ab 1 2 3\r\n", "", 1},
        // Cut in the middle of its last number.
        {header + "00000000000000ab 1 2 3\n00000000000000ac 1 2 34", "", 1},
    };
    for (const Case& test : cases) {
        writeText(fileName, test.text);
        // A fresh table for each case keeps entries of the previous one out of the count.
        ScoreTable table;
        table.resize(1);
        std::string notice;
        EXPECT_EQ(loadScoreTableFile(fileName, table, notice), test.error) << test.text;
        EXPECT_EQ(entryCount(table), test.entriesKept) << test.text;
        // The emptiness test must come first, as back() is undefined on an empty string. A last
        // line without its newline is dropped with a notice rather than an error, even when it
        // reads as a valid entry: "1 2 34" may have lost digits.
        const bool cut = !test.text.empty() && test.text.back() != '\n';
        EXPECT_EQ(notice, cut ? incompleteLastLineMessage : "") << test.text;
    }
    ScoreTable table;
    table.resize(1);
    std::string notice;
    EXPECT_EQ(loadScoreTableFile(folder.filePath("missing.tab"), table, notice), "cannot open the file");
}
