#ifndef VINX_KINDS_CHILDREN_CACHE_H
#define VINX_KINDS_CHILDREN_CACHE_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// The distinct normal forms of the children of positions met lately, by the text of the
// position: what a search found by moving and normalising, read back when it meets the
// position again. A search meets the same position again and again (the nimber search tries
// one heap after the other on it, and a position is reached by many move orders), and
// moving and normalising are most of the cost of a node. The children depend on the
// position alone, never on what the databases hold, so a kept list is always right.
// Memory is bounded: when the newer of two generations is full, the older one goes.
class ChildrenCache {
public:
    // The texts of the children of one position, packed end to end; a list is
    // incomplete when the walk that found it stopped at a losing child.
    class Children {
    public:
        std::size_t size() const { return textEnds.size(); }
        std::string_view text(std::size_t i) const;
        bool isComplete() const { return complete; }
        void add(std::string_view text);
        void markComplete() { complete = true; }
        void clear();
        std::size_t bytes() const;

    private:
        friend class ChildrenCache;
        std::string texts;
        std::vector<std::uint32_t> textEnds;
        bool complete = false;
    };

    // Carries on the walk of a position's children after the ones an earlier walk kept: it
    // tells which children are new, and at the end keeps all that were found, with the walk
    // complete or ended by a losing child. Its lists are the thread's, which keep their room.
    class Continuation {
    public:
        Continuation(ChildrenCache& cache, const std::string& position, const Children* kept);
        Continuation(const Continuation&) = delete;
        Continuation& operator=(const Continuation&) = delete;

        // True, and the child noted, when no earlier walk nor this one has met it.
        bool isNew(std::string_view text);
        void keep(bool complete);

    private:
        ChildrenCache& cache;
        const std::string& position;
    };

    static constexpr std::size_t defaultGenerationBytes = 12u << 20;

    explicit ChildrenCache(std::size_t generationBytes = defaultGenerationBytes) : generationBytes(generationBytes) {}

    // The thread's cache, emptied when another computation or another game started.
    static ChildrenCache& ofThread(unsigned computation, int game);
    // Empties the thread's cache and forgets its computation, as a fresh thread has it.
    static void resetOfThread();

    // The children kept for the position with this text, or none.
    const Children* find(const std::string& position);

    // Keeps the distinct children of a position, in the order the search met them first;
    // replaces what was kept for it. The answer is the kept list.
    const Children& keep(const std::string& position, Children children);

private:
    using Generation = std::unordered_map<std::string, Children>;
    std::size_t generationBytes;
    Generation newer;
    Generation older;
    std::size_t newerBytes = 0;
    unsigned computation = 0;
    int game = -1;

    void clear();
};

#endif
