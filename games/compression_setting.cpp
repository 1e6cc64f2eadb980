/*
 * Defines one mutable global flag, true until some code changes it.
 */
#include "games/compression_setting.h"

bool useCompression = true;
