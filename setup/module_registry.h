#ifndef VINX_SETUP_MODULE_REGISTRY_H
#define VINX_SETUP_MODULE_REGISTRY_H

// Fills the game, node-kind and traversal registries once, each in its fixed order,
// which gives every module its number; later calls do nothing. Every program calls
// it before it builds a module by number.
void registerAllModules();

#endif
