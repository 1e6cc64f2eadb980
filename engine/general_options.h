#ifndef VINX_ENGINE_GENERAL_OPTIONS_H
#define VINX_ENGINE_GENERAL_OPTIONS_H

#include "foundation/interface.h"
#include "vocabulary/compression_setting.h"

// Options of the whole program rather than of one module.
extern int refreshTime;
extern int positionsLimit;
extern bool traceWithGraphics;

// The "General options" panel; minimalRecursion belongs to the computation thread.
Interface generalOptionsInterface(bool& minimalRecursion);

#endif
