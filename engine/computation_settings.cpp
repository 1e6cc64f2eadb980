/*
 * Gives the settings their start values and their reset values from one struct, so that the two
 * agree, and tells from the check settings whether a run orders children at random.
 */
#include "engine/computation_settings.h"

namespace {

struct Defaults {
    int chosenKind = 0;
    int chosenTraversal = 0;
    int rootPart = 0;
    bool isCheck = false;
    int randomCheckCycles = 0;
    bool normalCheckLast = false;
    bool keepSearchTables = false;
};

}

int chosenKind = Defaults().chosenKind;
int chosenTraversal = Defaults().chosenTraversal;
int rootPart = Defaults().rootPart;
bool isCheck = Defaults().isCheck;
int randomCheckCycles = Defaults().randomCheckCycles;
bool normalCheckLast = Defaults().normalCheckLast;
bool keepSearchTables = Defaults().keepSearchTables;

void resetComputationSettings()
{
    const Defaults defaults;
    chosenKind = defaults.chosenKind;
    chosenTraversal = defaults.chosenTraversal;
    rootPart = defaults.rootPart;
    isCheck = defaults.isCheck;
    randomCheckCycles = defaults.randomCheckCycles;
    normalCheckLast = defaults.normalCheckLast;
    keepSearchTables = defaults.keepSearchTables;
}

bool isRandomCheckMode()
{
    // compute() counts randomCheckCycles down after each run: from 3 with normalCheckLast set, the
    // runs at 3 and 2 are random and the one at 1 is normal.
    return isCheck && (randomCheckCycles > 1 || (randomCheckCycles == 1 && !normalCheckLast));
}
