#ifndef VINX_APP_BATCH_RUN_H
#define VINX_APP_BATCH_RUN_H

#include "app/batch_arguments.h"

// Exit statuses of the batch front end.
enum BatchStatus { BatchComputed = 0, BatchStopped = 1, BatchBadInput = 2, BatchFatal = 3 };

// Runs one computation without the window, as the arguments ask; returns its status.
int runBatch(const BatchArguments& arguments);

#endif
