#ifndef VINX_FOUNDATION_ERROR_SLOT_H
#define VINX_FOUNDATION_ERROR_SLOT_H

#include "foundation/error_receiver.h"

#include <QThread>

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>

// The process-wide slot through which any thread hands one error to the interface
// thread. A raising worker waits until the receiver has shown its error.
class ErrorSlot {
public:
    static ErrorSlot& instance();

    // Records the receiver, and the calling thread as the interface thread.
    void attachReceiver(ErrorReceiver* newReceiver);
    void detachReceiver(ErrorReceiver* oldReceiver);

    void raise(const std::string& text, bool isFatal);

    // The receiving side: shows the pending error, if any, through the receiver's
    // showError while holding slotMutex, then releases or ends the raising thread.
    void serve();

    // True while an error waits to be shown.
    bool isPending();

private:
    ErrorSlot() = default;

    // The wait goes through the standard primitives, whose hand-over of the mutex the
    // thread sanitizer sees.
    std::mutex slotMutex;
    std::mutex waitMutex;
    std::condition_variable handled;
    bool pending = false;
    bool fatal = false;
    std::string message;
    QThread* raisingThread = nullptr;
    QThread* interfaceThread = nullptr;
    ErrorReceiver* receiver = nullptr;
    // Counts the errors the receiver has finished with; guarded by waitMutex.
    std::uint64_t handledCount = 0;
    QThread* endedThread = nullptr;

    void waitUntilHandled(std::unique_lock<std::mutex>& slotLock, const std::string& text);
};

// Reports an impossible state to the user from any thread. A non-fatal error
// pauses the raising worker until it has been shown; a fatal one then ends it.
void reportError(const std::string& message, bool fatal);

// How many errors the calling thread has reported so far: a result computed while this
// count moved may be wrong, and must not be kept for later use.
std::uint64_t errorsReportedOnThisThread();

#endif
