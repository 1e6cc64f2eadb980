#ifndef VINX_APP_RECORD_VERIFICATION_H
#define VINX_APP_RECORD_VERIFICATION_H

#include "app/batch_output.h"
#include "app/run_record.h"

#include <QJsonArray>
#include <QJsonObject>

#include <string>
#include <vector>

// vinx-batch --verify: checks that the files of a record are those it names (by their
// SHA-256), then re-proves its results by a check computation from those files, and says
// what differs. The exit status is 0 only when the files and every result agree.
class RecordVerification {
public:
    RecordVerification(const std::string& format, bool progress);

    int run(const std::string& recordFile);

private:
    std::string format;
    bool progress;
    std::string recordFile;
    RunRecord record;
    // Each file of the record once, with the hash it must have now.
    std::vector<QJsonObject> files;
    QJsonArray fileChecks;
    QJsonArray resultChecks;
    std::vector<std::string> differences;

    std::string located(const std::string& path) const;
    void checkFiles();
    // Runs the check computation; false when the kind has none.
    bool reprove(const std::string& kindName);
    void compareResults(const std::vector<BatchReport>& reproved);
    int conclude(const std::string& note);
};

#endif
