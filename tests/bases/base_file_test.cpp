/*
 * Saves and loads databases held in the one shared BaseRegistry and checks the file's text, the
 * outcome of the load, the entries kept and the "saved" mark. The tests create bases with
 * createBasePair and address them by the index it returns, the check half of a pair being at that
 * index plus one. loadText turns a text into a file and loads it, and contents gives a base back
 * as text for comparison. RecordingMerger supplies a merge rule and logs when it is asked. The
 * last tests make saves fail or aim them at unusual targets and look at what is left on disk.
 */
#include "bases/base_file.h"
#include "bases/base_merger.h"
#include "bases/base_registry.h"
#include "bases/file_replacement.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

#include <string>
#include <vector>

namespace {

// The registry is shared by the tests of the process and nothing here empties it between them.
// Several tests use the same base names, so a base is told apart by its index.
BaseRegistry& registry()
{
    return BaseRegistry::instance();
}

// gtest builds a new fixture for each test, so each has a folder of its own, which QTemporaryDir
// removes at the end.
class BaseFileTest : public testing::Test {
protected:
    QTemporaryDir folder;

    QString path(const char* name) const { return folder.filePath(name); }

    // Opened without QIODevice::Text, so that "\r\n" and a missing last line end reach the file
    // just as the test gives them.
    void writeText(const QString& fileName, const std::string& text) const
    {
        QFile file(fileName);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(text.data(), static_cast<qint64>(text.size())), static_cast<qint64>(text.size()));
    }

    // A missing file gives a text that no test expects as file contents, so it cannot pass for an
    // empty file.
    std::string readText(const QString& fileName) const
    {
        QFile file(fileName);
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : "(no file)";
    }

    // Loads a file given by its text into a base.
    LoadOutcome loadText(int index, const std::string& text, BaseMerger* merger = nullptr) const
    {
        // The same file is overwritten at each call, so a test may load several texts one after
        // another into the same base.
        const QString fileName = path("input.spr");
        writeText(fileName, text);
        return loadBaseFile(fileName, index, merger);
    }
};

// Every entry of a base as "key=value" lines, in key order.
std::string contents(int index)
{
    // Walks with the registry's current entry, so a call moves it; look up an entry again before
    // reading its value afterwards. An entry of a position set has no value and shows as "A=".
    std::string text;
    for (std::int64_t i = 0; registry().gotoEntry(i, index); ++i)
        text += registry().currentEntryKey() + "=" + registry().currentEntryValueText() + "\n";
    return text;
}

// A merge rule that keeps the smaller byte by storing it, and refuses different texts.
class RecordingMerger : public BaseMerger {
public:
    // One line for each call of a merge rule, in order. An empty list shows that the load settled
    // its entries without asking.
    std::vector<std::string> calls;

    // Logs "kind position stored fromFile index C-or-N", for instance "2 P 9 5" followed by the
    // index and "C" for the check half. The index is that of the normal base even when the check
    // base is loaded. The answer true lets the load go on.
    bool mergeByteValue(int nodeKind, const std::string& position, unsigned char stored, unsigned char fromFile,
                        int normalIndex, bool isCheck) override
    {
        calls.push_back(std::to_string(nodeKind) + " " + position + " " + std::to_string(stored) + " "
                        + std::to_string(fromFile) + " " + std::to_string(normalIndex) + " " + (isCheck ? "C" : "N"));
        // With 9 stored and 5 in the file, 5 is stored; with 1 stored and 7 in the file, the base
        // is left alone.
        if (fromFile < stored)
            BaseRegistry::instance().storeByteValue(position, fromFile, normalIndex, isCheck, false);
        return true;
    }

    // The answer false is what makes the load stop with MergeRefused.
    bool mergeStringValue(int, const std::string& position, const std::string& stored, const std::string& fromFile,
                          int, bool) override
    {
        calls.push_back(position + " " + stored + " " + fromFile);
        return stored == fromFile;
    }

