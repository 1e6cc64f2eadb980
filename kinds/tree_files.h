#ifndef VINX_KINDS_TREE_FILES_H
#define VINX_KINDS_TREE_FILES_H

#include "bases/base_file.h"

#include <string>

class BaseMerger;

// Loads a database file. A file of a tree database is read aside first and taken only
// when it holds sound trees that fit the tree database it goes with: tree identifiers
// mean something only inside one children database, and a positions file from one run
// read with a children file from another would give wrong misère values in silence.
// A refused file leaves every database as it was. A file of losing misère complexes is
// refused when it names trees that the loaded children database does not hold. Other
// files load as loadBaseFile does.
LoadOutcome loadDatabaseFile(const QString& fileName, int index, BaseMerger* merger);

// Why the positions and children databases of a mode, or the losing misère complexes and
// the reduced trees, do not fit together, or an empty text when they do (every tree they
// name has its children entry, with its outcome letter).
std::string treeBasesMismatch();

#endif
