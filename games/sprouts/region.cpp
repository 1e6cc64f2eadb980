/*
 * Applies the normal-form line steps to a region's own line, made current first.
 */
#include "games/sprouts/region.h"

#include "games/sprouts/normal_form.h"

void Region_spr::canonicalRegion()
{
    makeLineCurrent();
    change_vertex();
    canonicalizeRegionLine(r_vtx);
}

void Region_spr::distinguish_vertices()
{
    makeLineCurrent();
    change_vertex();
    distinguishRegionLetters(r_vtx);
}
