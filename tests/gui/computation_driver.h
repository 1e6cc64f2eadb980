#ifndef VINX_TESTS_GUI_COMPUTATION_DRIVER_H
#define VINX_TESTS_GUI_COMPUTATION_DRIVER_H

#include "setup/computation_run.h"
#include "setup/computation_setup.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

using Settings = std::vector<std::pair<std::string, std::string>>;

// Runs a real computation in its worker thread as the window starts it, and holds
// or releases it through the pause mutex as the "Pause" button does.
class ComputationDriver {
public:
    ComputationDriver();
    // Stops a computation still running and waits for its thread.
    ~ComputationDriver();

    // Commits the named modules with the parameters given by link name, and empties
    // the databases, so that the run starts from nothing.
    void choose(const std::string& game, const std::string& kind, const std::string& traversal,
                const Settings& settings);
    // Commits the chosen modules again, as the window does before it reads them.
    void commit();
    // Starts the thread; a paused start holds it before its first turn.
    void start(bool paused);
    void pause();
    void resume();
    bool isPaused() const { return paused; }

    // Lets the paused engine run until the condition holds while it is held again;
    // false when the computation ended or the time ran out first.
    bool runUntil(const std::function<bool()>& condition, int timeoutMs = 20000);
    // Lets the paused engine run until it has begun at least that many more turns.
    bool runTurns(int turns);
    // Waits until the paused engine is held at its pause point, or has ended.
    void waitUntilHeld();

    // Releases the engine and waits for the end of the computation; false on timeout.
    bool finish(int timeoutMs = 60000);
    std::string result() const;
    bool isRunning();

    static int iterations();
    static std::vector<int> branch();

private:
    ComputationRun run;
    ComputationSetup setup;
    bool paused = false;
    int kind = 0;
    int game = 0;
    int traversal = 0;
};

#endif
