#ifndef VINX_GUI_ROW_COLORS_H
#define VINX_GUI_ROW_COLORS_H

#include "engine/node_row.h"

#include <QColor>

#include <string>

// The colour guide of the computing-branch and search-tree views: the kinds and
// the store name the colour of a row, and counts of unknown children are coloured
// on a scale from red (one left) to fading greens (ten left).

// A colour named by a kind or the store; any name outside the guide is a standard (SVG) colour name.
QColor colorFromName(const std::string& name);
// A computing-branch row: blue when a check ranks it losing, else light green for the node
// chosen for the proof-number search, else the kind's colour (transparent without one).
QColor branchRowColor(const NodeRow& row);
// A search-tree row: light green for the chosen node, else blue on the computing branch.
QColor treeRowColor(const NodeRow& row);
// The colour of a number of unknown children; transparent outside 1..10.
QColor colorForCount(int count);

#endif