    // Keys starting with "bad" are refused.
    std::string keyFault(int, std::string_view key) override
    {
        // A key shorter than three letters is compared whole, as substr from 0 cannot go out of
        // range. An empty answer means that the key has no fault.
        return key.substr(0, 3) == "bad" ? "a bad key" : "";
    }
};

// Fills a base of each map kind, writes it, empties it and loads it back, with keys and values at
// the edges of the format: an empty key, the bytes 0 and 255, an empty text and texts with blanks
// of their own.
TEST_F(BaseFileTest, EveryKindSurvivesASaveAndALoad)
{
    const int bytes = registry().createBasePair(PositionMap::ByteMap, "B", "b", "[Positions+Nimber]", 3);
    const int texts = registry().createBasePair(PositionMap::TextMap, "T", "t", "[Rct+Rcts_children]", -1);
    const int set = registry().createBasePair(PositionMap::PositionSet, "S", "s", "[WinLoss:Losing_Position]", 4);
    for (const char* key : {"0*3", "", "1a1a.AB|AB"}) {
        registry().storeByteValue(key, 255, bytes, true, false);
        registry().storePosition(key, set, false, false);
    }
    // Replaces the 255 stored above under the same key, so that both ends of the byte range go
    // through the file.
    registry().storeByteValue("0*3", 0, bytes, true, false);
    registry().storeStringValue("3", "0 1 2", texts, false, false);
    registry().storeStringValue("0", "", texts, false, false);
    // The key ends at the first blank of the line. Further blanks, at the start, inside or at the
    // end, belong to the value and must come back unchanged.
    registry().storeStringValue("4-17-W", "  two  leading blanks and a trailing one ", texts, false, false);

    // The byte values were stored as check values, so they are in the check base at bytes + 1; the
    // other two use the normal base.
    for (const int index : {bytes + 1, texts, set}) {
        const std::string before = contents(index);
        const QString fileName = path("round.spr");
        ASSERT_EQ(writeBaseFile(fileName, index), "");
        EXPECT_TRUE(registry().base(index)->saved);
        // Without the purge the entries would still be in memory, and the comparison would prove
        // nothing about the file.
        registry().purgeBase(index);
        const LoadOutcome outcome = loadBaseFile(fileName, index, nullptr);
        EXPECT_EQ(outcome.status, LoadOutcome::Loaded);
        EXPECT_EQ(outcome.message, "");
        EXPECT_EQ(outcome.entriesRead, registry().baseSize(index));
        EXPECT_EQ(contents(index), before) << "base #" << index;
    }
    // The three rounds share one file name, so the file now holds the set, which came last. Its
    // empty key is the blank line after the header, as it sorts first.
    EXPECT_EQ(readText(path("round.spr")), "[WinLoss:Losing_Position]\n\n0*3\n1a1a.AB|AB\n");
    EXPECT_TRUE(registry().checkInvariants());

    // The keys of a set may hold blanks, a trailing one included.
    const int complexes = registry().createBasePair(PositionMap::PositionSet, "C", "c", "[Complexes]", -1);
    // A line of a set is a key as a whole, so blanks do not split it and the last one must not be
    // trimmed.
    for (const char* key : {"00*F 0 ", "0*2+12 0 3 "})
        registry().storePosition(key, complexes, false, false);
    const std::string before = contents(complexes);
    ASSERT_EQ(writeBaseFile(path("complexes.spr"), complexes), "");
    registry().purgeBase(complexes);
    EXPECT_EQ(loadBaseFile(path("complexes.spr"), complexes, nullptr).status, LoadOutcome::Loaded);
    EXPECT_EQ(contents(complexes), before);
}

