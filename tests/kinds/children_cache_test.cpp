#include "games/base_game.h"
#include "games/game_registry.h"
#include "games/start_position.h"
#include "kinds/children_cache.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// The distinct normal forms of the raw children, in the order of their first raw child.
std::vector<std::string> expectedChildren(const std::string& position)
{
    BaseGame game(SproutsGame);
    game.setFromString(position);
    game.computeLineChildren();
    std::vector<std::string> texts;
    std::set<std::string> seen;
    for (const Line& raw : game.getLineChildren()) {
        BaseGame child(SproutsGame);
        child.setFromLine(raw);
        child.normalize();
        if (seen.insert(child.toString()).second)
            texts.push_back(child.toString());
    }
    return texts;
}

std::vector<std::string> cachedChildren(ChildrenCache& cache, const std::string& position)
{
    BaseGame game(SproutsGame);
    BaseGame scratch(SproutsGame);
    game.setFromString(position);
    const ChildrenCache::Children& children = cache.childrenOf(position, game, scratch);
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < children.size(); ++i)
        texts.emplace_back(children.text(i));
    return texts;
}

}

TEST(ChildrenCache, KeepsTheDistinctNormalChildrenThroughEveryGeneration)
{
    registerAllGames();
    const std::vector<std::string> positions = {"0*4", "0*3+0.A|0.A", "0*5", "0.1a1a", "0*2+0*3", "2AB|AB"};
    // Room for about one entry per generation, so that entries move to the newer
    // generation and are dropped all along.
    ChildrenCache cache(2000);
    for (int round = 0; round < 3; ++round) {
        for (const std::string& position : positions) {
            const std::vector<std::string> expected = expectedChildren(position);
            ASSERT_FALSE(expected.empty()) << position;
            EXPECT_EQ(cachedChildren(cache, position), expected) << position << " round " << round;
        }
    }
}

TEST(ChildrenCache, ThreadCacheStartsEmptyForAnotherComputation)
{
    registerAllGames();
    ChildrenCache& first = ChildrenCache::ofThread(1, SproutsGame);
    const std::vector<std::string> expected = expectedChildren("0*4");
    EXPECT_EQ(cachedChildren(first, "0*4"), expected);
    // A key met under another computation is computed again from the game given now.
    ChildrenCache& second = ChildrenCache::ofThread(2, SproutsGame);
    BaseGame game(SproutsGame);
    BaseGame scratch(SproutsGame);
    game.setFromString("0*3");
    const ChildrenCache::Children& children = second.childrenOf("0*4", game, scratch);
    EXPECT_EQ(children.size(), expectedChildren("0*3").size());
}
