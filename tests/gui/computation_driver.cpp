#include "computation_driver.h"

#include "bases/base_registry.h"
#include "engine/computation_control.h"
#include "engine/node_store.h"
#include "foundation/error_slot.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <iostream>

namespace {

ComputationControl& control() { return ComputationControl::instance(); }

}

// setup is built from a part of run, so run must stay declared before it in the class.
ComputationDriver::ComputationDriver() : setup(run.minimalRecursion()) {}

ComputationDriver::~ComputationDriver()
{
    // The stop is requested before the release, so that the engine can find it once it moves
    // again. An engine still held by the mutex could not reach its end, and finish would keep
    // waiting.
    run.requestStop();
    resume();
    run.finish();
}

void ComputationDriver::choose(const std::string& gameName, const std::string& kindName,
                               const std::string& traversalName, const Settings& settings)
{
    this->game = setup.findGame(gameName);
    this->kind = setup.findKind(kindName);
    this->traversal = setup.findTraversal(traversalName);
    for (const auto& [key, value] : settings) {
        // A refused parameter is only printed; the ones after it are still set and the choice is
        // still committed.
        const std::string error = setup.setParameter(key, value, kind, game, traversal);
        if (!error.empty())
            std::cout << "ComputationDriver : " << error << std::endl;
    }
    commit();
    BaseRegistry& registry = BaseRegistry::instance();
    for (int index = 0; index < registry.baseCount(); ++index)
        registry.purgeBase(index);
}

void ComputationDriver::commit() { setup.commit(kind, game, traversal); }

void ComputationDriver::start(bool startPaused)
{
    // The mutex is locked before the thread starts, or the engine could take its first turns
    // unhindered.
    if (startPaused)
        pause();
    run.start();
}

void ComputationDriver::pause()
{
    if (paused)
        return;
    control().pauseMutex.lock();
    paused = true;
}

void ComputationDriver::resume()
{
    if (!paused)
        return;
    control().pauseMutex.unlock();
    paused = false;
}

int ComputationDriver::iterations() { return NodeStore::instance().statistics().iterations; }

std::vector<int> ComputationDriver::branch() { return NodeStore::instance().branch.ids(); }

// The engine runs on for a turn or so between the check and the pause: the condition
// must still hold once it is held, else it runs again.
bool ComputationDriver::runUntil(const std::function<bool()>& condition, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (isRunning() && clock.elapsed() < timeoutMs) {
        resume();
        while (isRunning() && clock.elapsed() < timeoutMs && !condition())
            QThread::usleep(200);
        pause();
        waitUntilHeld();
        if (condition())
            return true;
    }
    return false;
}

bool ComputationDriver::runTurns(int turns)
{
    const int target = iterations() + turns;
    return runUntil([target] { return iterations() >= target; });
}

// The worker counts itself at its pause point before it blocks there, and leaves the
// count only once it holds the mutex that this driver holds: no quiet time to guess.
void ComputationDriver::waitUntilHeld()
{
    while (paused && isRunning() && control().workersAtPause() == 0)
        QThread::usleep(100);
}

bool ComputationDriver::finish(int timeoutMs)
{
    resume();
    QElapsedTimer clock;
    clock.start();
    while (!run.wait(10)) {
        // Errors are served in this thread between the short waits, as it does nothing else until
        // the run ends.
        ErrorSlot::instance().serve();
        if (clock.elapsed() > timeoutMs)
            return false;
    }
    return true;
}

std::string ComputationDriver::result() const { return resultText; }

bool ComputationDriver::isRunning() { return !run.poll(); }