// The entries are stored out of order on purpose: B, A, AB must be written as A, AB, B. A base
// without entries still gets its header line, which lets its file be loaded again.
TEST_F(BaseFileTest, EntriesAreWrittenInByteOrderAfterTheHeader)
{
    const int set = registry().createBasePair(PositionMap::PositionSet, "S", "s", "[Set]", -1);
    for (const char* key : {"B", "A", "AB"})
        registry().storePosition(key, set, false, false);
    const int bytes = registry().createBasePair(PositionMap::ByteMap, "B", "b", "[Bytes]", -1);
    registry().storeByteValue("b", 3, bytes, false, false);
    registry().storeByteValue("a", 17, bytes, false, false);
    const int empty = registry().createBasePair(PositionMap::TextMap, "E", "e", "[Empty]", -1);

    ASSERT_EQ(writeBaseFile(path("set.spr"), set), "");
    ASSERT_EQ(writeBaseFile(path("bytes.spr"), bytes), "");
    ASSERT_EQ(writeBaseFile(path("empty.spr"), empty), "");
    EXPECT_EQ(readText(path("set.spr")), "[Set]\nA\nAB\nB\n");
    EXPECT_EQ(readText(path("bytes.spr")), "[Bytes]\na 17\nb 3\n");
    EXPECT_EQ(readText(path("empty.spr")), "[Empty]\n");
}

// The header must match exactly: a change of case, a longer name or a leading blank is enough to
// refuse the file before any entry is read.
TEST_F(BaseFileTest, AFileOfAnotherDatabaseLoadsNothing)
{
    const int set = registry().createBasePair(PositionMap::PositionSet, "W", "w", "[WinLoss:Losing_Position]", 4);
    for (const char* header : {"[winloss:losing_position]", "[WinLoss_Misere:Losing_Position]", " [WinLoss:Losing_Position]"}) {
        const LoadOutcome outcome = loadText(set, std::string(header) + "\nA\n");
        EXPECT_EQ(outcome.status, LoadOutcome::DifferentDatabase) << header;
        EXPECT_EQ(outcome.message, "This file is for a different database.");
    }
    EXPECT_TRUE(registry().baseIsEmpty(set));
}

// Entries already known with the same value are accepted, so a load can be repeated. entriesRead
// counts the lines read, not the entries added: it is 2 again the second time.
TEST_F(BaseFileTest, LoadingTheSameFileTwiceChangesNothing)
{
    const int bytes = registry().createBasePair(PositionMap::ByteMap, "B", "b", "[Bytes]", -1);
    EXPECT_EQ(loadText(bytes, "[Bytes]\nP 3\nQ 4\n").status, LoadOutcome::Loaded);
    // findPosition makes the entry the current one, which currentByteValue then reads, hence the
    // ASSERT.
    ASSERT_TRUE(registry().findPosition("P", bytes, false));
    EXPECT_EQ(registry().currentByteValue(), 3);
    const LoadOutcome again = loadText(bytes, "[Bytes]\nP 3\nQ 4\n");
    EXPECT_EQ(again.status, LoadOutcome::Loaded);
    EXPECT_EQ(again.entriesRead, 2);
    EXPECT_EQ(contents(bytes), "P=3\nQ=4\n");
    // Loading inserts directly: the marks stay as they were.
    EXPECT_TRUE(registry().base(bytes)->saved);

    const int set = registry().createBasePair(PositionMap::PositionSet, "S", "s", "[Set]", 4);
    RecordingMerger merger;
    // This store clears the "saved" mark, and the load that follows must not set it again: A and B
    // are in the file, but the base had a change of its own before.
    registry().storePosition("A", set, false, false);
    // A is known before the load and also comes twice in the file. A set has no values that could
    // differ, so the merger is not asked.
    EXPECT_EQ(loadText(set, "[Set]\nA\nB\nA\n", &merger).status, LoadOutcome::Loaded);
    EXPECT_EQ(contents(set), "A=\nB=\n");
    EXPECT_TRUE(merger.calls.empty());
    EXPECT_FALSE(registry().base(set)->saved);
}

