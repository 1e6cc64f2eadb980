/*
 * Keeps the resetters in one list, created at first use, in order of registration.
 */
#include "setup/process_reset.h"

namespace {

std::vector<Resetter>& resetters()
{
    static std::vector<Resetter> list;
    return list;
}

}

void registerResetter(const std::string& name, void (*reset)()) { resetters().push_back({name, reset}); }

const std::vector<Resetter>& registeredResetters() { return resetters(); }
