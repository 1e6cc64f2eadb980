#ifndef VINX_FOUNDATION_FATAL_ERROR_H
#define VINX_FOUNDATION_FATAL_ERROR_H

#include <string>

// Thrown in a worker thread once its fatal error has been shown: it unwinds the
// computation to the thread's entry, which ends without its end-of-run steps.
struct FatalError {
    std::string message;
};

#endif