TEST_F(BaseFileTest, ADifferentValueStopsTheLoadAndKeepsWhatCameBefore)
{
    const int bytes = registry().createBasePair(PositionMap::ByteMap, "B", "b", "[Bytes]", -1);
    registry().storeByteValue("C", 4, bytes, false, false);
    const LoadOutcome outcome = loadText(bytes, "[Bytes]\nB 2\nC 4\nC 5\nD 4\n");
    EXPECT_EQ(outcome.status, LoadOutcome::MergeRefused);
    EXPECT_EQ(outcome.message, "A position is different in the database and in the file.\nLoading interrupted.");
    EXPECT_EQ(outcome.lineNumber, 4);
    EXPECT_EQ(outcome.entriesRead, 2);
    EXPECT_EQ(contents(bytes), "B=2\nC=4\n");

    const int texts = registry().createBasePair(PositionMap::TextMap, "T", "t", "[Texts]", 1);
    registry().storeStringValue("K", "a b", texts, false, false);
    RecordingMerger merger;
    // The merger is asked even for the equal text "a b". The next line has two blanks between its
    // letters, which makes it a different text, so the load stops before L.
    EXPECT_EQ(loadText(texts, "[Texts]\nJ x\nK a b\nK a  b\nL y\n", &merger).status, LoadOutcome::MergeRefused);
    EXPECT_EQ(contents(texts), "J=x\nK=a b\n");
    EXPECT_EQ(merger.calls, (std::vector<std::string>{"K a b a b", "K a b a  b"}));
}

// Known positions go to the merger with both values, and a new one is inserted without a call. The
// file is loaded into the check base, while the merger gets the index of the normal base and the
// flag for the check half.
TEST_F(BaseFileTest, TheMergeRuleOfTheBaseKindSettlesKnownPositions)
{
    const int pair = registry().createBasePair(PositionMap::ByteMap, "Score", "score", "[Positions+Score]", 2);
    registry().storeByteValue("P", 9, pair, true, false);
    registry().storeByteValue("Q", 1, pair, true, false);
    RecordingMerger merger;
    const LoadOutcome outcome = loadText(pair + 1, "[Positions+Score]\nP 5\nQ 7\nR 3\n", &merger);
    EXPECT_EQ(outcome.status, LoadOutcome::Loaded);
    EXPECT_EQ(merger.calls, (std::vector<std::string>{"2 P 9 5 " + std::to_string(pair) + " C",
                                                      "2 Q 1 7 " + std::to_string(pair) + " C"}));
    // P had 9 against 5 and takes the smaller, Q keeps its 1 against 7, and R was unknown and
    // comes straight from the file.
    EXPECT_EQ(contents(pair + 1), "P=5\nQ=1\nR=3\n");
    EXPECT_TRUE(registry().checkInvariants());

    // Without a merge rule the values must be equal, whatever merger is given.
    const int plain = registry().createBasePair(PositionMap::ByteMap, "Plain", "plain", "[Plain]", -1);
    registry().storeByteValue("P", 9, plain, false, false);
    // Empties the log, so that what it holds afterwards can come only from the load below.
    merger.calls.clear();
    EXPECT_EQ(loadText(plain, "[Plain]\nP 5\n", &merger).status, LoadOutcome::MergeRefused);
    EXPECT_TRUE(merger.calls.empty());
}

