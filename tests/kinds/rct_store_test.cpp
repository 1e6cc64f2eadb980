/*
 * Checks the store that turns a set of child trees into one record, either a nim-heap or a depth
 * with an identifier, and the texts that records are read from and written to. Store tests give
 * children as texts, which the fixture parses, builds into a tree and prints again. The bases and
 * the store are process-wide, so the fixture purges the bases before each test and restarts the
 * trees; a test that changes a base directly calls startTrees again before building. Identifiers
 * are handed out as trees are built, so the order of builds within a test matters.
 */
#include "bases/base_file.h"
#include "bases/base_registry.h"
#include "kinds/rct_store.h"
#include "kinds/tree_files.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <initializer_list>
#include <string>

namespace {

BaseRegistry& registry() { return BaseRegistry::instance(); }

class RctStoreTest : public testing::Test {
protected:
    void SetUp() override
    {
        RctStore::createTreeBases();
        for (const int base : {RctStore::posRctBase, RctStore::rctChildrenBase, RctStore::posCtBase,
                               RctStore::ctChildrenBase}) {
            registry().purgeBase(base);
            registry().purgeBase(base + 1);
        }
        // Comes after the purge, since it stores the tree without children, which a later purge
        // would remove. True selects the mode with nim-heaps and outcome letters.
        store().startTrees(true);
    }

    static RctStore& store() { return RctStore::instance(); }

    static RctSet records(std::initializer_list<const char*> texts)
    {
        RctSet set;
        for (const char* text : texts) {
            Rct record;
            EXPECT_TRUE(parseRct(text, store().isRctMode(), record)) << text;
            set.push_back(record);
        }
        return set;
    }

    // The text of the tree whose children have these texts.
    static std::string built(std::initializer_list<const char*> children)
    {
        // makeSet sorts and drops repeats, so the order in which a test lists children does not
        // matter.
        RctSet set = records(children);
        makeSet(set);
        return store().text(store().buildRct(set));
    }

    static std::string childrenOf(const std::string& record)
    {
        std::string text;
        EXPECT_TRUE(store().findChildrenText(record, text)) << record;
        return text;
    }

    static std::int64_t childrenCount() { return registry().baseSize(store().childrenBase()); }
};

}

