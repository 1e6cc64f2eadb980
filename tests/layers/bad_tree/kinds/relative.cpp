#include "../setup/module_registry.h"
