/*
 * Checks how pairs of bases store, compare, browse, purge and promote positions, and what they
 * print on the way. A pair is a normal base with an even number and a check twin at the next odd
 * one. Stores and lookups take the normal number plus a flag that selects the twin, while calls
 * such as baseSize and purgeBase take the number of either base directly. The tests work on one
 * shared registry and leave their bases in it, so they make fresh pairs and avoid fixed numbers.
 * Lookups and browsing set a cursor that the current... calls read, so their order matters.
 */
#include "bases/base_registry.h"
#include "foundation/diagnostic.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

namespace {

BaseRegistry& registry()
{
    return BaseRegistry::instance();
}

// Returns the number of the normal base; the twin is that number plus one. All pairs made here
// carry the same names, so tests can tell them apart only by number.
int newPair(int mapKind, int nodeKind = -1)
{
    return registry().createBasePair(mapKind, "Test", "test", "[Test]", nodeKind);
}

// Runs a store and gives what it printed on standard output.
template <typename Store>
std::string printedBy(const Store& store)
{
    // The capture must exist before the store runs and must outlive the reading of its text.
    DiagnosticCapture capture;
    store();
    return capture.text();
}

// Two pairs are needed to see the numbering: if the first gets 4 and 5, the second gets 6 and 7.
// The twin takes the file header, node kind and map kind unchanged, while its names gain " Check"
// and " check". A new pair starts out saved, with a consistent twin.
TEST(BaseRegistryTest, PairsAreANormalBaseAndItsTwin)
{
    const int first = registry().createBasePair(PositionMap::ByteMap, "Nimber", "nimber", "[Positions+Nimber]", 3);
    const int second = registry().createBasePair(PositionMap::PositionSet, "WinLoss", "winloss",
                                                 "[WinLoss:Losing_Position]", 4);
    EXPECT_EQ(first % 2, 0);
    EXPECT_EQ(second, first + 2);
    const Base& normal = *registry().base(second);
    const Base& twin = *registry().base(second + 1);
    EXPECT_EQ(normal.name, "WinLoss");
    EXPECT_EQ(twin.name, "WinLoss Check");
    EXPECT_EQ(twin.shortName, "winloss check");
    EXPECT_EQ(twin.fileHeader, "[WinLoss:Losing_Position]");
    EXPECT_FALSE(normal.isCheck);
    EXPECT_TRUE(twin.isCheck);
    EXPECT_EQ(twin.nodeKind, 4);
    EXPECT_EQ(twin.mapKind, PositionMap::PositionSet);
    EXPECT_TRUE(normal.saved && twin.saved);
    EXPECT_EQ(twin.checkState, Base::Consistent);
    EXPECT_EQ(registry().base(first + 1)->name, "Nimber Check");
    EXPECT_TRUE(registry().checkInvariants());
}

// In a store the third argument sends the position to the twin and the fourth asks for a
// comparison with the normal base. A position set has no values to contradict, so the only finding
// possible here is a position the normal base lacks.
TEST(BaseRegistryTest, CheckStoresOfPositionsReportNewOnes)
{
    const int pair = newPair(PositionMap::PositionSet);
    registry().storePosition("0*2", pair, false, true);
    EXPECT_EQ(printedBy([&] { registry().storePosition("0*2", pair, true, true); }), "");
    EXPECT_EQ(registry().base(pair + 1)->checkState, Base::Consistent);
    EXPECT_EQ(printedBy([&] { registry().storePosition("0*3", pair, true, true); }), "New: 0*3\n");
    EXPECT_EQ(registry().base(pair + 1)->checkState, Base::NewPositions);
    // Both flags are needed for a report. 0*4 is new as well but goes into the twin unannounced,
    // and 0*5 goes into the normal base, where the comparison flag has no effect.
    EXPECT_EQ(printedBy([&] { registry().storePosition("0*4", pair, true, false); }), "");
    EXPECT_EQ(printedBy([&] { registry().storePosition("0*5", pair, false, true); }), "");
    // The twin now holds 0*2, 0*3 and 0*4, the normal base 0*2 and 0*5. Reporting 0*3 did not add
    // it to the normal base.
    EXPECT_EQ(registry().baseSize(pair + 1), 3);
    EXPECT_EQ(registry().baseSize(pair), 2);
    EXPECT_TRUE(registry().checkInvariants());
}

// A comparison reports but never vetoes: the twin ends up with the value it was given, and the
// normal base keeps its own. The mark on the twin shows the worst finding so far, not the latest
// one.
TEST(BaseRegistryTest, CheckStoresOfBytesReportNewAndInconsistentAndStoreAnyway)
{
    const int pair = newPair(PositionMap::ByteMap);
    registry().storeByteValue("A", 2, pair, false, true);
    registry().storeByteValue("B", 7, pair, false, true);
    const Base& twin = *registry().base(pair + 1);

    // The normal base holds 2 for A, so 3 is a contradiction; the lookup below then finds 3 in the
    // twin.
    EXPECT_EQ(printedBy([&] { registry().storeByteValue("A", 3, pair, true, true); }), "Inconsistent: A 3\n");
    EXPECT_EQ(twin.checkState, Base::Inconsistent);
    ASSERT_TRUE(registry().findPosition("A", pair, true));
    EXPECT_EQ(registry().currentByteValue(), 3);

    // An agreeing value prints nothing and does not lower the mark left by A.
    EXPECT_EQ(printedBy([&] { registry().storeByteValue("B", 7, pair, true, true); }), "");
    EXPECT_EQ(twin.checkState, Base::Inconsistent);
    // A new position met after an inconsistent one leaves the inconsistency shown.
    EXPECT_EQ(printedBy([&] { registry().storeByteValue("C", 255, pair, true, true); }), "New: C 255\n");
    EXPECT_EQ(twin.checkState, Base::Inconsistent);
    // The lookup must succeed before the value is read, because currentByteValue describes the
    // entry that the last lookup reached. Finding 2 here shows that the inconsistent store left
    // the normal base alone.
    ASSERT_TRUE(registry().findPosition("A", pair, false));
    EXPECT_EQ(registry().currentByteValue(), 2);
    EXPECT_TRUE(registry().checkInvariants());
}

// Texts count as equal only if they match exactly: 4-17-W against 4-17-w differs in the case of
// one letter and is already inconsistent. The twin takes the new text all the same, as the last
// lookup shows.
TEST(BaseRegistryTest, CheckStoresOfTextsCompareByteForByte)
{
    const int pair = newPair(PositionMap::TextMap);
    registry().storeStringValue("P", "4-17-W", pair, false, false);
    EXPECT_EQ(printedBy([&] { registry().storeStringValue("P", "4-17-W", pair, true, true); }), "");
    EXPECT_EQ(printedBy([&] { registry().storeStringValue("P", "4-17-w", pair, true, true); }),
              "Inconsistent: P 4-17-w\n");
    EXPECT_EQ(registry().base(pair + 1)->checkState, Base::Inconsistent);
    EXPECT_EQ(printedBy([&] { registry().storeStringValue("Q", "0 1 2", pair, true, true); }), "New: Q 0 1 2\n");
    EXPECT_EQ(registry().base(pair + 1)->checkState, Base::Inconsistent);
    ASSERT_TRUE(registry().findPosition("P", pair, true));
    EXPECT_EQ(registry().currentStringValue(), "4-17-w");
    EXPECT_EQ(registry().currentKey(), "P");
}

// A kind that compares re-proved values by its own rule marks the twin through the registry.
TEST(BaseRegistryTest, KindsReportTheirOwnCheckFindingsWithMarksThatOnlyRise)
{
    // reportCheck takes the twin's own number, pair + 1, and not the pair with a flag as the
    // stores do. It prints the message as given, adding a line end, and raises the mark without
    // storing anything.
    const int pair = newPair(PositionMap::TextMap);
    const Base& twin = *registry().base(pair + 1);
    EXPECT_EQ(printedBy([&] { registry().reportCheck(pair + 1, Base::NewPositions, "New position: K 3"); }),
              "New position: K 3\n");
    EXPECT_EQ(twin.checkState, Base::NewPositions);
    registry().reportCheck(pair + 1, Base::Inconsistent, "Inconsistent: K 3 against 2;2");
    // NewPositions ranks below Inconsistent, so this later report leaves the mark where it is.
    registry().reportCheck(pair + 1, Base::NewPositions, "New position: L 1");
    EXPECT_EQ(twin.checkState, Base::Inconsistent);
    registry().storeStringValue("K", "3", pair, true, false);
    // The two purges differ: purgeEntries drops the positions but keeps the mark, while purgeBase
    // resets the mark too. Swapping one for the other would either lose findings or carry them
    // into the next check.
    registry().purgeEntries(pair + 1);
    EXPECT_TRUE(registry().baseIsEmpty(pair + 1));
    EXPECT_EQ(twin.checkState, Base::Inconsistent) << "a purge of the entries keeps what the check met";
    registry().purgeBase(pair + 1);
    EXPECT_EQ(twin.checkState, Base::Consistent);
    EXPECT_TRUE(registry().checkInvariants());
}

// purgeBase sets the saved flag again, which makes it a known starting point for the stores after
// it. The second X adds no entry, so the size stays 1, yet the base still counts as unsaved. The
// byte map repeats this with an equal value.
TEST(BaseRegistryTest, StoresClearSavedEvenWhenNothingChanges)
{
    const int pair = newPair(PositionMap::PositionSet);
    registry().storePosition("X", pair, false, false);
    registry().purgeBase(pair);
    registry().storePosition("X", pair, false, false);
    registry().storePosition("X", pair, false, false);
    EXPECT_EQ(registry().baseSize(pair), 1);
    EXPECT_FALSE(registry().base(pair)->saved);

    const int bytes = newPair(PositionMap::ByteMap);
    registry().storeByteValue("X", 1, bytes, false, false);
    registry().purgeBase(bytes);
    registry().storeByteValue("X", 1, bytes, false, false);
    registry().storeByteValue("X", 1, bytes, false, false);
    EXPECT_FALSE(registry().base(bytes)->saved);
}

// A store must fit the map kind of its base. One that does not is dropped before it has side
// effects: no entry, no cleared saved flag and no mark on the twin, even when a comparison was
// asked for.
TEST(BaseRegistryTest, StoresIntoABaseOfAnotherKindDoNothing)
{
    const int pair = newPair(PositionMap::PositionSet);
    registry().storeByteValue("X", 1, pair, false, false);
    registry().storeStringValue("X", "1", pair, true, true);
    EXPECT_TRUE(registry().baseIsEmpty(pair));
    EXPECT_TRUE(registry().baseIsEmpty(pair + 1));
    EXPECT_TRUE(registry().base(pair)->saved);
    EXPECT_EQ(registry().base(pair + 1)->checkState, Base::Consistent);
}

// For maps a lookup moves the cursor even when it fails: it then stands on the base searched but
// on no entry, and the byte value reads as 0. For sets a lookup only answers whether the position
// is there.
TEST(BaseRegistryTest, LookupsMoveTheCursorOfMapsOnly)
{
    const int bytes = newPair(PositionMap::ByteMap);
    registry().storeByteValue("A", 10, bytes, false, false);
    registry().storeByteValue("B", 20, bytes, false, false);
    EXPECT_TRUE(registry().findPosition("B", bytes, false));
    EXPECT_EQ(registry().currentBase(), bytes);
    EXPECT_EQ(registry().currentByteValue(), 20);
    EXPECT_FALSE(registry().findPosition("C", bytes, false));
    EXPECT_EQ(registry().currentByteValue(), 0);
    // The twin is empty, so the search fails, but the current base still becomes the twin.
    EXPECT_FALSE(registry().findPosition("A", bytes, true));
    EXPECT_EQ(registry().currentBase(), bytes + 1);

    const int set = newPair(PositionMap::PositionSet);
    registry().storePosition("A", set, false, false);
    registry().storePosition("B", set, false, false);
    // Rank 1 is B. Looking up A afterwards succeeds without pulling the cursor away from B, so
    // membership tests do not disturb browsing.
    ASSERT_TRUE(registry().gotoEntry(1, set));
    EXPECT_TRUE(registry().findPosition("A", set, false));
    EXPECT_EQ(registry().currentEntryKey(), "B");
}

TEST(BaseRegistryTest, BrowsingWalksTheKeyOrderAndStopsAtTheEnds)
{
    const int bytes = newPair(PositionMap::ByteMap);
    registry().storeByteValue("B", 2, bytes, false, false);
    registry().storeByteValue("AB", 12, bytes, false, false);
    registry().storeByteValue("A", 1, bytes, false, false);
    const int texts = newPair(PositionMap::TextMap);
    registry().storeStringValue("K", "a b", texts, false, false);
    const int set = newPair(PositionMap::PositionSet);
    registry().storePosition("S", set, false, false);

    // Ranks follow key order and not the order of storing, and AB comes after its prefix A. Byte
    // values are shown as decimal text.
    const std::string expected[][2] = {{"A", "1"}, {"AB", "12"}, {"B", "2"}};
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(registry().gotoEntry(i, bytes));
        EXPECT_EQ(registry().currentEntryKey(), expected[i][0]);
        EXPECT_EQ(registry().currentEntryValueText(), expected[i][1]);
    }
    ASSERT_TRUE(registry().gotoEntry(0, texts));
    EXPECT_EQ(registry().currentEntryValueText(), "a b");
    ASSERT_TRUE(registry().gotoEntry(0, set));
    EXPECT_EQ(registry().currentEntryKey(), "S");
    EXPECT_EQ(registry().currentEntryValueText(), "");

