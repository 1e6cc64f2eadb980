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
