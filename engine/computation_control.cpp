/*
 * Keeps stop, zap and node requests under controlMutex until the search asks for them. The depth
 * counted by the search tells pollControl how a zap's level relates to the current branch. Pausing
 * has its own mutex, so requests can still be made while a searcher waits.
 */
#include "engine/computation_control.h"

ComputationControl& ComputationControl::instance()
{
    static ComputationControl control;
    return control;
}

void ComputationControl::resetControl()
{
    QMutexLocker lock(&controlMutex);
    branchDepth = 0;
    zapLevel = 0;
    zapBackward = false;
    stopRequested = false;
    requestedNode = -1;
}

void ComputationControl::setStopRequested(bool stop)
{
    QMutexLocker lock(&controlMutex);
    stopRequested = stop;
}

bool ComputationControl::isStopRequested()
{
    QMutexLocker lock(&controlMutex);
    return stopRequested;
}

void ComputationControl::requestZap(int level, bool backward)
{
    QMutexLocker lock(&controlMutex);
    // A pending zap wins over later ones until pollControl or resetControl clears it.
    if (zapLevel != 0)
        return;
    zapLevel = level;
    zapBackward = backward;
}

void ComputationControl::setRequestedNode(int id)
{
    QMutexLocker lock(&controlMutex);
    requestedNode = id;
}

int ComputationControl::takeRequestedNode()
{
    QMutexLocker lock(&controlMutex);
    const int id = requestedNode;
    requestedNode = -1;
    return id;
}

void ComputationControl::incrementDepth()
{
    QMutexLocker lock(&controlMutex);
    ++branchDepth;
}

void ComputationControl::decrementDepth()
{
    QMutexLocker lock(&controlMutex);
    if (branchDepth > 0)
        --branchDepth;
}

int ComputationControl::depth()
{
    QMutexLocker lock(&controlMutex);
    return branchDepth;
}

int ComputationControl::pollControl()
{
    QMutexLocker lock(&controlMutex);
    if (stopRequested)
        return Stop;
    if (zapLevel == 0)
        return Continue;
    // The request stays pending while the search climbs: with zapLevel 2 and depth 4, LeaveLevel
    // is returned at depths 4 and 3, and the zap is consumed at 2.
    if (zapLevel < branchDepth)
        return LeaveLevel;
    const bool atLevel = zapLevel == branchDepth;
    const bool backward = zapBackward;
    zapLevel = 0;
    zapBackward = false;
    if (!atLevel)
        return Continue;
    return backward ? PreviousChild : NextChild;
}

void ComputationControl::setTurnHook(std::function<void()> hook)
{
    QMutexLocker lock(&controlMutex);
    turnHook = std::move(hook);
    turnHookWanted.store(false, std::memory_order_relaxed);
}

bool ComputationControl::waitIfPausedAndCheckStop()
{
    // The cheap load spares most calls the exchange, which lets a single thread take each request.
    if (turnHookWanted.load(std::memory_order_relaxed) && turnHookWanted.exchange(false, std::memory_order_acquire)) {
        std::function<void()> hook;
        {
            // Copied under the lock but run outside it, so the hook can call the control's methods
            // without deadlock.
            QMutexLocker lock(&controlMutex);
            hook = turnHook;
        }
        if (hook)
            hook();
    }
    ++waitingAtPause;
    // Blocks while another thread holds pauseMutex; waitingAtPause counts the threads held here.
    QMutexLocker pause(&pauseMutex);
    --waitingAtPause;
    QMutexLocker lock(&controlMutex);
    return stopRequested;
}
