#ifndef VINX_APP_BATCH_ERROR_RECEIVER_H
#define VINX_APP_BATCH_ERROR_RECEIVER_H

#include "foundation/error_slot.h"

#include <iostream>

// Shows reported errors on standard error; the run goes on after a non-fatal one.
class BatchErrorReceiver : public ErrorReceiver {
public:
    BatchErrorReceiver() { ErrorSlot::instance().attachReceiver(this); }
    ~BatchErrorReceiver() override { ErrorSlot::instance().detachReceiver(this); }

    void showError(const std::string& message, bool fatal) override
    {
        std::cerr << (fatal ? "Fatal error : " : "Error : ") << message << std::endl;
        fatalSeen = fatalSeen || fatal;
    }

    bool fatalSeen = false;
};

#endif
