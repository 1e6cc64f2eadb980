#ifndef VINX_GUI_ROW_COLORS_H
#define VINX_GUI_ROW_COLORS_H

#include <QColor>

#include <string>

// The colour guide of the computing-branch and search-tree views: the kinds and
// the store name the colour of a row, and counts of unknown children are coloured
// on a scale from red (one left) to fading greens (ten left).

// A colour named by a kind or the store; any name outside the guide is a standard (SVG) colour name.
QColor colorFromName(const std::string& name);
// The colour of a number of unknown children; transparent outside 1..10.
QColor colorForCount(int count);

#endif
