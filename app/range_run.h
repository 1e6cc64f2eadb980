#ifndef VINX_APP_RANGE_RUN_H
#define VINX_APP_RANGE_RUN_H

#include "app/batch_arguments.h"
#include "app/batch_report.h"

#include <string>

// The rows of a vinx-batch run: one row without --range, one per value of the range
// with it. It knows which value a row sets, when the rows end (after the last, or after
// a row that did not compute to its end), and the exit status of them all: the most
// serious of the rows'.
class RangeRun {
public:
    explicit RangeRun(const BatchArguments& arguments);

    // Moves to the next row; false once there is none left to run.
    bool next();
    bool inRange() const { return !key.empty(); }
    const std::string& rangeKey() const { return key; }
    int value() const { return current; }
    // Marks the row's report with its value, and takes its exit status into account.
    void rowEnded(BatchReport& report);
    // A row refused before it ran (its value out of range, say).
    void rowRefused(int exitStatus);
    int exitStatus() const { return worst; }

private:
    std::string key;
    int first;
    int last;
    int current;
    bool started = false;
    bool ended = false;
    int worst = 0;
};

#endif
