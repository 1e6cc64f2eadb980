/*
 * Defines the version text from the build's VINX_VERSION macro and formats the version line.
 */
#include "app/version.h"

const char* const vinxVersion = VINX_VERSION;

std::string versionLine(const std::string& program)
{
    return program + " " + vinxVersion + " (source revision " + vinxSourceRevision + ")";
}
