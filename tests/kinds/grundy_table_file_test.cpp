#include "kinds/grundy_table_file.h"

#include "bases/base_file.h"
#include "kinds/grundy_table.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <map>
#include <random>
#include <tuple>

namespace {

// Odd keys stand for the pieces of this test's frames.
bool holdsOddKey(std::uint64_t key) { return key % 2 == 1; }
bool holdsOddWideKey(WideWord key) { return key % 2 == 1; }

// By frame and key, the key's two words apart.
using Entries = std::map<std::tuple<int, std::uint64_t, std::uint64_t>, std::pair<int, unsigned>>;

template <typename Word>
void addEntries(const std::vector<GrundyTableSectionOf<Word>>& sections, Entries& entries)
{
    for (const GrundyTableSectionOf<Word>& section : sections)
        section.table->forEachEntry([&](Word key, int state, unsigned workClass) {
            entries[{section.frame, BitWord<Word>::high(key), BitWord<Word>::low(key)}] = {state, workClass};
        });
}

Entries entriesOf(const GrundyTableSections& sections)
{
    Entries entries;
    addEntries(sections.narrow, entries);
    addEntries(sections.wide, entries);
    return entries;
}

void writeText(const QString& fileName, const std::string& text)
{
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.data(), static_cast<qint64>(text.size()));
}

}

// Every state (the nimbers from 31 up included) and every work class come back in the
// table of their own frame, though the frames share keys, and keys of two words keep both.
// Enough entries that a load into a table growing from its small start, in the file's order
// of slots, would take seconds.
TEST(GrundyTableFile, KeepsEveryEntryInItsFrame)
{
    GrundyTable narrow;
    GrundyTable wide;
    WideGrundyTable twoWords;
    narrow.clear(std::size_t {1} << 24);
    wide.clear(std::size_t {1} << 24);
    twoWords.clear(std::size_t {1} << 24);
    std::mt19937_64 random(5);
    for (int i = 0; i < 300000; ++i) {
        const std::uint64_t key = (random() & GrundyTable::keyMask) | 1;
        const int state = i % 2 ? static_cast<int>(GrundyTable::exactFlag | (i % 100)) : 1 + i % 31;
        narrow.restore(key, state, static_cast<unsigned>(i) % GrundyTable::workClasses);
        if (i % 3 == 0)
            wide.restore(key, static_cast<int>(GrundyTable::exactFlag | (i % 7)), static_cast<unsigned>(i + 1) % GrundyTable::workClasses);
        // Keys of two words, some with an empty high word, some reaching the top bit of a key.
        const std::uint64_t high = i % 4 == 0 ? 0 : random() >> (i % 4 == 1 ? 8 : 30);
        twoWords.restore(BitWord<WideWord>::of(high, key), state, static_cast<unsigned>(i + 2) % GrundyTable::workClasses);
    }
    const GrundyTableSections sections = {{{8, &narrow, &holdsOddKey}, {14, &wide, &holdsOddKey}},
                                          {{16, &twoWords, &holdsOddWideKey}}};
    const Entries written = entriesOf(sections);
    QTemporaryDir folder;
    const QString fileName = folder.filePath("table.spr");
    ASSERT_EQ(writeGrundyTableFile(fileName, sections), "");

    GrundyTable narrowRead;
    GrundyTable wideRead;
    WideGrundyTable twoWordsRead;
    narrowRead.clear(std::size_t {1} << 24);
    wideRead.clear(std::size_t {1} << 24);
    twoWordsRead.clear(std::size_t {1} << 24);
    const GrundyTableSections read = {{{8, &narrowRead, &holdsOddKey}, {14, &wideRead, &holdsOddKey}},
                                      {{16, &twoWordsRead, &holdsOddWideKey}}};
    std::string notice;
    ASSERT_EQ(loadGrundyTableFile(fileName, read, notice), "");
    EXPECT_EQ(notice, "");
    EXPECT_EQ(entriesOf(read), written);
    EXPECT_EQ(narrowRead.size(), narrow.size());
    EXPECT_EQ(twoWordsRead.size(), twoWords.size());
}

// A line that is not an entry of a frame read stops the load, naming the line; so does
// another file's header. A last line cut short is dropped and said.
TEST(GrundyTableFile, RefusesWhatIsNotAnEntry)
{
    struct Case {
        std::string text;
        std::string error;
        std::size_t kept;
    };
    const std::string header = std::string(grundyTableHeader) + "\n";
    const Case cases[] = {
        {header + "8 5 83 2\n14 7 3 0\n", "", 2},
        {"[DF-PN:Proof_Table]\n8 5 83 2\n", "This file is for a different database.", 0},
        {"", "This file is for a different database.", 0},
        {header + "8 5 83 2\n9 5 83 2\n", "line 3 is not an entry of a Grundy table", 1},
        {header + "8 4 83 2\n", "line 2 is not an entry of a Grundy table", 0},
        {header + "8 0 83 2\n", "line 2 is not an entry of a Grundy table", 0},
        {header + "8 5 0 2\n", "line 2 is not an entry of a Grundy table", 0},
        {header + "8 5 20 2\n", "line 2 is not an entry of a Grundy table", 0},
        {header + "8 5 100 2\n", "line 2 is not an entry of a Grundy table", 0},
        {header + "8 5 83 4\n", "line 2 is not an entry of a Grundy table", 0},
        {header + "8 5 83\n", "line 2 is not an entry of a Grundy table", 0},
        {header + "8 5 83 2 1\n", "line 2 is not an entry of a Grundy table", 0},
        {header + "8 1ffffffffffffff 83 2\n", "line 2 is not an entry of a Grundy table", 0},
        {header + "8 5 83 2\n8 7 8", "", 1},
        {header + "16 5 83 2\n16 ffffffffffffffffffffffffffffff 2 1\n16 10000000000000001 83 0\n", "", 3},
        {header + "16 1000000000000000000000000000001 83 2\n", "line 2 is not an entry of a Grundy table", 0},
        {header + "16 ffffffffffffffffffffffffffffffff1 83 2\n", "line 2 is not an entry of a Grundy table", 0},
        {header + "16 10000000000000000 83 2\n", "line 2 is not an entry of a Grundy table", 0},
        {header + "16 5g 83 2\n", "line 2 is not an entry of a Grundy table", 0},
    };
    QTemporaryDir folder;
    const QString fileName = folder.filePath("table.spr");
    for (const Case& test : cases) {
        writeText(fileName, test.text);
        GrundyTable narrow;
        GrundyTable wide;
        WideGrundyTable twoWords;
        std::string notice;
        EXPECT_EQ(loadGrundyTableFile(fileName,
                                      {{{8, &narrow, &holdsOddKey}, {14, &wide, &holdsOddKey}}, {{16, &twoWords, &holdsOddWideKey}}},
                                      notice),
                  test.error)
            << test.text;
        EXPECT_EQ(narrow.size() + wide.size() + twoWords.size(), test.kept) << test.text;
        const bool cut = !test.text.empty() && test.text.back() != '\n';
        EXPECT_EQ(notice, cut ? incompleteLastLineMessage : "") << test.text;
    }
    GrundyTable table;
    std::string notice;
    EXPECT_EQ(loadGrundyTableFile(folder.filePath("missing.spr"), {{{8, &table, &holdsOddKey}}, {}}, notice),
              "cannot open the file");
}
