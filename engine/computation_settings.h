#ifndef VINX_ENGINE_COMPUTATION_SETTINGS_H
#define VINX_ENGINE_COMPUTATION_SETTINGS_H

// Process-wide settings of a computation, written by the interface thread only
// while no computation runs, and read by the engine, the kinds and the games.
extern int chosenKind;
extern int chosenTraversal;
extern int rootPart;
extern bool isCheck;
extern int randomCheckCycles;
extern bool normalCheckLast;
// A worker of a shared run computes one position after another on the same settings and
// databases: the searches' own tables (the DF-PN table, the bit-board table) then stay
// from one computation to the next instead of starting empty, as one search keeps them.
extern bool keepSearchTables;

// Back to the values of a process that has not started a computation yet.
void resetComputationSettings();

// True while the children of a check computation are ordered at random.
bool isRandomCheckMode();

#endif
