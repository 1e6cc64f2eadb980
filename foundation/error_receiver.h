#ifndef VINX_FOUNDATION_ERROR_RECEIVER_H
#define VINX_FOUNDATION_ERROR_RECEIVER_H

#include <string>

// The one object that shows reported errors to the user, in the interface thread.
// The window's implementation shows message boxes; the batch front end prints.
// Its owner calls ErrorSlot::serve on every refresh tick.
class ErrorReceiver {
public:
    virtual ~ErrorReceiver() = default;

    // Shows one error and returns once the user has seen it.
    virtual void showError(const std::string& message, bool fatal) = 0;
};

#endif
