#ifndef VINX_APP_BATCH_RUN_H
#define VINX_APP_BATCH_RUN_H

#include "app/batch_arguments.h"

// Exit statuses of the batch front end.
enum BatchStatus { BatchComputed = 0, BatchStopped = 1, BatchBadInput = 2, BatchFatal = 3 };

class BatchOutput;

// Runs the computations that the arguments ask for without the window (one, or a row
// per value of a range), writes their reports through output and the record when one is
// asked for; returns the most serious status of the rows.
int runBatch(const BatchArguments& arguments, BatchOutput& output);
// The same, the reports written on standard output in the format of the arguments.
int runBatch(const BatchArguments& arguments);

#endif
