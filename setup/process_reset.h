#ifndef VINX_SETUP_PROCESS_RESET_H
#define VINX_SETUP_PROCESS_RESET_H

#include <string>
#include <vector>

// A piece of process-wide state that no module Interface holds, with what puts it back as a
// fresh process has it. The linked parameters need none: the reset applies the defaults of
// the modules' own Interfaces. Thread-local state is reset for the calling thread; a run's
// worker thread is new at every start.
struct Resetter {
    std::string name;
    void (*reset)();
};

// Adds a resetter; modules register theirs next to their own registration.
void registerResetter(const std::string& name, void (*reset)());
const std::vector<Resetter>& registeredResetters();

#endif