    // A rank equal to the size is a special case: the call fails, yet the cursor moves to this
    // base, just past its last entry, where the key reads as empty.
    EXPECT_FALSE(registry().gotoEntry(3, bytes));
    EXPECT_EQ(registry().currentBase(), bytes);
    EXPECT_EQ(registry().currentEntryKey(), "");
    // The cursor is parked on another base first, so that the next two calls can be seen to leave
    // it alone. Ranks below 0 or beyond the size, here 4 with three entries, are refused outright.
    ASSERT_TRUE(registry().gotoEntry(0, set));
    EXPECT_FALSE(registry().gotoEntry(-1, bytes));
    EXPECT_FALSE(registry().gotoEntry(4, bytes));
    EXPECT_EQ(registry().currentBase(), set);
    EXPECT_EQ(registry().currentEntryKey(), "S");

    // A store after browsing is seen by the next browse.
    registry().storeByteValue("0", 9, bytes, false, false);
    ASSERT_TRUE(registry().gotoEntry(0, bytes));
    EXPECT_EQ(registry().currentEntryKey(), "0");
    EXPECT_TRUE(registry().checkInvariants());
}

// Among keys with equal values the smallest in key order wins, whatever the order of storing: b
// came first, yet a is found. The whole value has to match, so neither "0" nor "0 1 2" answers for
// "0 1".
TEST(BaseRegistryTest, FindKeyOfValueGivesTheFirstKeyHoldingTheValue)
{
    const int pair = newPair(PositionMap::TextMap);
    registry().storeStringValue("b", "0 1", pair, false, false);
    registry().storeStringValue("a", "0 1", pair, false, false);
    registry().storeStringValue("c", "0", pair, false, false);
    ASSERT_TRUE(registry().findKeyOfValue("0 1", pair, false));
    EXPECT_EQ(registry().currentKey(), "a");
    EXPECT_EQ(registry().currentStringValue(), "0 1");
    EXPECT_FALSE(registry().findKeyOfValue("0 1 2", pair, false));
    EXPECT_FALSE(registry().findKeyOfValue("0 1", pair, true));

    // The answer has to follow later stores. Key 0 takes over as the first holder of "0 1", and
    // once its value becomes "2" the search falls back to a.
    registry().storeStringValue("0", "0 1", pair, false, false);
    ASSERT_TRUE(registry().findKeyOfValue("0 1", pair, false));
    EXPECT_EQ(registry().currentKey(), "0");
    registry().storeStringValue("0", "2", pair, false, false);
    ASSERT_TRUE(registry().findKeyOfValue("0 1", pair, false));
    EXPECT_EQ(registry().currentKey(), "a");
    ASSERT_TRUE(registry().findKeyOfValue("2", pair, false));
    EXPECT_EQ(registry().currentKey(), "0");
    EXPECT_TRUE(registry().checkInvariants());

    const int bytes = newPair(PositionMap::ByteMap);
    registry().storeByteValue("a", 1, bytes, false, false);
    // Values are searched in text maps only; the byte 1 is not found through its decimal text.
    EXPECT_FALSE(registry().findKeyOfValue("1", bytes, false));
}

