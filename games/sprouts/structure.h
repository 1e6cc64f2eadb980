#ifndef VINX_GAMES_SPROUTS_STRUCTURE_H
#define VINX_GAMES_SPROUTS_STRUCTURE_H

#include "foundation/error_slot.h"
#include "games/sprouts/representation.h"
#include "games/sprouts/sprouts_codes.h"

#include <utility>
#include <vector>

// A level of the nesting made of parts of type T (a region of boundaries, a land of
// regions, a position of lands). The line and the parts are kept consistent lazily:
// a flag tells which of the two reflects the object.
template <class T>
class Structure : public Representation {
public:
    std::vector<T> r_str;
    std::uint32_t number = spr::Plane;

    // Rebuilds the line from the parts (and the surface number).
    void updateVertices()
    {
        r_vtx.clear();
        for (T& part : r_str) {
            part.makeLineCurrent();
            r_vtx.insert(r_vtx.end(), part.r_vtx.begin(), part.r_vtx.end());
        }
        if (number != spr::Plane)
            r_vtx.insert(r_vtx.end(), {spr::SurfaceMark, number});
        r_vtx.push_back(endMarker());
        vertexUpToDate = true;
    }

    // Cuts the line into parts after every end marker of T, reusing the part objects.
    // A surface block belongs to no boundary; its number is the value after 308.
    void updateStructure()
    {
        number = spr::Plane;
        std::size_t end = r_vtx.size();
        if (end > 0 && r_vtx[end - 1] == endMarker())
            --end;
        std::size_t count = 0;
        T* part = nullptr;
        for (std::size_t i = 0; i < end; ++i) {
            const std::uint32_t code = r_vtx[i];
            if (code == spr::SurfaceMark && T::marker == spr::BoundaryEnd) {
                if (i + 1 < end)
                    number = r_vtx[++i];
                continue;
            }
            if (!part)
                part = &startPart(count++);
            part->r_vtx.push_back(code);
            if (code == spr::SurfaceMark && i + 1 < end)
                part->r_vtx.push_back(r_vtx[++i]);
            else if (code == T::marker)
                part = nullptr;
        }
        if (part)
            part->r_vtx.push_back(T::marker);
        while (r_str.size() > count) {
            spareParts.push_back(std::move(r_str.back()));
            r_str.pop_back();
        }
        structureUpToDate = true;
    }

    void makeUpToDate()
    {
        if (!vertexUpToDate)
            updateVertices();
        if (!structureUpToDate)
            updateStructure();
    }

    // Called before the line is edited directly.
    void change_vertex()
    {
        if (!vertexUpToDate)
            reportError("Structure<T>::change_vertex : Attempt to change r_vtx, which is not uptodate", true);
        structureUpToDate = false;
    }

    // Called before the parts are edited.
    void change_structure()
    {
        if (!structureUpToDate)
            reportError("Structure<T>::change_structure : Attempt to change r_str, which is not uptodate", true);
        vertexUpToDate = false;
    }

    // Exchanges the part objects, spare ones included, with a store of them.
    void swapParts(std::vector<T>& parts, std::vector<T>& spare)
    {
        r_str.swap(parts);
        spareParts.swap(spare);
    }

    // Brings the line up to date when only the parts reflect the object.
    void makeLineCurrent()
    {
        if (!vertexUpToDate)
            updateVertices();
    }

private:
    // Part objects beyond the last part, kept so that their lines keep their capacity
    // when the structure is read again.
    std::vector<T> spareParts;

    T& startPart(std::size_t index)
    {
        if (index == r_str.size()) {
            if (spareParts.empty()) {
                r_str.emplace_back();
            } else {
                r_str.push_back(std::move(spareParts.back()));
                spareParts.pop_back();
            }
        }
        T& part = r_str[index];
        part.r_vtx.clear();
        part.vertexUpToDate = true;
        part.structureUpToDate = false;
        return part;
    }
};

#endif
