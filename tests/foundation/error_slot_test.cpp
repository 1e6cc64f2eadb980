/*
 * Checks how an error raised in a worker thread is handed to the thread that shows it. The worker
 * reports and blocks; the test waits until the error is pending and then serves it, which shows it
 * to the attached receiver and releases the worker. An ordinary report then returns, while a fatal
 * one throws in the worker. Without a receiver the message goes to stderr and nobody waits.
 */
#include "foundation/error_slot.h"
#include "foundation/fatal_error.h"

#include <gtest/gtest.h>

#include <QThread>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// Records what it was shown; attached for the lifetime of one test.
class RecordingReceiver : public ErrorReceiver {
public:
    // The slot is given a pointer to this object, so the destructor has to detach it again.
    RecordingReceiver() { ErrorSlot::instance().attachReceiver(this); }
    ~RecordingReceiver() override { ErrorSlot::instance().detachReceiver(this); }

    void showError(const std::string& message, bool fatal) override
    {
        shown.push_back((fatal ? "fatal:" : "error:") + message);
    }

    // Filled in the test's own thread, either from serve or by a direct report, so it needs no
    // lock.
    std::vector<std::string> shown;
};

bool errorPending()
{
    return ErrorSlot::instance().isPending();
}

// Spins without a time limit, so it may only be called when a worker is bound to report.
void waitForPendingError()
{
    while (!errorPending())
        std::this_thread::yield();
}

// Runs one report in its own thread. Either resumed is set, when reportError returns, or ended,
// when it throws FatalError. The thread writes into this object, so a test waits for it before the
// Worker goes out of scope.
struct Worker {
    std::atomic<bool> resumed{false};
    std::atomic<bool> ended{false};
    std::unique_ptr<QThread> thread;

    explicit Worker(bool fatal, const std::string& message = "Too big nimber in Node::resultIsComplete")
    {
        // The message is captured by copy, because the constructor's reference may be gone when
        // the thread reads it.
        thread.reset(QThread::create([this, fatal, message] {
            try {
                reportError(message, fatal);
                resumed = true;
            } catch (const FatalError&) {
                ended = true;
            }
        }));
        thread->start();
    }
};

}

TEST(ErrorSlot, WorkerBlocksUntilTheReceiverHasShownTheError)
{
    RecordingReceiver receiver;
    Worker worker(false, "A letter has no second occurrence");
    waitForPendingError();
    // Gives a worker that failed to block enough time to set resumed.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(worker.resumed);

    ErrorSlot::instance().serve();
    ASSERT_TRUE(worker.thread->wait(10000));
    EXPECT_TRUE(worker.resumed);
    EXPECT_EQ(receiver.shown, std::vector<std::string>{"error:A letter has no second occurrence"});
    EXPECT_FALSE(errorPending());
}

TEST(ErrorSlot, FatalErrorEndsTheWorkerAfterItWasShown)
{
    RecordingReceiver receiver;
    Worker worker(true);
    waitForPendingError();
    ErrorSlot::instance().serve();
    ASSERT_TRUE(worker.thread->wait(10000));
    EXPECT_TRUE(worker.ended);
    EXPECT_FALSE(worker.resumed);
    EXPECT_EQ(receiver.shown, std::vector<std::string>{"fatal:Too big nimber in Node::resultIsComplete"});
}

TEST(ErrorSlot, ReportFromTheReceivingThreadIsShownAtOnce)
{
    RecordingReceiver receiver;
    reportError("shown now", false);
    // In the receiving thread even a fatal report returns; an exception here would fail the test.
    reportError("fatal but shown now", true);
    EXPECT_EQ(receiver.shown, (std::vector<std::string>{"error:shown now", "fatal:fatal but shown now"}));
    EXPECT_FALSE(errorPending());
}

TEST(ErrorSlot, ServingWithNothingPendingShowsNothing)
{
    RecordingReceiver receiver;
    ErrorSlot::instance().serve();
    EXPECT_TRUE(receiver.shown.empty());
}

// The receiver serves as soon as the error is visible, racing the worker's wait:
// a lost wake-up would hang the worker.
TEST(ErrorSlot, NoWakeUpIsLostWhenServedImmediately)
{
    RecordingReceiver receiver;
    for (int round = 0; round < 300; ++round) {
        Worker worker(false);
        waitForPendingError();
        ErrorSlot::instance().serve();
        ASSERT_TRUE(worker.thread->wait(10000)) << "round " << round;
        ASSERT_TRUE(worker.resumed);
    }
    EXPECT_EQ(receiver.shown.size(), 300u);
}

TEST(ErrorSlot, WithoutReceiverTheErrorIsPrintedAndNobodyWaits)
{
    testing::internal::CaptureStderr();
    Worker plain(false, "plain");
    ASSERT_TRUE(plain.thread->wait(10000));
    // Starts only after the first worker has ended, which fixes the order of the two printed
    // lines.
    Worker fatal(true, "fatal");
    ASSERT_TRUE(fatal.thread->wait(10000));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error : plain\nFatal error : fatal\n");
    EXPECT_TRUE(plain.resumed);
    EXPECT_TRUE(fatal.ended);
}