// A file cut in its last line may end on a shorter valid entry (a key cut to another key, a
// number cut to a smaller one): a last line without its line end is no entry, and the load
// says it dropped it.
TEST_F(BaseFileTest, ALastLineWithoutLineEndIsNotLoadedAndTheLoadSaysSo)
{
    // "kept" is what contents must give after the load: the entries before the cut line.
    struct Case {
        int mapKind;
        const char* text;
        const char* kept;
    };
    // "B 3" could be what is left of "B 37", so it is dropped even though it reads as an entry. A
    // "\r" without "\n" does not end a line either. In the last case the cut key equals one
    // already loaded, and the message must still be given.
    const Case cases[] = {
        {PositionMap::ByteMap, "[M]\nA 1\nB 3", "A=1\n"},
        {PositionMap::ByteMap, "[M]\nA 1\nB 3\r", "A=1\n"},
        {PositionMap::TextMap, "[M]\nA 1 2", ""},
        {PositionMap::PositionSet, "[M]\n0*3\n0*3", "0*3=\n"},
    };
    for (const Case& c : cases) {
        const int pair = registry().createBasePair(c.mapKind, "M", "m", "[M]", -1);
        const LoadOutcome outcome = loadText(pair, c.text);
        // The load counts as done although a line was dropped. A caller learns of the loss from
        // the message, not from the status.
        EXPECT_EQ(outcome.status, LoadOutcome::Loaded) << c.text;
        EXPECT_EQ(outcome.message, incompleteLastLineMessage) << c.text;
        EXPECT_EQ(contents(pair), c.kept) << c.text;
    }
    const int header = registry().createBasePair(PositionMap::ByteMap, "M", "m", "[M]", -1);
    const LoadOutcome alone = loadText(header, "[M]");
    EXPECT_EQ(alone.status, LoadOutcome::Loaded);
    EXPECT_EQ(alone.message, "") << "a header is no entry";
}

TEST_F(BaseFileTest, OneBlankLineMayEndTheFile)
{
    struct Case {
        int mapKind;
        const char* text;
        LoadOutcome::Status status;
        std::int64_t lineNumber;
    };
    const Case cases[] = {
        {PositionMap::ByteMap, "[M]\nA 1\n\n", LoadOutcome::Loaded, 0},
        {PositionMap::TextMap, "[M]\nA 1\n\n", LoadOutcome::Loaded, 0},
        {PositionMap::PositionSet, "[M]\nA\n\n", LoadOutcome::Loaded, 0},
        {PositionMap::ByteMap, "[M]\nA 1\r\n\r\n", LoadOutcome::Loaded, 0},
        {PositionMap::ByteMap, "[M]\n\n", LoadOutcome::Loaded, 0},
        {PositionMap::ByteMap, "[M]\nA 1\n\n\n", LoadOutcome::MalformedLine, 3},
        {PositionMap::ByteMap, "[M]\nA 1\n\nB 2\n", LoadOutcome::MalformedLine, 3},
    };
    for (const Case& c : cases) {
        const int pair = registry().createBasePair(c.mapKind, "M", "m", "[M]", -1);
        const LoadOutcome outcome = loadText(pair, c.text);
        EXPECT_EQ(outcome.status, c.status) << c.text;
        EXPECT_EQ(outcome.lineNumber, c.lineNumber) << c.text;
        // In a set a blank line could be read as the empty key; at the end of the file it must not
        // become one.
        EXPECT_FALSE(registry().findPosition("", pair, false)) << c.text;
    }
}