TEST(RctText, RecordsReadBackFromTheirTexts)
{
    struct Case {
        Rct record;
        bool rctMode;
        const char* text;
    };
    const Case cases[] = {
        {Rct::nimHeap(0), true, "0"},
        {Rct::nimHeap(1), true, "1"},
        {Rct::nimHeap(5), true, "5"},
        {Rct::nimHeap(200), true, "200"},
        {Rct {4, 17, false, true}, true, "4-17-W"},
        {Rct {4, 17, true, false}, true, "4-17+1-L"},
        {Rct {4, 17, false, false}, false, "4-17"},
        {Rct::nimHeap(0), false, "0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rctText(c.record, c.rctMode), c.text);
        Rct read;
        ASSERT_TRUE(parseRct(c.text, c.rctMode, read)) << c.text;
        EXPECT_EQ(read, c.record) << c.text;
        // The letter is compared on its own, so the check holds whether or not equality of records
        // looks at it.
        EXPECT_EQ(read.misereWin, c.record.misereWin) << c.text;
    }
    const Rct plusOne = parseRct("4-17+1-L", true);
    EXPECT_EQ(plusOne.depth, 4);
    EXPECT_EQ(plusOne.identifier, 17u);
    EXPECT_TRUE(plusOne.plusOne);
    EXPECT_FALSE(plusOne.misereWin);
    EXPECT_EQ(plusOne.level(), 5);
    EXPECT_EQ(parseRct("5", true), Rct::nimHeap(5));
    // A single dash at the end still names a nim-heap.
    EXPECT_EQ(parseRct("3-", true), Rct::nimHeap(3));
    // Under misère play the last mover loses: heap 1 forces that last move, while from heap 2 one
    // can leave 1.
    EXPECT_FALSE(Rct::nimHeap(1).misereWin);
    EXPECT_TRUE(Rct::nimHeap(0).misereWin);
    EXPECT_TRUE(Rct::nimHeap(2).misereWin);
}

TEST(RctText, TextsThatAreNoRecordsAreRefused)
{
    Rct record;
    // Among the refused: a heap or depth above 200, identifier 0, a letter other than W or L, a
    // missing letter in this mode, and text after the letter.
    for (const char* text : {"", "x", "-3", "201", "4-0-W", "4-17-X", "4-17+2-W", "4-17-W-", "4-17", "4--W",
                             "201-1-W", "4-17-W x"})
        EXPECT_FALSE(parseRct(text, true, record)) << text;
    for (const char* text : {"4-17-W", "4-17+1", "4-x"})
        EXPECT_FALSE(parseRct(text, false, record)) << text;
}

TEST(RctText, ChildrenTextsListTheRecordsInOrder)
{
    RctSet children = {Rct {4, 17, false, true}, Rct::nimHeap(2), Rct::nimHeap(0), Rct {4, 3, true, false},
                       Rct::nimHeap(2)};
    makeSet(children);
    // The repeated 2 is gone, and 4-3+1 follows 4-17 although 3 is smaller: its level is 5 against
    // 4.
    EXPECT_EQ(childrenText(children, true), "0 2 4-17-W 4-3+1-L");
    RctSet read;
    ASSERT_TRUE(parseChildren(childrenText(children, true), true, read));
    EXPECT_EQ(read, children);
    EXPECT_EQ(childrenText({}, true), "");
    ASSERT_TRUE(parseChildren("", true, read));
    EXPECT_TRUE(read.empty());
    EXPECT_FALSE(parseChildren("0 ", true, read));
    EXPECT_FALSE(parseChildren("0  1", true, read));
}

TEST_F(RctStoreTest, StartTreesStoresTheTreeWithoutChildren)
{
    EXPECT_EQ(childrenCount(), 1);
    EXPECT_EQ(childrenOf("0"), "");
    EXPECT_EQ(built({}), "0");
    EXPECT_EQ(childrenCount(), 1);
}

TEST_F(RctStoreTest, NimHeapChildrenGiveTheirMex)
{
    EXPECT_EQ(built({"1"}), "0");
    EXPECT_TRUE(store().buildRct(records({"1"})).misereWin);
    EXPECT_EQ(built({"0"}), "1");
    EXPECT_FALSE(store().buildRct(records({"0"})).misereWin);
    EXPECT_EQ(built({"0", "1"}), "2");
    EXPECT_EQ(childrenOf("2"), "0 1");
    // The smallest heap missing from 0, 1, 2 and 4 is 3; the 4 is dropped, and heap 3 is stored
    // with the children 0 1 2.
    EXPECT_EQ(built({"0", "1", "2", "4"}), "3");
    EXPECT_EQ(childrenOf("3"), "0 1 2");
    const std::int64_t count = childrenCount();
    EXPECT_EQ(built({"0", "1"}), "2");
    EXPECT_EQ(childrenCount(), count);
}

TEST_F(RctStoreTest, NimHeapsWithoutASmallOneMakeANewTree)
{
    // With neither 0 nor 1 among the children, the mex rule does not apply. The depth is one more
    // than the deepest child, 3 + 1, and 1 is the first identifier at that depth. The letter is L
    // because both children are wins for the player who then moves.
    EXPECT_EQ(built({"2", "3"}), "4-1-L");
    EXPECT_EQ(childrenOf("4-1-L"), "2 3");
    EXPECT_EQ(built({"3"}), "4-2-L");
    const std::int64_t count = childrenCount();
    // A children set met before gives the same record and stores nothing.
    EXPECT_EQ(built({"2", "3"}), "4-1-L");
    EXPECT_EQ(childrenCount(), count);
}

TEST_F(RctStoreTest, EachReductionAppliesToItsCase)
{
    EXPECT_EQ(built({"0"}), "1");
    EXPECT_EQ(built({"2", "3"}), "4-1-L");
    // Reversible moves: the tree {*0, {*1, X}} is *1, since {*1, X} can move to *1 = {*0}.
    EXPECT_EQ(built({"1", "4-1-L"}), "5-1-W");
    EXPECT_EQ(built({"0", "5-1-W"}), "1");
    // Every child of a misère win can move to *0: the tree plays as *0.
    EXPECT_EQ(built({"0", "4-1-L"}), "5-2-W");
    EXPECT_EQ(built({"0", "5-2-W"}), "6-1-L");
    const std::int64_t count = childrenCount();
    EXPECT_EQ(built({"6-1-L"}), "0");
    EXPECT_TRUE(store().buildRct(records({"6-1-L"})).misereWin);
    EXPECT_EQ(childrenCount(), count);
    // A tree plus *1: the children of 4-1-L, each plus *1, beside 4-1-L.
    EXPECT_EQ(built({"2", "3", "4-1-L"}), "4-1+1-W");
    // Adding 1 swaps heaps 2 and 3, so the children 2 3 of 4-1 return as 3 and 2, with 4-1 itself
    // added.
    EXPECT_EQ(childrenOf("4-1+1-W"), "2 3 4-1-L");
}

TEST_F(RctStoreTest, CanonicalModeMakesNewRecordsOnly)
{
    store().startTrees(false);
    EXPECT_EQ(childrenOf("0"), "");
    // This mode gives a record of depth 1 for {0}, not a nim-heap; the base of the other mode
    // keeps just its entry from SetUp.
    EXPECT_EQ(built({"0"}), "1-1");
    EXPECT_EQ(built({"0", "1-1"}), "2-1");
    EXPECT_EQ(built({"1-1"}), "2-2");
    EXPECT_EQ(built({"0"}), "1-1");
    EXPECT_EQ(childrenOf("2-1"), "0 1-1");
    EXPECT_EQ(registry().baseSize(RctStore::rctChildrenBase), 1);
}

TEST_F(RctStoreTest, IdentifiersContinueAfterTheLoadedTrees)
{
    registry().storeStringValue("4-17-W", "2 3", RctStore::rctChildrenBase, false, false);
    registry().storeStringValue("4-9-L", "0 3", RctStore::rctChildrenBase, false, false);
    registry().storeStringValue("2-4-L", "1", RctStore::rctChildrenBase, false, false);
    store().startTrees(true);
    // 18 follows the highest loaded identifier at depth 4, not the count of records; depth 3 has
    // none loaded, so the next build starts at 1.
    EXPECT_EQ(built({"3"}), "4-18-L");
    EXPECT_EQ(built({"2-4-L", "2"}), "3-1-W");
}

TEST_F(RctStoreTest, SplittingPlusOnesKeepsTheStoredOutcomeLetters)
{
    registry().storeStringValue("4-17-L", "2 3", RctStore::rctChildrenBase, false, false);
    registry().storeStringValue("4-20-W", "0 3", RctStore::rctChildrenBase, false, false);
    RctSet sum = records({"1", "3", "4-17+1-W", "4-20+1-L", "4-20-W", "2"});
    std::sort(sum.begin(), sum.end());
    // Four ones are split off, from 1, 3 and both +1 records, and cancel in pairs, so the result
    // is false; the three below leave one over. 4-17+1-W becomes 4-17-L because the letter is
    // taken from the stored record.
    EXPECT_FALSE(store().splitPlusOnes(sum));
    EXPECT_EQ(childrenText(sum, true), "2 2 4-17-L 4-20-W 4-20-W");
    sum = records({"1", "3", "4-17+1-W"});
    EXPECT_TRUE(store().splitPlusOnes(sum));
    EXPECT_EQ(childrenText(sum, true), "2 4-17-L");
    RctSet empty;
    EXPECT_FALSE(store().splitPlusOnes(empty));
}

TEST_F(RctStoreTest, TheReverseIndexFollowsPurgeLoadAndMove)
{
    EXPECT_EQ(built({"2", "3"}), "4-1-L");
    EXPECT_EQ(built({"3"}), "4-2-L");
    QTemporaryDir folder;
    const QString file = folder.filePath("children.spr");
    ASSERT_EQ(writeBaseFile(file, RctStore::rctChildrenBase), "");

    registry().purgeBase(RctStore::rctChildrenBase);
    store().startTrees(true);
    // The answer 4-2-L from before the purge must be forgotten: {3} is now the first new tree at
    // depth 4.
    EXPECT_EQ(built({"3"}), "4-1-L");

    registry().purgeBase(RctStore::rctChildrenBase);
    const LoadOutcome outcome = loadDatabaseFile(file, RctStore::rctChildrenBase, nullptr);
    EXPECT_EQ(outcome.status, LoadOutcome::Loaded) << outcome.message;
    store().startTrees(true);
    const std::int64_t count = childrenCount();
    // The loaded file brings both old records back, so neither build stores anything.
    EXPECT_EQ(built({"3"}), "4-2-L");
    EXPECT_EQ(built({"2", "3"}), "4-1-L");
    EXPECT_EQ(childrenCount(), count);
    EXPECT_EQ(built({"2"}), "3-1-L");

    // The twin's content replaces that of the base: {2} then finds 3-5-L, while {3} is new again
    // and gets 4-1-L.
    const int twin = RctStore::rctChildrenBase + 1;
    registry().storeStringValue("0", "", RctStore::rctChildrenBase, true, false);
    registry().storeStringValue("3-5-L", "2", RctStore::rctChildrenBase, true, false);
    registry().moveCheckToNormal(twin, RctStore::rctChildrenBase);
    store().startTrees(true);
    EXPECT_EQ(built({"2"}), "3-5-L");
    EXPECT_EQ(built({"3"}), "4-1-L");
    EXPECT_EQ(built({"2", "3-5-L"}), "4-2-W");
    EXPECT_TRUE(registry().checkInvariants());
}
