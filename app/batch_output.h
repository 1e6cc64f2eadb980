#ifndef VINX_APP_BATCH_OUTPUT_H
#define VINX_APP_BATCH_OUTPUT_H

#include "app/batch_report.h"

#include <iosfwd>
#include <string>
#include <vector>

// Writes the reports of vinx-batch on standard output in the format asked for: the
// plain text a person reads, CSV with a header line, or one JSON object per line.
// Refusals and errors go to standard error, and under JSON also to standard output as
// an object, so that a script never has to read text. It keeps every report it wrote.
class BatchOutput {
public:
    // Silent keeps the reports without writing them ("none"), for a run checked by another.
    enum Format { Plain, Csv, Json, Silent };

    explicit BatchOutput(const std::string& format);

    Format format() const { return chosen; }
    // Writes one report: the whole result of a single run, or one row of a range.
    void write(const BatchReport& report, bool inRange);
    // Says why nothing (more) is computed, with the exit status it ends with.
    void refusal(const std::string& message, int exitStatus);
    // A message for a person that is no refusal ("Arguments accepted."): plain text, or a JSON object.
    void note(const std::string& key, const std::string& message);

    const std::vector<BatchReport>& reports() const { return written; }

private:
    Format chosen;
    bool csvHeaderWritten = false;
    std::vector<BatchReport> written;

    void writePlain(const BatchReport& report) const;
    void writePlainRow(const BatchReport& report) const;
    void writeCsv(const BatchReport& report);
};

#endif