TEST_F(BaseFileTest, KeysAreCheckedByTheMergerAndOverlongLinesRefused)
{
    const int bytes = registry().createBasePair(PositionMap::ByteMap, "B", "b", "[Bytes]", 3);
    RecordingMerger merger;
    const LoadOutcome refused = loadText(bytes, "[Bytes]\nA 1\nbadkey 2\nC 3\n", &merger);
    EXPECT_EQ(refused.status, LoadOutcome::MalformedLine);
    EXPECT_EQ(refused.message, "Line 3 of the file is not a valid entry: a bad key.\nLoading interrupted.");
    EXPECT_EQ(contents(bytes), "A=1\n");
    // Without a merger nothing knows the keys.
    EXPECT_EQ(loadText(bytes, "[Bytes]\nbadkey 2\n").status, LoadOutcome::Loaded);

    const int set = registry().createBasePair(PositionMap::PositionSet, "S", "s", "[Set]", -1);
    // 2^21 = 2097152 bytes, twice the bound of 1048576 that the message names.
    const std::string longLine(std::size_t{1} << 21, 'x');
    const LoadOutcome overlong = loadText(set, "[Set]\nA\n" + longLine + "\nB\n");
    EXPECT_EQ(overlong.status, LoadOutcome::MalformedLine);
    EXPECT_EQ(overlong.message,
              "Line 3 of the file is not a valid entry: the line is longer than 1048576 bytes.\nLoading interrupted.");
    EXPECT_EQ(contents(set), "A=\n");
    // A line of the bound itself is still read; without its line end, it is dropped.
    const std::string longest((std::size_t{1} << 20) - 2, 'y');
    // 2^20 - 2 letters and two more make 1048576 bytes, the bound itself without the line end. The
    // different endings make two keys, so that with A the set holds three.
    EXPECT_EQ(loadText(set, "[Set]\n" + longest + "zz\n" + longest + "qq\n").status, LoadOutcome::Loaded);
    EXPECT_EQ(registry().baseSize(set), 3);
    EXPECT_EQ(loadText(set, "[Set]\n" + longest + "ww").message, incompleteLastLineMessage);
    EXPECT_EQ(registry().baseSize(set), 3);
    // Three letters more make 1048577 bytes, one above the bound. The line is then refused as
    // malformed, although it also has no line end and would otherwise just be dropped.
    EXPECT_EQ(loadText(set, "[Set]\n" + longest + "zzz").status, LoadOutcome::MalformedLine);
    // An overlong first line is judged as a header, so it means another database and not a
    // malformed entry.
    EXPECT_EQ(loadText(set, longLine).status, LoadOutcome::DifferentDatabase);
}

TEST_F(BaseFileTest, WindowsLineEndsAndEmptyTextValuesAreRead)
{
    const int texts = registry().createBasePair(PositionMap::TextMap, "T", "t", "[Texts]", -1);
    // The "\r" goes with the line end and does not become part of the value. "B " and "C " have
    // the blank that ends the key, so their value is present but empty, which a text base accepts.
    EXPECT_EQ(loadText(texts, "[Texts]\r\nA 1 2\r\nB \r\nC \n").status, LoadOutcome::Loaded);
    EXPECT_EQ(contents(texts), "A=1 2\nB=\nC=\n");
    const int bytes = registry().createBasePair(PositionMap::ByteMap, "B", "b", "[Bytes]", -1);
    // " B 8" begins with the blank that ends the key, so the key is empty and the value is "B 8",
    // which is no number. The line before it stays loaded.
    EXPECT_EQ(loadText(bytes, "[Bytes]\r\nA 7\r\n B 8\r\n").status, LoadOutcome::MalformedLine);
    EXPECT_EQ(contents(bytes), "A=7\n");
}

TEST_F(BaseFileTest, AMalformedLineStopsTheLoadAndNamesItsLine)
{
    struct Case {
        int mapKind;
        const char* line;
        const char* fault;
    };
    // "C  3" fails because only the first blank separates, which leaves " 3" as the value; signs
    // and trailing blanks are refused as well. "C " is missing its value in a byte base, while a
    // text base takes it as an empty text. An empty line is a fault here because "D 4" still
    // follows it.
    const Case cases[] = {
        {PositionMap::ByteMap, "C x", "the value is not a number from 0 to 255"},
        {PositionMap::ByteMap, "C 256", "the value is not a number from 0 to 255"},
        {PositionMap::ByteMap, "C -1", "the value is not a number from 0 to 255"},
        {PositionMap::ByteMap, "C +1", "the value is not a number from 0 to 255"},
        {PositionMap::ByteMap, "C 3x", "the value is not a number from 0 to 255"},
        {PositionMap::ByteMap, "C 3 4", "the value is not a number from 0 to 255"},
        {PositionMap::ByteMap, "C 3 ", "the value is not a number from 0 to 255"},
        {PositionMap::ByteMap, "C  3", "the value is not a number from 0 to 255"},
        {PositionMap::ByteMap, "C", "the value is missing"},
        {PositionMap::ByteMap, "C ", "the value is missing"},
        {PositionMap::ByteMap, "", "the value is missing"},
        {PositionMap::TextMap, "C", "the value is missing"},
        {PositionMap::TextMap, "", "the value is missing"},
    };
    for (const Case& c : cases) {
        const int pair = registry().createBasePair(c.mapKind, "M", "m", "[M]", -1);
        const std::string good = c.mapKind == PositionMap::PositionSet ? "A\nB\n" : "A 1\nB 2\n";
        const LoadOutcome outcome = loadText(pair, "[M]\n" + good + c.line + "\nD 4\n");
        EXPECT_EQ(outcome.status, LoadOutcome::MalformedLine) << "'" << c.line << "'";
        EXPECT_EQ(outcome.lineNumber, 4);
        EXPECT_EQ(outcome.message,
                  std::string("Line 4 of the file is not a valid entry: ") + c.fault + ".\nLoading interrupted.");
        EXPECT_EQ(registry().baseSize(pair), 2) << "'" << c.line << "'";
        EXPECT_TRUE(registry().findPosition("B", pair, false));
    }
    EXPECT_TRUE(registry().checkInvariants());
}

