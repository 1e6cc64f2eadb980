#include "engine/computation_settings.h"

int chosenKind = 0;
int chosenTraversal = 0;
int rootPart = 0;
bool isCheck = false;
int randomCheckCycles = 0;
bool normalCheckLast = false;

bool isRandomCheckMode()
{
    return isCheck && (randomCheckCycles > 1 || (randomCheckCycles == 1 && !normalCheckLast));
}
