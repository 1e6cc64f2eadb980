#ifndef VINX_KINDS_MISERE_COMPLEX_H
#define VINX_KINDS_MISERE_COMPLEX_H

#include "games/line.h"
#include "kinds/rct.h"

#include <string>

// A sum played in misère: the position of line, whose trees are not known, the trees of
// the components that are known, and a nim-heap of size 1 when parity is set.
struct MisereComplex {
    Line line;
    bool parity = false;
    // A multiset in ascending order: equal components give equal records.
    RctSet rcts;

    // The complex text, also its database key: the line's text, a blank, the parity
    // digit, a blank and the record texts separated by blanks.
    std::string text(const std::string& lineText) const;
    // What the text adds to the line's: " 1 4-17-W 4-17-W".
    std::string treesText() const;
    // The sum of the depths of its trees, counted with their multiplicity.
    int treeDepths() const;
};

#endif
