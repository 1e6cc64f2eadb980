/*
 * Defines the single shared compression flag, which starts switched on.
 */
#include "vocabulary/compression_setting.h"

bool useCompression = true;
