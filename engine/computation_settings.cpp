#include "engine/computation_settings.h"

int rootPart = 0;
