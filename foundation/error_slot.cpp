/*
 * Passes an error from the thread that raises it to the receiver and holds a worker back until it
 * was shown. raise fills the slot, serve empties it and moves handledCount on, and
 * waitUntilHandled sleeps until that count changes. slotMutex guards the error and the receiver,
 * waitMutex the outcome; where both are held, slotMutex is taken first.
 */
#include "foundation/error_slot.h"

#include "foundation/fatal_error.h"

#include <iostream>

ErrorSlot& ErrorSlot::instance()
{
    static ErrorSlot slot;
    return slot;
}

void ErrorSlot::attachReceiver(ErrorReceiver* newReceiver)
{
    std::lock_guard lock(slotMutex);
    receiver = newReceiver;
    interfaceThread = QThread::currentThread();
}

// A receiver that was already replaced by another leaves the newer one attached.
void ErrorSlot::detachReceiver(ErrorReceiver* oldReceiver)
{
    std::lock_guard lock(slotMutex);
    if (receiver == oldReceiver) {
        receiver = nullptr;
        interfaceThread = nullptr;
    }
}

namespace {

thread_local std::uint64_t reportedOnThisThread = 0;

}

std::uint64_t errorsReportedOnThisThread()
{
    return reportedOnThisThread;
}

void ErrorSlot::raise(const std::string& text, bool isFatal)
{
    ++reportedOnThisThread;
    std::unique_lock slotLock(slotMutex);
    if (!receiver) {
        // Nobody can show it: say it on the error stream rather than wait forever.
        std::cerr << (isFatal ? "Fatal error : " : "Error : ") << text << std::endl;
        slotLock.unlock();
        if (isFatal && QThread::currentThread() != interfaceThread)
            throw FatalError{text};
        return;
    }
    pending = true;
    fatal = isFatal;
    message = text;
    raisingThread = QThread::currentThread();

    // The interface thread can't wait for itself, so it serves the error at once, after giving up
    // slotMutex, which serve locks again. A fatal error doesn't throw on this path.
    if (raisingThread == interfaceThread) {
        slotLock.unlock();
        serve();
        return;
    }
    waitUntilHandled(slotLock, text);
}

// Takes waitMutex before slotMutex is released, so the receiver cannot wake us
// before we wait: no wake-up is lost.
void ErrorSlot::waitUntilHandled(std::unique_lock<std::mutex>& slotLock, const std::string& text)
{
    QThread* const self = QThread::currentThread();
    std::unique_lock waitLock(waitMutex);
    const std::uint64_t seen = handledCount;
    slotLock.unlock();
    handled.wait(waitLock, [this, seen] { return handledCount != seen; });
    const bool ended = endedThread == self;
    if (ended)
        endedThread = nullptr;
    waitLock.unlock();
    if (ended)
        throw FatalError{text};
}

void ErrorSlot::serve()
{
    std::unique_lock slotLock(slotMutex);
    if (!pending || !receiver)
        return;
    pending = false;
    receiver->showError(message, fatal);
    if (raisingThread == interfaceThread)
        return;
    std::lock_guard waitLock(waitMutex);
    // endedThread is set before the count moves and under the same lock, so the woken worker finds
    // it and throws.
    if (fatal)
        endedThread = raisingThread;
    ++handledCount;
    handled.notify_all();
}

bool ErrorSlot::isPending()
{
    std::lock_guard lock(slotMutex);
    return pending;
}

void reportError(const std::string& message, bool fatal)
{
    ErrorSlot::instance().raise(message, fatal);
}
