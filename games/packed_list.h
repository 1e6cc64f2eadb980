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

    std::size_t size() const { return order.size(); }
    bool empty() const { return order.empty(); }
    Item operator[](std::size_t index) const { return stored(order[index]); }
    Iterator begin() const { return Iterator(this, 0); }
    Iterator end() const { return Iterator(this, order.size()); }

    void clear()
    {
        values.clear();
        ends.clear();
        order.clear();
    }
    void add(Item item)
    {
        append(item);
        endItem();
    }
    // Adds an item made of the values added since the last one ended.
    void append(Value value) { values.push_back(value); }
    void append(Item part) { values.insert(values.end(), part.begin(), part.end()); }
    void endItem()
    {
        order.push_back(static_cast<std::uint32_t>(ends.size()));
        ends.push_back(static_cast<std::uint32_t>(values.size()));
    }

    // Puts the items in increasing order (values compared as unsigned, a prefix first) and
    // keeps one of each run of equal items. Only their order is sorted: the values stay
    // where they were added, so that no second buffer is needed.
    void sortAndMerge()
    {
        std::sort(order.begin(), order.end(), [this](std::uint32_t a, std::uint32_t b) {
            return less(stored(a), stored(b));
        });
        order.erase(std::unique(order.begin(), order.end(),
                                [this](std::uint32_t a, std::uint32_t b) { return same(stored(a), stored(b)); }),
                    order.end());
    }

    friend bool operator==(const PackedList& a, const PackedList& b)
    {
        return std::equal(a.begin(), a.end(), b.begin(), b.end(), same);
    }

private:
    std::vector<Value> values;
    std::vector<std::uint32_t> ends;
    // The items in their order, by the number of their addition.
    std::vector<std::uint32_t> order;

    Item stored(std::uint32_t number) const
    {
        const std::uint32_t begin = number == 0 ? 0 : ends[number - 1];
        return Item(values.data() + begin, ends[number] - begin);
    }
    static bool less(Item a, Item b)
    {
        if constexpr (std::is_same_v<Item, std::string_view>)
            return a < b;
        else
            return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end());
    }
    static bool same(Item a, Item b) { return std::equal(a.begin(), a.end(), b.begin(), b.end()); }
};

using LineList = PackedList<std::uint32_t, std::span<const std::uint32_t>>;
using TextList = PackedList<char, std::string_view>;

#endif
