#ifndef VINX_TESTS_APP_BATCH_PROCESS_H
#define VINX_TESTS_APP_BATCH_PROCESS_H

#include <QString>
#include <QStringList>

#include <string>

// One finished process of vinx-batch: what it wrote and how it ended.
struct BatchRun {
    std::string output;
    std::string errors;
    int exitCode = -1;
};

// Runs vinx-batch with the arguments, in the folder given (the test's own by default).
BatchRun runBatch(const QStringList& arguments, const QString& folder = {});

#endif