// A file of no bytes lacks a header and is refused, while a header alone is a valid empty
// database. A file that cannot be opened gives no message, so a caller has to go by the status.
TEST_F(BaseFileTest, EmptyAndMissingFilesLoadNothing)
{
    const int set = registry().createBasePair(PositionMap::PositionSet, "S", "s", "[Set]", -1);
    const LoadOutcome empty = loadText(set, "");
    EXPECT_EQ(empty.status, LoadOutcome::NoHeader);
    EXPECT_EQ(empty.message, "This file is not a database file: it has no header line.");
    EXPECT_EQ(loadText(set, "[Set]\n").status, LoadOutcome::Loaded);
    const LoadOutcome missing = loadBaseFile(path("missing.spr"), set, nullptr);
    EXPECT_EQ(missing.status, LoadOutcome::NotOpened);
    EXPECT_EQ(missing.message, "");
    EXPECT_TRUE(registry().baseIsEmpty(set));
}

// Writes a base with files limited to a few bytes, as on a full disk; the answer is the
// reason the save gives.
std::string writeWithFileSizeLimit(const QString& fileName, int index, rlim_t limit)
{
    rlimit saved;
    EXPECT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default SIGXFSZ ends the process when a write passes the limit. Ignored, it lets the
    // write fail with an error that the save can report.
    const auto formerHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered. The hard limit stays, so that the process may raise the soft
    // one again below.
    small.rlim_cur = limit;
    EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const std::string reason = writeBaseFile(fileName, index);
    // The limit holds for the whole process, so it is lifted before anything else is written. The
    // former handler comes back only after that.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, formerHandler);
    return reason;
}

TEST_F(BaseFileTest, AFailedSaveLeavesTheFormerFileAndTheMark)
{
    // A large base fails in the middle of its writes, a small one only when its last
    // block is flushed: both must keep the former file.
    for (const int positions : {20000, 30}) {
        const int set = registry().createBasePair(PositionMap::PositionSet, "S", "s", "[Set]", -1);
        registry().storePosition("A", set, false, false);
        const QString fileName = path("kept.spr");
        ASSERT_EQ(writeBaseFile(fileName, set), "");
        const std::string former = readText(fileName);
        for (int i = 0; i < positions; ++i)
            registry().storePosition("position" + std::to_string(i), set, false, false);

        // A folder that does not exist is reported as the reason, and the base stays marked as not
        // saved.
        const std::string missingFolder = writeBaseFile(path("no such folder/new.spr"), set);
        EXPECT_NE(missingFolder.find("does not exist"), std::string::npos) << missingFolder;
        EXPECT_FALSE(registry().base(set)->saved);

        // The former file is "[Set]\n" and "A\n", 8 bytes, so the limit is 16 bytes. Both numbers
        // of positions need far more than that.
        const std::string reason = writeWithFileSizeLimit(fileName, set, former.size() + 8);
        EXPECT_NE(reason.find("File too large"), std::string::npos) << positions << ": '" << reason << "'";
        // The former file must come back byte for byte, so the new contents cannot have been
        // written over it in place.
        EXPECT_EQ(readText(fileName), former) << positions;
        EXPECT_FALSE(registry().base(set)->saved);
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"kept.spr"});
    }
}

