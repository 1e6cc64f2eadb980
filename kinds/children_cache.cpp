/*
 * Keeps lists of children by position, one cache per thread, in two generations. New entries go
 * into newer; when it would outgrow generationBytes, it becomes older and the former older is
 * dropped. A Continuation resumes a kept list, adds the children not yet seen and stores the
 * result. Its buffers belong to the thread, so two continuations must not overlap on one thread.
 */
#include "kinds/children_cache.h"

#include <utility>

namespace {

// What a kept entry costs beyond its own buffers: the map node, the key and the vectors.
constexpr std::size_t entryOverhead = 120;

// The children a continued walk has found, and their texts for the test of a new one.
thread_local ChildrenCache::Children found;
// Holds copies, not views: found.texts may reallocate as it grows.
thread_local std::unordered_set<std::string> seen;

}

std::string_view ChildrenCache::Children::text(std::size_t i) const
{
    // With texts "abcde" and textEnds {2, 5}, text(1) starts at 2 and gives "cde".
    const std::size_t begin = i == 0 ? 0 : textEnds[i - 1];
    return std::string_view(texts).substr(begin, textEnds[i] - begin);
}

void ChildrenCache::Children::add(std::string_view text)
{
    texts += text;
    textEnds.push_back(static_cast<std::uint32_t>(texts.size()));
}

void ChildrenCache::Children::clear()
{
    texts.clear();
    textEnds.clear();
    complete = false;
}

std::size_t ChildrenCache::Children::bytes() const
{
    return texts.capacity() + textEnds.capacity() * sizeof(std::uint32_t);
}

namespace {

thread_local ChildrenCache threadCache;

}

ChildrenCache& ChildrenCache::ofThread(unsigned computation, int game)
{
    ChildrenCache& cache = threadCache;
    if (cache.computation != computation || cache.game != game) {
        cache.clear();
        cache.computation = computation;
        cache.game = game;
    }
    return cache;
}

void ChildrenCache::resetOfThread()
{
    threadCache.clear();
    threadCache.computation = 0;
    threadCache.game = -1;
}

void ChildrenCache::clear()
{
    // Swapping with a temporary frees the memory, which clear() on the maps could retain.
    Generation().swap(newer);
    Generation().swap(older);
    newerBytes = 0;
}

const ChildrenCache::Children* ChildrenCache::find(const std::string& position)
{
    if (const auto found = newer.find(position); found != newer.end())
        return &found->second;
    const auto found = older.find(position);
    if (found == older.end())
        return nullptr;
    // A hit in older moves to newer and so outlives the next turnover. It is taken out first,
    // because keep may replace older.
    Children children = std::move(found->second);
    older.erase(found);
    return &keep(position, std::move(children));
}

const ChildrenCache::Children& ChildrenCache::keep(const std::string& position, Children children)
{
    // Done before the cost is taken, since bytes() counts capacity.
    children.texts.shrink_to_fit();
    children.textEnds.shrink_to_fit();
    const auto cost = [&position](const Children& kept) { return kept.bytes() + position.size() + entryOverhead; };
    if (const auto found = newer.find(position); found != newer.end()) {
        newerBytes -= cost(found->second);
        newer.erase(found);
    }
    const std::size_t bytes = cost(children);
    // An entry larger than the limit is still kept, in a newer just emptied.
    if (newerBytes + bytes > generationBytes) {
        older.swap(newer);
        Generation().swap(newer);
        newerBytes = 0;
    }
    newerBytes += bytes;
    return newer.insert_or_assign(position, std::move(children)).first->second;
}

ChildrenCache::Continuation::Continuation(ChildrenCache& cache, const std::string& position, const Children* kept)
    : cache(cache), position(position)
{
    if (kept)
        found = *kept;
    else
        found.clear();
    seen.clear();
    for (std::size_t i = 0; i < found.size(); ++i)
        seen.emplace(found.text(i));
}

bool ChildrenCache::Continuation::isNew(std::string_view text)
{
    if (!seen.emplace(text).second)
        return false;
    found.add(text);
    return true;
}

void ChildrenCache::Continuation::keep(bool complete)
{
    if (complete)
        found.markComplete();
    // Passes a copy, so found keeps its contents and buffers.
    cache.keep(position, found);
}