// The source comes first and the target second. The move replaces and does not merge, so "old" is
// gone afterwards. Both bases end saved and consistent, although the store into the twin had
// cleared its flag and marked it.
TEST(BaseRegistryTest, MovingTheTwinReplacesTheNormalBase)
{
    const int pair = newPair(PositionMap::ByteMap);
    registry().storeByteValue("old", 1, pair, false, false);
    registry().storeByteValue("new", 5, pair, true, true);
    ASSERT_EQ(registry().base(pair + 1)->checkState, Base::NewPositions);
    registry().moveCheckToNormal(pair + 1, pair);
    const Base& normal = *registry().base(pair);
    const Base& twin = *registry().base(pair + 1);
    EXPECT_TRUE(twin.size() == 0 && twin.saved && twin.checkState == Base::Consistent);
    EXPECT_TRUE(normal.size() == 1 && normal.saved && normal.checkState == Base::Consistent);
    EXPECT_FALSE(registry().findPosition("old", pair, false));
    ASSERT_TRUE(registry().findPosition("new", pair, false));
    EXPECT_EQ(registry().currentByteValue(), 5);
    EXPECT_FALSE(registry().findPosition("new", pair, true));

    registry().storeByteValue("again", 1, pair, true, false);
    registry().purgeBase(pair + 1);
    EXPECT_TRUE(registry().baseIsEmpty(pair + 1));
    EXPECT_TRUE(registry().base(pair + 1)->saved);
    EXPECT_TRUE(registry().checkInvariants());
}

