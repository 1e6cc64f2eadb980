#ifndef VINX_APP_VERSION_H
#define VINX_APP_VERSION_H

#include <string>

// The project's version, written once in the top CMakeLists.txt.
extern const char* const vinxVersion;
// The commit the program was built from ("-dirty" when the tree differed from it), or
// "unknown" for a build outside a git tree.
extern const char* const vinxSourceRevision;

// The line that --version prints: "PROGRAM VERSION (source revision REVISION)".
std::string versionLine(const std::string& program);

#endif
