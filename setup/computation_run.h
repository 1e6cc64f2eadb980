#ifndef VINX_SETUP_COMPUTATION_RUN_H
#define VINX_SETUP_COMPUTATION_RUN_H

#include "engine/computation_thread.h"

#include <QMutex>

#include <string>

// The life of one computation, the same for the window and the batch front end: start
// the worker thread on the committed settings, poll it without waiting, stop it (on
// request or at the positions limit), and tell how it ended. One object runs one
// computation at a time and can run the next one once the former has finished.
//
// Typical use, from the thread that owns the object:
//     run.start();
//     while (!run.poll()) { ...wait a tick, or wait(ms)... }
//     run.finish();
//     if (!run.endedByFatalError()) show(run.resultBoxText(gameName));
class ComputationRun {
public:
    ComputationRun() = default;
    // A computation still running is stopped and awaited: the worker never outlives its owner.
    ~ComputationRun();

    ComputationRun(const ComputationRun&) = delete;
    ComputationRun& operator=(const ComputationRun&) = delete;

    // The worker's choice of the minimal recursion, which the setup links to its option.
    bool& minimalRecursion() { return thread.minimalRecursion; }

    // Starts the worker on the settings that the setup committed last. The pause mutex
    // is not touched: a caller that holds it starts a run held before its first turn.
    void start();

    // One poll, which never waits on the worker: true once the computation has ended
    // (normally, stopped or by a fatal error). While it runs, asks it to stop when the
    // positions limit is reached. A worker busy with its mutex counts as running.
    bool poll();
    // Blocks up to milliseconds for the worker to end; true once it has.
    bool wait(unsigned long milliseconds);
    // Asks the running computation to stop at its next turn.
    void requestStop();
    // Why the positions limit stops the run now ("positions limit reached: N positions"),
    // or an empty text while it is not reached or is 0.
    static std::string positionsLimitReason();

    // Waits for the worker's very last step (immediate once poll() said it ended), so
    // that it can be started again.
    void finish();

    // How the last computation ended; meaningful after poll() said it ended.
    bool endedByFatalError() const { return thread.endedByFatalError; }
    static bool wasStopped();
    // The text of the result box: "Computation stopped." or the game, position and result.
    std::string resultBoxText(const std::string& gameName) const;

    // Guards the result texts that the worker writes: readers of them take it, without
    // waiting when they run in the window.
    QMutex& resultMutex() { return thread.mutex; }

private:
    ComputationThread thread;
};

#endif