// The file written beside the target fits the file system's limit on names whatever the
// target's own name, which may take the whole limit.
TEST_F(BaseFileTest, NamesOfTheLongestLengthAreSaved)
{
    const int set = registry().createBasePair(PositionMap::PositionSet, "S", "s", "[Set]", -1);
    registry().storePosition("A", set, false, false);
    // The lengths include the four letters of ".spr". 255 bytes is the usual limit for a name on
    // Linux, so a temporary name made by adding a suffix to the longest target would not fit.
    for (const int length : {250, 255}) {
        const QString fileName = folder.filePath(QString(length - 4, 'n') + ".spr");
        EXPECT_EQ(FileReplacement::targetFault(QFile::encodeName(fileName).toStdString()), "");
        ASSERT_EQ(writeBaseFile(fileName, set), "") << length;
        EXPECT_EQ(readText(fileName), "[Set]\nA\n");
        // QDir::Hidden is needed for names that begin with a dot, which QDir::Files alone does not
        // list.
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 1) << "no temporary file is left";
        // Removed so that the next length again finds a single file in the folder.
        QFile::remove(fileName);
    }
    const std::string tooLong = QFile::encodeName(folder.filePath(QString(256, 'n'))).toStdString();
    EXPECT_NE(FileReplacement::targetFault(tooLong).find("File name too long"), std::string::npos);
}

TEST_F(BaseFileTest, ATargetThatIsNotARegularFileIsLeftAsItWas)
{
    const int set = registry().createBasePair(PositionMap::PositionSet, "S", "s", "[Set]", -1);
    registry().storePosition("A", set, false, false);
    const QString fifo = path("fifo");
    // Opening a fifo for writing waits until a reader opens it, so a save that tried this would
    // hang the test instead of failing.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString directory = path("folder");
    ASSERT_TRUE(QDir(folder.path()).mkdir("folder"));
    const QString dangling = path("dangling");
    // The link names a file that does not exist, and the refused save must not create it.
    ASSERT_TRUE(QFile::link(path("nothing"), dangling));
    // targetFault must give a reason for the same targets that writeBaseFile refuses, so that a
    // target can be judged without a save.
    for (const QString& target : {fifo, directory, dangling, QString("/dev/null")}) {
        const std::string reason = writeBaseFile(target, set);
        EXPECT_NE(reason, "") << target.toStdString();
        EXPECT_NE(FileReplacement::targetFault(target.toStdString()), "") << target.toStdString();
    }
    struct stat status {};
    // The refused targets keep their type: the fifo, the folder and the link were neither removed
    // nor replaced by a regular file.
    EXPECT_TRUE(stat(QFile::encodeName(fifo).constData(), &status) == 0 && S_ISFIFO(status.st_mode));
    EXPECT_TRUE(QFileInfo(directory).isDir());
    EXPECT_TRUE(QFileInfo(dangling).isSymLink());
    EXPECT_FALSE(QFileInfo::exists(path("nothing")));
    EXPECT_FALSE(registry().base(set)->saved);

    // A link to a regular file stays a link; the file it names is replaced.
    const QString real = path("real.spr");
    writeText(real, "old");
    const QString link = path("link.spr");
    ASSERT_TRUE(QFile::link(real, link));
    EXPECT_EQ(FileReplacement::targetFault(link.toStdString()), "");
    // Renaming a new file onto the link's own path would replace the link, so the path has to be
    // followed to the real file first.
    ASSERT_EQ(writeBaseFile(link, set), "");
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(readText(real), "[Set]\nA\n");
}

} // namespace