// Bases left by other tests count too, so only the difference is compared. It is 4: A in the set,
// A and B in its twin, and A with an empty text in the other twin.
TEST(BaseRegistryTest, TotalPositionsCountsEveryBaseTwinsIncluded)
{
    const std::int64_t before = registry().totalPositions();
    const int set = newPair(PositionMap::PositionSet);
    const int texts = newPair(PositionMap::TextMap);
    registry().storePosition("A", set, false, false);
    registry().storePosition("A", set, true, false);
    registry().storePosition("B", set, true, false);
    registry().storeStringValue("A", "", texts, true, false);
    EXPECT_EQ(registry().totalPositions() - before, 4);
}

TEST(BaseRegistryTest, TheFirstUnsavedBaseIsNamed)
{
    // Purging everything first gives a registry with no unsaved base, at the price of emptying
    // what earlier tests stored.
    for (int i = 0; i < registry().baseCount(); ++i)
        registry().purgeBase(i);
    EXPECT_TRUE(registry().allBasesSaved());
    EXPECT_EQ(registry().firstUnsavedShortName(), "");
    const int first = registry().createBasePair(PositionMap::PositionSet, "First", "first", "[First]", -1);
    const int second = registry().createBasePair(PositionMap::PositionSet, "Second", "second", "[Second]", -1);
    // The higher base is stored into first, to show that the lowest number decides and not the
    // order of the stores.
    registry().storePosition("A", second, true, false);
    registry().storePosition("A", first, false, false);
    EXPECT_FALSE(registry().allBasesSaved());
    EXPECT_EQ(registry().firstUnsavedShortName(), "first");
    registry().purgeBase(first);
    EXPECT_EQ(registry().firstUnsavedShortName(), "second check");
}

