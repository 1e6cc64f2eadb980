#ifndef VINX_GAMES_PACKED_LIST_H
#define VINX_GAMES_PACKED_LIST_H

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <numeric>
#include <span>
#include <string_view>
#include <type_traits>
#include <vector>

// A list of lines or texts packed end to end in one buffer. A game fills it with its
// children, then sorts it and merges equal items, which gives the order and the items of
// a set of them; the buffers keep their room from one position to the next.
template <typename Value, typename Item>
class PackedList {
public:
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Item;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = Item;

        Iterator() = default;
        Iterator(const PackedList* list, std::size_t index) : list(list), index(index) {}
        Item operator*() const { return (*list)[index]; }
        Iterator& operator++()
        {
            ++index;
            return *this;
        }
        Iterator operator++(int)
        {
            Iterator before = *this;
            ++index;
            return before;
        }
        bool operator==(const Iterator& other) const { return index == other.index; }

    private:
        const PackedList* list = nullptr;
        std::size_t index = 0;
    };

    std::size_t size() const { return ends.size(); }
    bool empty() const { return ends.empty(); }
    Item operator[](std::size_t index) const
    {
        const std::uint32_t begin = index == 0 ? 0 : ends[index - 1];
        return Item(values.data() + begin, ends[index] - begin);
    }
    Iterator begin() const { return Iterator(this, 0); }
    Iterator end() const { return Iterator(this, ends.size()); }

    void clear()
    {
        values.clear();
        ends.clear();
    }
    void add(Item item)
    {
        values.insert(values.end(), item.begin(), item.end());
        ends.push_back(static_cast<std::uint32_t>(values.size()));
    }
    // Adds an item made of the values added since the last one ended.
    void append(Value value) { values.push_back(value); }
    void append(Item part) { values.insert(values.end(), part.begin(), part.end()); }
    void endItem() { ends.push_back(static_cast<std::uint32_t>(values.size())); }

    // Puts the items in increasing order (values compared as unsigned, a prefix first) and
    // keeps one of each run of equal items.
    void sortAndMerge();

    friend bool operator==(const PackedList& a, const PackedList& b)
    {
        return a.values == b.values && a.ends == b.ends;
    }

private:
    std::vector<Value> values;
    std::vector<std::uint32_t> ends;
    // Room for the sort.
    std::vector<std::uint32_t> order;
    std::vector<Value> sortedValues;
    std::vector<std::uint32_t> sortedEnds;

    static bool less(Item a, Item b)
    {
        if constexpr (std::is_same_v<Item, std::string_view>)
            return a < b;
        else
            return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end());
    }
    static bool same(Item a, Item b) { return std::equal(a.begin(), a.end(), b.begin(), b.end()); }
};

template <typename Value, typename Item>
void PackedList<Value, Item>::sortAndMerge()
{
    const std::size_t count = ends.size();
    order.resize(count);
    std::iota(order.begin(), order.end(), 0u);
    std::sort(order.begin(), order.end(), [this](std::uint32_t a, std::uint32_t b) {
        return less((*this)[a], (*this)[b]);
    });
    sortedValues.clear();
    sortedEnds.clear();
    for (std::size_t i = 0; i < count; ++i) {
        const Item item = (*this)[order[i]];
        if (i > 0 && same(item, (*this)[order[i - 1]]))
            continue;
        sortedValues.insert(sortedValues.end(), item.begin(), item.end());
        sortedEnds.push_back(static_cast<std::uint32_t>(sortedValues.size()));
    }
    values.swap(sortedValues);
    ends.swap(sortedEnds);
}

using LineList = PackedList<std::uint32_t, std::span<const std::uint32_t>>;
using TextList = PackedList<char, std::string_view>;

#endif
