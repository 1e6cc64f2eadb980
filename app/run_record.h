#ifndef VINX_APP_RUN_RECORD_H
#define VINX_APP_RUN_RECORD_H

#include "app/batch_arguments.h"
#include "app/batch_report.h"

#include <QJsonObject>

#include <string>
#include <vector>

class ComputationSetup;

// The JSON record of a vinx-batch run, that another machine can check: the version and
// source revision, the command line and every setting, each file loaded and saved with
// its SHA-256, the results with their iterations and times, and the machine.
class RunRecord {
public:
    RunRecord() = default;
    // Starts the record of a run: the program, the command line and the computation asked for.
    explicit RunRecord(const BatchArguments& arguments);

    // Adds a file with its hash as it is now (role "load" or "save").
    void addFile(const std::string& role, const std::string& key, const std::string& fileName);
    // Adds the value of every parameter of the chosen modules, as the last row ran.
    void addSettings(const ComputationSetup& setup, int kind, int game, int traversal);
    void addResults(const std::vector<BatchReport>& reports);

    // Writes the record, replacing the file only once it is complete; returns why it failed, or "".
    std::string write(const std::string& fileName) const;
    // Reads a record; returns why it cannot be read, or "".
    std::string read(const std::string& fileName);

    const QJsonObject& json() const { return record; }

    // The SHA-256 of a file's content in hexadecimal, or "" when it cannot be read.
    static std::string fileSha256(const std::string& fileName);
    static constexpr int recordVersion = 1;

private:
    QJsonObject record;
};

#endif
