#ifndef VINX_TESTS_CHILD_SETS_H
#define VINX_TESTS_CHILD_SETS_H

#include "games/line.h"
#include "games/packed_list.h"

#include <set>
#include <string>

// The children of a game as sets, to compare with what a test expects.
inline std::set<Line> lineSet(const LineList& lines)
{
    std::set<Line> set;
    for (const std::span<const std::uint32_t> line : lines)
        set.emplace(line.begin(), line.end());
    return set;
}

inline std::set<std::string> textSet(const TextList& texts)
{
    std::set<std::string> set;
    for (const std::string_view text : texts)
        set.emplace(text);
    return set;
}

#endif
