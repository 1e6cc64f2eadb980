#ifndef VINX_KINDS_CHECK_PAIR_H
#define VINX_KINDS_CHECK_PAIR_H

#include "foundation/interface.h"

#include <string>

// The check settings every kind's tab offers: "Activate check" and the number of
// random check cycles, beside the database buttons.
void addCheckParameters(Interface& interface);

// Adds a database pair to a kind's tab, on one row: the normal base in the first column,
// named prefix + "Base", and its check twin in the second, named prefix + "Check".
void addDatabasePair(Interface& interface, int normalBase, int row, const std::string& prefix);

// Before a further random check cycle: prints the sizes of the normal base and its
// check twin, then makes the twin the normal base.
void handOverCheckTwin(int normalBase);

#endif
