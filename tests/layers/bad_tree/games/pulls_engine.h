#include "vocabulary/outcome.h"
#include "engine/base_node.h"
