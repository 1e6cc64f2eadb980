#include "computation_harness.h"

#include "engine/computation_control.h"
#include "setup/computation_run.h"
#include "setup/computation_setup.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QThread>

#include <string>

namespace {

// Chooses a Cram board for the Nimber kind, from empty databases, as the window commits it.
void chooseCram(ComputationSetup& setup, int rows, int columns)
{
    const int game = setup.findGame("Cram");
    const int kind = setup.findKind("Nimber");
    const int traversal = setup.findTraversal("Alpha-beta");
    for (const auto& [key, value] : cramSettings({rows, columns, 0}, {{"computeOutcome", "false"}}))
        ASSERT_EQ(setup.setParameter(key, value, kind, game, traversal), "") << key;
    ASSERT_EQ(setup.commit(kind, game, traversal), "");
    purgeAllBases();
}

// Polls as the window's timer does; false when the run has not ended within the time.
bool pollToEnd(ComputationRun& run)
{
    QElapsedTimer clock;
    clock.start();
    while (!run.poll()) {
        if (clock.elapsed() > 30000)
            return false;
        QThread::msleep(5);
    }
    run.finish();
    return true;
}

}

// The run is held before its first turn, asked to stop, then computes the next board
// to its end: one object serves computation after computation.
TEST(ComputationRun, StopsOnRequestAndRunsTheNextComputationToItsResult)
{
    ComputationRun run;
    ComputationSetup setup(run.minimalRecursion());
    chooseCram(setup, 4, 4);
    QMutex& pause = ComputationControl::instance().pauseMutex;
    pause.lock();
    run.start();
    EXPECT_FALSE(run.poll());
    run.requestStop();
    pause.unlock();
    ASSERT_TRUE(pollToEnd(run));
    EXPECT_FALSE(run.endedByFatalError());
    EXPECT_TRUE(ComputationRun::wasStopped());
    EXPECT_EQ(run.resultBoxText("Cram"), "Computation stopped.");

    chooseCram(setup, 3, 4);
    run.start();
    ASSERT_TRUE(pollToEnd(run));
    EXPECT_FALSE(ComputationRun::wasStopped());
    EXPECT_EQ(run.resultBoxText("Cram"), "Game     : Cram\nPosition : " + cramBoard(3, 4)
                                             + "\nResult    : nimber=" + std::to_string(bruteCramNimber(3, 4, 0)) + "\n");
}
