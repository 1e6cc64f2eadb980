/*
 * Checks that ChildrenCache returns lists of child texts as they were kept, forgets old entries
 * within its memory bound, and separates computations and games. Helpers turn plain string vectors
 * into cached lists and back, so that whole lists can be compared at once.
 */
#include "kinds/children_cache.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

ChildrenCache::Children childrenOf(const std::vector<std::string>& texts, bool complete = true)
{
    ChildrenCache::Children children;
    for (const std::string& text : texts)
        children.add(text);
    if (complete)
        children.markComplete();
    return children;
}

// A missing entry gives an empty vector, so comparing it with a non-empty list fails without
// dereferencing null.
std::vector<std::string> textsOf(const ChildrenCache::Children* children)
{
    std::vector<std::string> texts;
    if (children)
        for (std::size_t i = 0; i < children->size(); ++i)
            texts.emplace_back(children->text(i));
    return texts;
}

// The empty text in the middle checks that an entry of length zero keeps its place. Position 7
// gives "0*7", "" and "0.1a1a+7".
std::vector<std::string> childTexts(int position)
{
    return {"0*" + std::to_string(position), "", "0.1a1a+" + std::to_string(position)};
}

}

TEST(ChildrenCache, KeptChildrenReadBackInTheirOrder)
{
    ChildrenCache cache;
    EXPECT_EQ(cache.find("0*4"), nullptr);
    cache.keep("0*4", childrenOf({"0*3", "0*2+0", "2AB|AB"}, false));
    cache.keep("0*3", childrenOf({}));
    ASSERT_NE(cache.find("0*4"), nullptr);
    EXPECT_FALSE(cache.find("0*4")->isComplete());
    EXPECT_EQ(textsOf(cache.find("0*4")), (std::vector<std::string> {"0*3", "0*2+0", "2AB|AB"}));
    ASSERT_NE(cache.find("0*3"), nullptr);
    EXPECT_EQ(cache.find("0*3")->size(), 0u);
    EXPECT_TRUE(cache.find("0*3")->isComplete());
    // A longer walk replaces the incomplete list.
    cache.keep("0*4", childrenOf({"0*3", "0*2+0", "2AB|AB", "0.1a1a"}));
    EXPECT_TRUE(cache.find("0*4")->isComplete());
    EXPECT_EQ(cache.find("0*4")->size(), 4u);
}

TEST(ChildrenCache, BoundedMemoryKeepsTheLatestAndWhatWasReadAgain)
{
    // Room for a few entries per generation.
    ChildrenCache cache(1000);
    for (int position = 0; position < 200; ++position) {
        cache.keep(std::to_string(position), childrenOf(childTexts(position)));
        // The first entry is read at every step, so it is carried from one generation to the next.
        EXPECT_EQ(textsOf(cache.find("0")), childTexts(0)) << position;
    }
    EXPECT_EQ(textsOf(cache.find("199")), childTexts(199));
    // Entry 100 was not read after it was kept, so later entries have pushed it out.
    EXPECT_EQ(cache.find("100"), nullptr);
}

TEST(ChildrenCache, ThreadCacheStartsEmptyForAnotherComputationOrGame)
{
    // The two arguments are varied one at a time: first the second, then the first. The entry is
    // kept again in between, so that the last check also starts from a filled cache.
    ChildrenCache::ofThread(1, 2).keep("0*4", childrenOf({"0*3"}));
    EXPECT_NE(ChildrenCache::ofThread(1, 2).find("0*4"), nullptr);
    EXPECT_EQ(ChildrenCache::ofThread(1, 1).find("0*4"), nullptr);
    ChildrenCache::ofThread(1, 1).keep("0*4", childrenOf({"0*3"}));
    EXPECT_EQ(ChildrenCache::ofThread(2, 1).find("0*4"), nullptr);
}
