#include "kinds/children_cache.h"

#include "games/base_game.h"

#include <unordered_set>
#include <utility>

namespace {

// What a kept entry costs beyond its own buffers: the map node, the key and the vectors.
constexpr std::size_t entryOverhead = 120;

}

std::string_view ChildrenCache::Children::text(std::size_t i) const
{
    const std::size_t begin = i == 0 ? 0 : textEnds[i - 1];
    return std::string_view(texts).substr(begin, textEnds[i] - begin);
}

std::size_t ChildrenCache::Children::bytes() const
{
    return texts.capacity() + textEnds.capacity() * sizeof(std::uint32_t);
}

ChildrenCache& ChildrenCache::ofThread(unsigned computation, int game)
{
    thread_local ChildrenCache cache;
    if (cache.computation != computation || cache.game != game) {
        cache.clear();
        cache.computation = computation;
        cache.game = game;
    }
    return cache;
}

void ChildrenCache::clear()
{
    Generation().swap(newer);
    Generation().swap(older);
    newerBytes = 0;
}

const ChildrenCache::Children& ChildrenCache::childrenOf(const std::string& position, BaseGame& game,
                                                         BaseGame& scratch)
{
    if (const auto found = newer.find(position); found != newer.end())
        return found->second;
    if (auto found = older.find(position); found != older.end()) {
        Children children = std::move(found->second);
        older.erase(found);
        return keep(position, std::move(children));
    }
    return keep(position, computeChildren(game, scratch));
}

// Each normal form once, in the order of its first raw child.
ChildrenCache::Children ChildrenCache::computeChildren(BaseGame& game, BaseGame& scratch)
{
    thread_local std::vector<std::string> texts;
    thread_local std::unordered_set<std::string_view> seen;
    game.computeLineChildren();
    const std::size_t count = game.getLineChildren().size();
    // Room for every text at once, so that the views of the seen set stay valid.
    if (texts.size() < count)
        texts.resize(count);
    seen.clear();
    Children children;
    children.textEnds.reserve(count);
    std::size_t written = 0;
    for (const Line& raw : game.getLineChildren()) {
        scratch.setFromLine(raw);
        scratch.normalize();
        std::string& text = texts[written];
        text = scratch.toString();
        if (!seen.insert(text).second)
            continue;
        children.texts += text;
        children.textEnds.push_back(static_cast<std::uint32_t>(children.texts.size()));
        ++written;
    }
    children.texts.shrink_to_fit();
    children.textEnds.shrink_to_fit();
    return children;
}

const ChildrenCache::Children& ChildrenCache::keep(const std::string& position, Children children)
{
    const std::size_t bytes = children.bytes() + position.size() + entryOverhead;
    if (newerBytes + bytes > generationBytes) {
        older.swap(newer);
        Generation().swap(newer);
        newerBytes = 0;
    }
    newerBytes += bytes;
    return newer.emplace(position, std::move(children)).first->second;
}
