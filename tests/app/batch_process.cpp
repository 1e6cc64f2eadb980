#include "batch_process.h"

#include <gtest/gtest.h>

#include <QProcess>

BatchRun runBatch(const QStringList& arguments, const QString& folder)
{
    QProcess process;
    if (!folder.isEmpty())
        process.setWorkingDirectory(folder);
    process.start(QStringLiteral(VINX_BATCH_EXECUTABLE), arguments);
    // Generous, for the sanitizer builds on a loaded machine: loading a million positions
    // takes about 100 s under the thread sanitizer.
    EXPECT_TRUE(process.waitForFinished(600000));
    return {process.readAllStandardOutput().toStdString(), process.readAllStandardError().toStdString(),
            process.exitCode()};
}
