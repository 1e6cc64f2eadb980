/*
 * Checks the proof table from its sizing up to saving and loading it as a text file. Tests that
 * store entries first reset their table with a byte budget; a budget of zero gives the smallest
 * table, a single bucket. Entries are stored under a text and looked up again through a helper
 * that compares both numbers. File tests work in a temporary folder that goes away with the test.
 */
#include "bases/base_file.h"
#include "engine/proof_table.h"
#include "engine/proof_table_file.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <string>

namespace {

// A missing entry and an entry with other numbers both give false, so a false answer does not tell
// which of the two was met.
bool holds(const ProofTable& table, const std::string& text, std::uint32_t pn, std::uint32_t dn)
{
    const ProofTable::Entry* entry = table.find(text);
    return entry && entry->pn == pn && entry->dn == dn;
}

// Opening for writing truncates, so each call replaces the text of the one before. The bytes go
// out unchanged, line ends included, and the file is closed on return, before the caller loads it.
void writeText(const QString& fileName, const std::string& text)
{
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.data(), static_cast<qint64>(text.size()));
}

}

TEST(ProofTable, SizeFollowsTheBytesInWholeBucketsOfAPowerOfTwo)
{
    // Zero bytes still give one bucket rather than none.
    EXPECT_EQ(ProofTable::entriesFor(0), ProofTable::bucketEntries);
    // 1 MB holds 10922 buckets of four 24-byte entries: the power of two below is 8192.
    EXPECT_EQ(sizeof(ProofTable::Entry), 24u);
    EXPECT_EQ(ProofTable::entriesFor(std::size_t{1} << 20), 8192u * ProofTable::bucketEntries);
    ProofTable table;
    table.reset(std::size_t{1} << 20);
    // 8192 buckets of 4 entries make 32768 entries, which at 24 bytes each take 786432 bytes.
    EXPECT_EQ(table.capacity(), 32768u);
    EXPECT_LE(table.bytes(), std::size_t{1} << 20);
}

TEST(ProofTable, StoresOverwritesAndClears)
{
    ProofTable table;
    table.reset(std::size_t{1} << 16);
    EXPECT_FALSE(holds(table, "0*5  0 ", 1, 1));
    table.store("0*5  0 ", 3, 7, 10, 0);
    table.store("0*5  1 ", 2, 9, 10, 0);
    EXPECT_TRUE(holds(table, "0*5  0 ", 3, 7));
    EXPECT_TRUE(holds(table, "0*5  1 ", 2, 9));
    // This store brings less work than the first, 5 against 10, yet its numbers replace the old
    // ones and the count stays at two.
    table.store("0*5  0 ", 4, 8, 5, 0);
    EXPECT_TRUE(holds(table, "0*5  0 ", 4, 8));
    EXPECT_EQ(table.size(), 2u);
    table.clear();
    EXPECT_EQ(table.size(), 0u);
    EXPECT_FALSE(holds(table, "0*5  1 ", 2, 9));
}

TEST(ProofTable, AFullBucketGivesUpTheEntryOfLeastWork)
{
    ProofTable table;
    // With a single bucket of four places, all texts compete with each other whatever their keys.
    table.reset(0);
    table.store("a", 1, 1, 5, 0);
    table.store("b", 1, 1, 1, 0);
    table.store("c", 1, 1, 7, 0);
    table.store("d", 1, 1, 3, 0);
    // Another visit of a adds its work: a is no longer the cheapest after b.
    table.store("a", 2, 2, 1, 0);
    // The bucket now holds a with 5 + 1 = 6, b with 1, c with 7 and d with 3. The newcomer e needs
    // a place, so b goes.
    table.store("e", 1, 1, 2, 0);
    EXPECT_EQ(table.size(), 4u);
    EXPECT_FALSE(holds(table, "b", 1, 1));
    EXPECT_TRUE(holds(table, "a", 2, 2));
    EXPECT_TRUE(holds(table, "c", 1, 1));
    EXPECT_TRUE(holds(table, "d", 1, 1));
    EXPECT_TRUE(holds(table, "e", 1, 1));
}

TEST(ProofTable, AFileGivesTheEntriesBack)
{
    QTemporaryDir folder;
    const QString fileName = folder.filePath("table.spr");
    ProofTable table;
    table.reset(std::size_t{1} << 16);
    table.store("0*6  0 ", 12, 40, 100, 0);
    // A finished position, with zero on one side and infinity on the other, must survive the trip
    // through text as well.
    table.store("0*6  2 ", 0, ProofTable::infinity, 3, 0);
    ASSERT_EQ(writeProofTableFile(fileName, table), "");

    ProofTable loaded;
    loaded.reset(std::size_t{1} << 16);
    std::string notice;
    EXPECT_EQ(loadProofTableFile(fileName, loaded, notice), "");
    EXPECT_EQ(loaded.size(), 2u);
    EXPECT_TRUE(holds(loaded, "0*6  0 ", 12, 40));
    EXPECT_TRUE(holds(loaded, "0*6  2 ", 0, ProofTable::infinity));

    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // readLine keeps the line end, hence the newline added to the header.
    EXPECT_EQ(file.readLine().toStdString(), std::string(proofTableHeader) + "\n");
}

TEST(ProofTable, RefusesAnotherFileAndStopsAtABadLine)
{
    QTemporaryDir folder;
    const QString fileName = folder.filePath("table.spr");
    // entriesKept counts the good lines before the bad one: they stay in the table although
    // loading fails.
    struct Case {
        std::string text;
        std::string error;
        std::size_t entriesKept;
    };
    const Case cases[] = {
        {"[Positions+Nimber]\n0*5 0\n", "This file is for a different database.", 0},
        {"", "This file is for a different database.", 0},
        {std::string(proofTableHeader) + "\n00000000000000ab 1 2 3\nab 1 2\n", "line 3 is not an entry of a proof table", 1},
        {std::string(proofTableHeader) + "\n0000000000000000 1 2 3\n", "line 2 is not an entry of a proof table", 0},
        {std::string(proofTableHeader) + "\n00000000000000ab 1 2 3 \n", "line 2 is not an entry of a proof table", 0},
        {std::string(proofTableHeader) + "\r\n00000000000000ab 1 2 3\r\n", "", 1},
        // Cut in the middle of its last number.
        {std::string(proofTableHeader) + "\n00000000000000ab 1 2 3\n00000000000000ac 1 2 34", "", 1},
    };
    for (const Case& test : cases) {
        writeText(fileName, test.text);
        ProofTable table;
        table.reset(std::size_t{1} << 16);
        std::string notice;
        EXPECT_EQ(loadProofTableFile(fileName, table, notice), test.error) << test.text;
        EXPECT_EQ(table.size(), test.entriesKept) << test.text;
        // A text without a final newline counts as cut: its last entry is dropped, and a notice
        // takes the place of an error. The empty text is excluded because it already fails on the
        // header.
        const bool cut = !test.text.empty() && test.text.back() != '\n';
        EXPECT_EQ(notice, cut ? incompleteLastLineMessage : "") << test.text;
    }
    ProofTable table;
    std::string notice;
    EXPECT_EQ(loadProofTableFile(folder.filePath("missing.spr"), table, notice), "cannot open the file");
}
