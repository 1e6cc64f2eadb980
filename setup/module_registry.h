#ifndef VINX_SETUP_MODULE_REGISTRY_H
#define VINX_SETUP_MODULE_REGISTRY_H

// Fills the game, node-kind and traversal registries once, each in the fixed order of the
// numbers in vocabulary/module_numbers.h (checked in Debug builds); later calls do nothing. Every program calls
// it before it builds a module by number.
void registerAllModules();

#endif
