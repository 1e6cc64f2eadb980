#include "app/range_run.h"

#include "app/batch_run.h"

#include <algorithm>

RangeRun::RangeRun(const BatchArguments& arguments)
    : key(arguments.rangeKey), first(arguments.rangeFirst), last(arguments.rangeLast), current(arguments.rangeFirst)
{
}

bool RangeRun::next()
{
    if (ended)
        return false;
    if (started)
        ++current;
    started = true;
    ended = current > (inRange() ? last : first);
    return !ended;
}

void RangeRun::rowEnded(BatchReport& report)
{
    if (inRange()) {
        report.rangeKey = key;
        report.rangeValue = current;
    }
    worst = std::max(worst, report.exitStatus);
    // A stop, a limit or a fatal error ends the table: the rows done are kept.
    if (report.stopped || report.fatal)
        ended = true;
}

void RangeRun::rowRefused(int exitStatus)
{
    worst = std::max(worst, exitStatus);
    ended = true;
}
