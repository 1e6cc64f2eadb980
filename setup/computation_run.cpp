/*
 * Runs the worker thread through one computation and tells how it ended. start() clears the shared
 * control and raises the running flag; poll() later reads that flag without blocking and turns a
 * reached positions limit into a stop request. The request lives in the ComputationControl
 * singleton, not in this object, and wasStopped() reads it back from there.
 */
#include "setup/computation_run.h"

#include "bases/base_registry.h"
#include "engine/computation_control.h"
#include "engine/general_options.h"
#include "setup/computation_setup.h"

#include <cstdint>

ComputationRun::~ComputationRun()
{
    if (!thread.isRunning())
        return;
    requestStop();
    thread.wait();
}

void ComputationRun::start()
{
    ComputationControl& control = ComputationControl::instance();
    control.resetControl();
    control.setStopRequested(false);
    {
        // The flag goes up before the thread starts: a poll() right after start() would otherwise
        // find it down and report an ended run.
        QMutexLocker lock(&thread.mutex);
        thread.running = true;
        thread.endedByFatalError = false;
    }
    thread.start(QThread::NormalPriority);
}

// A thread ended by a fatal error never clears its running flag: it has ended all the
// same.
bool ComputationRun::poll()
{
    if (!thread.mutex.tryLock())
        return false;
    const bool ended = !thread.running || thread.endedByFatalError;
    thread.mutex.unlock();
    // Asked only of a run still going: a late request would make wasStopped() call a completed run
    // stopped.
    if (!ended && !positionsLimitReason().empty())
        requestStop();
    return ended;
}

bool ComputationRun::wait(unsigned long milliseconds) { return thread.wait(milliseconds); }

void ComputationRun::requestStop() { ComputationControl::instance().setStopRequested(true); }

std::string ComputationRun::positionsLimitReason()
{
    if (positionsLimit <= 0)
        return {};
    const std::uint64_t positions = static_cast<std::uint64_t>(BaseRegistry::instance().totalPositions());
    // The limit counts millions: with 3, a run goes on at 2999999 positions and stops at 3000000.
    // Widening before the product keeps it from overflowing an int.
    if (positions < static_cast<std::uint64_t>(positionsLimit) * 1000000)
        return {};
    return "positions limit reached: " + std::to_string(positions) + " positions";
}

// The thread clears its flag as its very last step, so waiting for it is immediate.
void ComputationRun::finish()
{
    thread.wait();
}

bool ComputationRun::wasStopped() { return ComputationControl::instance().isStopRequested(); }

std::string ComputationRun::resultBoxText(const std::string& gameName) const
{
    return ComputationSetup::resultBoxText(gameName, wasStopped());
}
