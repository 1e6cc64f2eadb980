#ifndef VINX_GAMES_SPROUTS_REPRESENTATION_H
#define VINX_GAMES_SPROUTS_REPRESENTATION_H

#include "games/line.h"
#include "games/packed_list.h"

#include <cstdint>
#include <set>

// One level of the nesting of a Sprouts position (boundary, region, land, position):
// its line, ended by its own end marker, and the children the moves found for it.
class Representation {
public:
    Line r_vtx;
    std::set<Line> children;
    bool vertexUpToDate = true;
    bool structureUpToDate = false;

    Representation() = default;
    Representation(const Representation&) = default;
    Representation(Representation&&) noexcept = default;
    Representation& operator=(const Representation&) = default;
    Representation& operator=(Representation&&) noexcept = default;
    virtual ~Representation() = default;

    virtual std::uint32_t endMarker() const = 0;

    // Replaces the line; the parts, if any, must be read again from it.
    void setLine(const Line& line);

    // Adds a child line once, with room for the two end markers that the levels above
    // append to it.
    void addChild(const Line& line);

    // Moves every child into the given set with the value appended, without copying lines.
    void handChildrenOn(std::set<Line>& to, std::uint32_t endMarker);
    // Adds every child to the list with the value appended, and forgets them.
    void handChildrenOn(LineList& to, std::uint32_t endMarker);

    // Numbers the letters of one class (0: 1-boundary, 1: 2-boundary, 2: 2-region
    // and new letters) in the order of their first appearance in the line.
    void rename_in_order(int kind);

    // Whether the line holds a letter of the class for which the predicate is true.
    template <class Predicate>
    bool holdsLetter(Predicate isOfClass) const
    {
        for (std::uint32_t code : r_vtx)
            if (isOfClass(code))
                return true;
        return false;
    }
};

#endif
