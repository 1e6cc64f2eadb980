#ifndef VINX_ENGINE_COMPUTATION_CONTROL_H
#define VINX_ENGINE_COMPUTATION_CONTROL_H

#include <QMutex>

#include <atomic>
#include <functional>

// The only channel through which the interface thread steers a running
// computation: stop, pause, zapping to another child, and a chosen node.
//
// The lock rule of the names: a name ending in Locked takes controlMutex itself, one ending in
// Unlocked expects the caller to hold it; any other member takes it itself.
class ComputationControl {
public:
    static ComputationControl& instance();

    enum Poll { Stop = -5, Continue = -4, NextChild = -2, PreviousChild = -3, LeaveLevel = -1 };

    QMutex controlMutex;
    QMutex pauseMutex;

    void resetControl();
    void setStopRequested(bool stop);
    bool isStopRequested();
    void requestZap(int level, bool backward);
    void setRequestedNode(int id);

    int takeRequestedNode();
    void incrementDepth();
    void decrementDepth();
    int depth();
    // The branch depth for a caller that already holds controlMutex.
    int depthUnlocked() const { return branchDepth; }
    int pollControl();
    bool waitIfPausedAndCheckStop();
    // The workers that wait at their pause point. Read while holding pauseMutex, a positive
    // count means a worker is held there: it leaves the count only once it holds the mutex.
    int workersAtPause() const { return waitingAtPause.load(); }

    // Work that another thread wants done by the computation's thread between two turns,
    // where the search holds no lookup of the databases open: run once at the next turn
    // after each request. A worker of a shared run merges there what the others found.
    void setTurnHook(std::function<void()> hook);
    void requestTurnHook() { turnHookWanted.store(true, std::memory_order_release); }

private:
    ComputationControl() = default;

    int branchDepth = 0;
    int zapLevel = 0;
    bool zapBackward = false;
    bool stopRequested = false;
    int requestedNode = -1;
    std::atomic<int> waitingAtPause = 0;
    std::function<void()> turnHook;
    std::atomic<bool> turnHookWanted {false};
};

#endif
