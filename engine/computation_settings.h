#ifndef VINX_ENGINE_COMPUTATION_SETTINGS_H
#define VINX_ENGINE_COMPUTATION_SETTINGS_H

// The `part` of a computation's root, as the chosen kind's initialPart gives it; set
// by the interface when it reads the parameters, while no computation runs.
extern int rootPart;

#endif