// The main thread polls the size while another one stores. The keys 0*0 to 0*199999 are all
// different, which the loop depends on: it ends only when the size reaches count, so a repeated
// key would keep it spinning.
TEST(BaseRegistryTest, SizesCanBeReadWhileAnotherThreadStores)
{
    const int pair = newPair(PositionMap::PositionSet);
    constexpr int count = 200000;
    std::thread computation([&] {
        for (int i = 0; i < count; ++i)
            registry().storePosition("0*" + std::to_string(i), pair, false, false);
    });
    std::int64_t last = 0;
    bool grewMonotonically = true;
    while (last < count) {
        // A failed tryLock just means another try. The size is read under the lock, and the lock
        // is released at once so that the storing thread can go on.
        if (registry().registryMutex.tryLock()) {
            const std::int64_t size = registry().baseSize(pair);
            registry().registryMutex.unlock();
            grewMonotonically = grewMonotonically && size >= last;
            last = size;
        }
    }
    // The lambda refers to locals of this test, so the thread has to be joined before they go out
    // of scope.
    computation.join();
    EXPECT_TRUE(grewMonotonically);
    EXPECT_EQ(registry().baseSize(pair), count);
    EXPECT_TRUE(registry().checkInvariants());
}

TEST(BaseRegistryTest, IncorrectIndicesAreReportedAndIgnored)
{
    const int pair = newPair(PositionMap::PositionSet);
    const std::string printed = printedBy([&] {
        // A twin's number is not accepted here, although the base exists: stores reach the twin
        // only through the flag. The number in this message depends on how many bases exist, so
        // the check below stops at the # sign.
        registry().storePosition("A", pair + 1, false, false);
        EXPECT_FALSE(registry().findPosition("A", -2, false));
        // Numbers start at 0, so baseCount() is the first one past the end; its size reads as 0.
        EXPECT_EQ(registry().baseSize(registry().baseCount()), 0);
    });
    EXPECT_NE(printed.find("BaseRegistry::storePosition : Trying to use an incorrect base #"), std::string::npos);
    EXPECT_NE(printed.find("BaseRegistry::findPosition : Trying to use an incorrect base #-2"), std::string::npos);
    EXPECT_TRUE(registry().baseIsEmpty(pair + 1));
    EXPECT_TRUE(registry().checkInvariants());
}

} // namespace
