/*
 * Stores a short list of ids without a heap allocation for the first one. push_back fills first,
 * then more, and count alone tells how many ids are valid; indexing, iteration and toVector all
 * rely on more being allocated once count exceeds 1. After pushing 5, 8 and 9, first is 5, more
 * holds 8 and 9, and index 2 reads (*more)[1], which is 9.
 */
#ifndef VINX_ENGINE_PARENT_IDS_H
#define VINX_ENGINE_PARENT_IDS_H

#include <cstddef>
#include <memory>
#include <vector>

// The parents of a stored node: a growable list that holds its first id in place, since a
// node of the search tree has one parent; further ids go to a list of their own.
class ParentIds {
public:
    ParentIds() = default;
    ParentIds(const ParentIds& other) : first(other.first), count(other.count)
    {
        if (other.more)
            more = std::make_unique<std::vector<int>>(*other.more);
    }
    ParentIds(ParentIds&&) noexcept = default;
    ParentIds& operator=(const ParentIds& other)
    {
        // The copy is complete before the move assignment changes this list, so a failed
        // allocation leaves it as it was.
        if (this != &other)
            *this = ParentIds(other);
        return *this;
    }
    ParentIds& operator=(ParentIds&&) noexcept = default;

    bool empty() const { return count == 0; }
    std::size_t size() const { return count; }
    // Test empty() first: clear() leaves the old id in first.
    int front() const { return first; }
    int operator[](std::size_t index) const { return index == 0 ? first : (*more)[index - 1]; }

    void push_back(int id)
    {
        if (count == 0) {
            first = id;
        } else {
            if (!more)
                more = std::make_unique<std::vector<int>>();
            more->push_back(id);
        }
        ++count;
    }
    void clear()
    {
        count = 0;
        more.reset();
    }
    std::vector<int> toVector() const
    {
        std::vector<int> ids;
        for (std::size_t index = 0; index < count; ++index)
            ids.push_back((*this)[index]);
        return ids;
    }

    class Iterator {
    public:
        Iterator(const ParentIds* ids, std::size_t index) : ids(ids), index(index) {}
        int operator*() const { return (*ids)[index]; }
        Iterator& operator++()
        {
            ++index;
            return *this;
        }
        // A range-based for asks for !=, which C++20 derives from this operator. Only positions
        // are compared, so both iterators must belong to the same list.
        bool operator==(const Iterator& other) const { return index == other.index; }

    private:
        const ParentIds* ids;
        std::size_t index;
    };
    Iterator begin() const { return Iterator(this, 0); }
    Iterator end() const { return Iterator(this, count); }

private:
    int first = -1;
    unsigned count = 0;
    std::unique_ptr<std::vector<int>> more;
};

#endif
