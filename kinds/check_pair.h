#ifndef VINX_KINDS_CHECK_PAIR_H
#define VINX_KINDS_CHECK_PAIR_H

#include "foundation/interface.h"

// The check settings every kind's tab offers: "Activate check" and the number of
// random check cycles, beside the database buttons.
void addCheckParameters(Interface& interface);

// Before a further random check cycle: prints the sizes of the normal base and its
// check twin, then makes the twin the normal base.
void handOverCheckTwin(int normalBase);

#endif
