/*
 * Tests PositionMap in its three kinds, mostly by giving the same stores to the map and to an
 * ordered standard container and then comparing entries, order and lookups. The standard
 * containers compare strings by unsigned bytes, so their order is the one the map must give.
 * Random generators have fixed seeds and are used without distributions, which makes a failure
 * repeatable. Smaller tests cover reclaimed memory, oversized records and swapping.
 */
#include "bases/position_map.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>

namespace {

// A key from a small alphabet, so that prefixes, equal keys and bytes above 127 are common.
std::string randomKey(std::mt19937& random)
{
    // Seven characters and lengths of 0 to 5 allow 19608 different keys, the empty one included,
    // so thousands of stores hit many keys again.
    static const std::string alphabet = std::string("0.A|a") + '\x80' + '\xff';
    std::string key(random() % 6, ' ');
    for (char& c : key)
        c = alphabet[random() % alphabet.size()];
    return key;
}

// Values have 0 to 11 characters from a set of four, one of them a space. The short ones recur
// often, which gives several keys the same value.
std::string randomValue(std::mt19937& random)
{
    std::string value(random() % 12, ' ');
    for (char& c : value)
        c = "xy z"[random() % 4];
    return value;
}

// The first key in byte order whose value is value, found by a plain scan.
std::optional<std::string> firstKeyWithValue(const std::map<std::string, std::string>& model,
                                             const std::string& value)
{
    // The model runs in key order, so the first match is also the smallest key.
    for (const auto& [key, stored] : model)
        if (stored == value)
            return key;
    return std::nullopt;
}

// Walks the model and asks the map for the entry at each rank, so a missing, extra or misplaced
// entry shows up. A failed ASSERT leaves only this helper, and the calling test goes on.
void expectSameTextMap(PositionMap& map, const std::map<std::string, std::string>& model)
{
    ASSERT_EQ(map.size(), model.size());
    std::size_t rank = 0;
    for (const auto& [key, value] : model) {
        const PositionMap::Entry entry = map.entryAtRank(rank++);
        ASSERT_NE(entry, PositionMap::noEntry);
        EXPECT_EQ(map.keyOf(entry), key);
        EXPECT_EQ(map.textOf(entry), value);
    }
    // By now rank equals the size, and the first rank past the end must give noEntry.
    EXPECT_EQ(map.entryAtRank(rank), PositionMap::noEntry);
}

TEST(PositionMapTest, TextMapMatchesAnOrderedMapUnderRandomStores)
{
    std::mt19937 random(7);
    PositionMap map(PositionMap::TextMap);
    std::map<std::string, std::string> model;
    for (int step = 0; step < 20000; ++step) {
        const std::string key = randomKey(random);
        const std::string value = randomValue(random);
        map.storeText(key, value);
        model[key] = value;
        // Searches by value are mixed in between stores, so they must also be right just after a
        // value was overwritten. Probes are random too: short ones are usually found, long ones
        // usually not, which covers both results.
        if (step % 7 == 0) {
            const std::string probe = randomValue(random);
            const PositionMap::Entry found = map.firstEntryWithText(probe);
            const std::optional<std::string> expected = firstKeyWithValue(model, probe);
            ASSERT_EQ(found != PositionMap::noEntry, expected.has_value()) << "value '" << probe << "'";
            if (expected) {
                EXPECT_EQ(map.keyOf(found), *expected);
            }
        }
        // The full comparison visits every entry, so it runs at 8 of the 20000 steps and once more
        // at the end.
        if (step % 2500 == 0) {
            ASSERT_TRUE(map.checkInvariants());
            expectSameTextMap(map, model);
        }
    }
    EXPECT_TRUE(map.checkInvariants());
    expectSameTextMap(map, model);
}

TEST(PositionMapTest, ByteMapAndSetKeepOneEntryPerKeyInByteOrder)
{
    std::mt19937 random(11);
    PositionMap bytes(PositionMap::ByteMap);
    PositionMap positions(PositionMap::PositionSet);
    std::map<std::string, unsigned char> model;
    for (int step = 0; step < 5000; ++step) {
        const std::string key = randomKey(random);
        const auto value = static_cast<unsigned char>(random());
        bytes.storeByte(key, value);
        // insertPosition returns true only for a new key. The model must be asked before the next
        // line adds the key, or it would always contain it.
        EXPECT_EQ(positions.insertPosition(key), !model.contains(key));
        model[key] = value;
    }
    // The sizes must agree before the walk, since the callback advances a model iterator with no
    // end check of its own.
    ASSERT_EQ(bytes.size(), model.size());
    ASSERT_EQ(positions.size(), model.size());
    auto expected = model.begin();
    bytes.forEachInKeyOrder([&](PositionMap::Entry entry) {
        EXPECT_EQ(bytes.keyOf(entry), expected->first);
        EXPECT_EQ(bytes.byteOf(entry), expected->second);
        ++expected;
    });
    std::size_t rank = 0;
    for (const auto& [key, value] : model) {
        EXPECT_EQ(positions.keyOf(positions.entryAtRank(rank++)), key);
        EXPECT_EQ(bytes.byteOf(bytes.find(key)), value);
    }
    // This key has ten characters and random keys at most five, so it cannot have been stored.
    EXPECT_EQ(bytes.find("absent key"), PositionMap::noEntry);
    EXPECT_TRUE(bytes.checkInvariants());
    EXPECT_TRUE(positions.checkInvariants());
}

// The bytes 0x80 and 0xff must come after the letters; compared as signed chars they would come
// first. The empty key leads, and a comes before ab.
TEST(PositionMapTest, KeyOrderIsUnsignedByteOrderWithPrefixesFirst)
{
    PositionMap map(PositionMap::PositionSet);
    for (const char* key : {"b", "\xff", "ab", "a", "", "\x80", "B"})
        map.insertPosition(key);
    std::string order;
    map.forEachInKeyOrder([&](PositionMap::Entry entry) { order += "[" + std::string(map.keyOf(entry)) + "]"; });
    EXPECT_EQ(order, "[][B][a][ab][b][\x80][\xff]");
}

TEST(PositionMapTest, KeyOrderHoldsForLongSharedPrefixesAndZeroBytes)
{
    std::mt19937 random(5);
    // The prefixes are 0, 5, 8, 10 and 20 bytes long, and one of them extends another. With tails
    // of up to 18 bytes, keys often differ only late or only in length.
    const std::string prefixes[] = {"", "0*12.", "1a1a.AB|", "1a1a.AB|AB", "0000G0000E0000G0000E"};
    // The length is given because the text starts with a zero byte, at which a plain C string
    // would end.
    const std::string tails = std::string("\0a\xff", 3);
    PositionMap map(PositionMap::PositionSet);
    std::set<std::string> model;
    for (int i = 0; i < 20000; ++i) {
        std::string key = prefixes[random() % std::size(prefixes)];
        for (std::size_t length = random() % 19; length > 0; --length)
            key += tails[random() % tails.size()];
        map.insertPosition(key);
        model.insert(key);
    }
    ASSERT_EQ(map.size(), model.size());
    auto expected = model.begin();
    map.forEachInKeyOrder([&](PositionMap::Entry entry) { EXPECT_EQ(map.keyOf(entry), *expected++); });
    EXPECT_TRUE(map.checkInvariants());
}

TEST(PositionMapTest, OverwrittenTextsAreReclaimed)
{
    PositionMap map(PositionMap::TextMap);
    std::map<std::string, std::string> model;
    for (int round = 0; round < 300; ++round) {
        for (int i = 0; i < 1000; ++i) {
            const std::string key = "position" + std::to_string(i);
            // The length switches between 20 and 21 from one round to the next, and the letter
            // changes as well, so every overwrite differs from the old value in size and content.
            const std::string value(20 + (round + i) % 2, static_cast<char>('a' + round % 26));
            map.storeText(key, value);
            model[key] = value;
        }
    }
    EXPECT_TRUE(map.checkInvariants());
    expectSameTextMap(map, model);
    // About 6.6 MB of values were written over; the live ones take about 22 kB.
    EXPECT_LT(map.memoryBytes(), 8u << 20);
}

// The key spans more than three windows and the value fills exactly one. Small records stored
// before and after it show that the large one damages neither neighbour.
TEST(PositionMapTest, RecordsLargerThanAWindowAreStored)
{
    PositionMap map(PositionMap::TextMap);
    const std::string longKey(3 * RecordArena::windowSize + 5, 'k');
    const std::string longValue(RecordArena::windowSize, 'v');
    map.storeText("a", "1");
    map.storeText(longKey, longValue);
    map.storeText("b", "2");
    EXPECT_EQ(map.textOf(map.find(longKey)), longValue);
    EXPECT_EQ(map.textOf(map.find("a")), "1");
    EXPECT_EQ(map.textOf(map.find("b")), "2");
    EXPECT_EQ(map.keyOf(map.firstEntryWithText(longValue)), longKey);
    EXPECT_TRUE(map.checkInvariants());
}

TEST(PositionMapTest, SwapAndClearExchangeAndDropEverything)
{
    PositionMap first(PositionMap::TextMap);
    PositionMap second(PositionMap::TextMap);
    first.storeText("a", "x");
    first.storeText("b", "y");
    second.storeText("c", "z");
    // This search by value comes before the swap on purpose: anything the map keeps for such
    // searches must move along with the entries, or the searches after the swap would go wrong.
    ASSERT_NE(first.firstEntryWithText("x"), PositionMap::noEntry);
    first.swapContents(second);
    EXPECT_EQ(first.size(), 1u);
    EXPECT_EQ(second.size(), 2u);
    EXPECT_EQ(first.keyOf(first.firstEntryWithText("z")), "c");
    EXPECT_EQ(second.keyOf(second.firstEntryWithText("x")), "a");
    EXPECT_EQ(first.find("a"), PositionMap::noEntry);
    // After clear, searches by key, by value and by rank must all come back empty, while the other
    // map keeps its entry.
    second.clear();
    EXPECT_EQ(second.size(), 0u);
    EXPECT_EQ(second.find("a"), PositionMap::noEntry);
    EXPECT_EQ(second.firstEntryWithText("x"), PositionMap::noEntry);
    EXPECT_EQ(second.entryAtRank(0), PositionMap::noEntry);
    EXPECT_TRUE(first.checkInvariants());
    EXPECT_TRUE(second.checkInvariants());
}

} // namespace
