/*
 * Keeps a line with its sorted, distinct children, which are later handed on with an end marker
 * appended, leaving the set empty.
 */
#include "games/sprouts/representation.h"

#include "games/sprouts/normal_form.h"

void Representation::setLine(const Line& line)
{
    r_vtx = line;
    vertexUpToDate = true;
    structureUpToDate = false;
}

void Representation::rename_in_order(int kind)
{
    renameLettersInOrder(r_vtx.data(), r_vtx.data() + r_vtx.size(), kind);
}

void Representation::addChild(const Line& line)
{
    // The lower bound reveals a duplicate and doubles as the insertion hint.
    const auto place = children.lower_bound(line);
    if (place != children.end() && *place == line)
        return;
    Line child;
    child.reserve(line.size() + 2);
    child.assign(line.begin(), line.end());
    children.emplace_hint(place, std::move(child));
}

void Representation::handChildrenOn(std::set<Line>& to, std::uint32_t endMarker)
{
    while (!children.empty()) {
        // Keys inside a set are const; extracting the node lets its line change, and one already
        // in the target is dropped.
        auto node = children.extract(children.begin());
        node.value().push_back(endMarker);
        to.insert(to.end(), std::move(node));
    }
}

void Representation::handChildrenOn(LineList& to, std::uint32_t endMarker)
{
    for (const Line& child : children) {
        to.append(child);
        to.append(endMarker);
        to.endItem();
    }
    children.clear();
}
