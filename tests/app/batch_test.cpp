#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <csignal>
#include <string>
#include <sys/stat.h>

namespace {

struct BatchRun {
    std::string output;
    std::string errors;
    int exitCode = -1;
};

BatchRun runBatch(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral(VINX_BATCH_EXECUTABLE), arguments);
    EXPECT_TRUE(process.waitForFinished(120000));
    return {process.readAllStandardOutput().toStdString(), process.readAllStandardError().toStdString(),
            process.exitCode()};
}

QStringList cram(int rows, int columns, QStringList more = {})
{
    QStringList arguments = {"--game", "Cram", "--kind", "WinLoss", "--set", QString("BoardRows=%1").arg(rows),
                             "--set", QString("BoardColumns=%1").arg(columns)};
    return arguments + more;
}

}

TEST(Batch, PrintsTheResultLinesAndStatistics)
{
    const BatchRun run = runBatch(cram(2, 3, {"--traversal", "PN-Search"}));
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.output.rfind("Game     : Cram\nPosition : 2x3 board\nResult    : outcome=Win\nStatistics : iterations ", 0),
              0u)
        << run.output;
    EXPECT_NE(run.output.find("wall time"), std::string::npos);
}

TEST(Batch, RejectsWhatTheModulesDoNotAccept)
{
    struct Case {
        QStringList arguments;
        std::string says;
    };
    const Case cases[] = {
        {cram(2, 3, {"--set", "Rows=3"}), "unknown parameter 'Rows'; accepted: "},
        {{"--game", "Cram", "--kind", "WinLoss", "--set", "BoardRows=99"}, "invalid value '99' for BoardRows (integer 1.."},
        {cram(2, 3, {"--set", "isMisere=maybe"}), "invalid value 'maybe' for isMisere (true or false)"},
        {{"--game", "Chess", "--kind", "WinLoss"}, "unknown game 'Chess'; games: "},
        {{"--game", "Cram", "--kind", "Score"}, "cannot compute Cram"},
        {cram(2, 3, {"--traversal", "Random"}), "unknown traversal 'Random'"},
        {cram(2, 3, {"--save", "NimberBase=x.spr"}), "unknown database 'NimberBase'; this kind has: WinLossBase"},
        {cram(2, 3, {"--load", "WinLossBase=/nonexistent/file.spr"}), "cannot load /nonexistent/file.spr"},
        {{"--game", "Cram"}, "--game and --kind are required"},
        {cram(2, 3, {"--set", "refreshTime=2"}), "refreshTime only paces the window's refresh"},
        {cram(2, 3, {"--set", "traceWithGraphics=false"}), "traceWithGraphics only changes the window's views"},
        {cram(2, 3, {"--set", "useCompression=false"}), "useCompression is for Dots-and-Boxes only"},
    };
    for (const Case& c : cases) {
        const BatchRun run = runBatch(c.arguments);
        EXPECT_EQ(run.exitCode, 2) << c.says;
        EXPECT_NE(run.errors.find(c.says), std::string::npos) << run.errors;
        EXPECT_EQ(run.output, "");
    }
}

TEST(Batch, ConflictingOptionsAreRefused)
{
    QTemporaryDir folder;
    const QString file = folder.filePath("w.spr");
    struct Case {
        QStringList arguments;
        std::string says;
    };
    const Case cases[] = {
        {cram(2, 3, {"--game", "Sprouts"}), "--game is given twice"},
        {cram(2, 3, {"--kind", "Nimber"}), "--kind is given twice"},
        {cram(2, 3, {"--traversal", "PN-Search", "--traversal", "Alpha-beta"}), "--traversal is given twice"},
        {cram(2, 3, {"--set", "BoardRows=3"}), "--set BoardRows is given twice"},
        {cram(2, 3, {"--set", "isMisere=true", "--set", "isMisere=false"}), "--set isMisere is given twice"},
        {cram(2, 3, {"--checkpoint", "5", "--save", "WinLossBase=" + file, "--checkpoint", "6"}),
         "--checkpoint is given twice"},
        {cram(2, 3, {"--save", "WinLossBase=" + file, "--save", "WinLossMisereBase=" + folder.path() + "/./w.spr"}),
         "two --save options name the file"},
        {cram(2, 3, {"--checkpoint", "5"}), "--checkpoint needs a --save file to write"},
        {cram(2, 3, {"--bogus"}), "unknown option --bogus\n"},
        {cram(2, 3, {"--bogus", "value"}), "unknown option --bogus\n"},
        {cram(2, 3, {"--memory-limit", "0"}), "--memory-limit needs a positive number of megabytes, not '0'"},
        {cram(2, 3, {"--memory-limit", "-5"}), "--memory-limit needs a positive number of megabytes, not '-5'"},
    };
    for (const Case& c : cases) {
        const BatchRun run = runBatch(c.arguments);
        EXPECT_EQ(run.exitCode, 2) << c.says;
        EXPECT_NE(run.errors.find(c.says), std::string::npos) << run.errors;
        EXPECT_EQ(run.output, "");
    }
    EXPECT_FALSE(QFile::exists(file));
}

TEST(Batch, SaveTargetsAreCheckedBeforeTheComputation)
{
    QTemporaryDir folder;
    ASSERT_TRUE(QDir(folder.path()).mkdir("sub"));
    const QString fifo = folder.filePath("fifo");
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    struct Case {
        QString target;
        std::string says;
    };
    const Case cases[] = {
        {folder.filePath("missing/w.spr"), "does not exist"},
        {folder.filePath("sub"), "is not a regular file"},
        {fifo, "is not a regular file"},
        {"/dev/null", "is not a regular file"},
    };
    for (const Case& c : cases) {
        // A long computation: the refusal must come before it.
        const BatchRun run = runBatch(cram(6, 7, {"--save", "WinLossBase=" + c.target, "--checkpoint", "1"}));
        EXPECT_EQ(run.exitCode, 2) << c.target.toStdString();
        EXPECT_EQ(run.errors.rfind("vinx-batch: Database WinLossBase cannot be saved: ", 0), 0u) << run.errors;
        EXPECT_NE(run.errors.find(c.says), std::string::npos) << run.errors;
        EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
        EXPECT_EQ(run.output, "");
    }
    struct stat status {};
    EXPECT_TRUE(stat(QFile::encodeName(fifo).constData(), &status) == 0 && S_ISFIFO(status.st_mode));
    EXPECT_TRUE(QFileInfo(folder.filePath("sub")).isDir());
}

TEST(Batch, AFailedSaveKeepsTheFormerFileAndEndsWithStatus2)
{
    QTemporaryDir folder;
    const QString file = folder.filePath("nimber.spr");
    const std::string former = "[Positions+Nimber]\n00*F 1\n";
    QFile formerFile(file);
    ASSERT_TRUE(formerFile.open(QIODevice::WriteOnly));
    formerFile.write(former.data(), static_cast<qint64>(former.size()));
    formerFile.close();
    // Files limited to 512 bytes: the save of the 4x6 board's nimbers fails as on a full disk.
    const QString command = QString("ulimit -f 1; exec '%1' \"$@\"").arg(VINX_BATCH_EXECUTABLE);
    for (const QStringList& more : {QStringList{}, QStringList{"--memory-limit", "1"}}) {
        QProcess process;
        process.start("/bin/sh", QStringList{"-c", command, "vinx-batch", "--game", "Cram", "--kind", "Nimber", "--set",
                                             "computeOutcome=false", "--set", "BoardRows=4", "--set", "BoardColumns=6",
                                             "--save", "NimberBase=" + file}
                                     + more);
        ASSERT_TRUE(process.waitForFinished(60000));
        const std::string errors = process.readAllStandardError().toStdString();
        // A stop is less serious than the lost save.
        EXPECT_EQ(process.exitCode(), 2) << errors;
        EXPECT_NE(errors.find("Database NimberBase not saved: File too large"), std::string::npos) << errors;
        QFile kept(file);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll().toStdString(), former);
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"nimber.spr"});
    }
}

TEST(Batch, SavedDatabaseIsLoadedBackAndShortensTheNextRun)
{
    QTemporaryDir folder;
    const QString file = folder.filePath("winloss.spr");
    const BatchRun first = runBatch(cram(3, 4, {"--save", "WinLossBase=" + file}));
    ASSERT_EQ(first.exitCode, 0) << first.errors;
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readLine().toStdString(), "[WinLoss:Losing_Position]\n");

    const BatchRun second = runBatch(cram(3, 4, {"--load", "WinLossBase=" + file}));
    EXPECT_EQ(second.exitCode, 0) << second.errors;
    auto iterations = [](const std::string& output) {
        return std::stoi(output.substr(output.find("iterations ") + 11));
    };
    EXPECT_EQ(first.output.substr(0, first.output.find("Statistics")),
              second.output.substr(0, second.output.find("Statistics")));
    EXPECT_LT(iterations(second.output), iterations(first.output));

    const BatchRun wrong = runBatch({"--game", "Cram", "--kind", "Nimber", "--load", "NimberBase=" + file});
    EXPECT_EQ(wrong.exitCode, 2);
    EXPECT_NE(wrong.errors.find("This file is for a different database."), std::string::npos) << wrong.errors;
}

TEST(Batch, StopSignalsStopCleanlyAndCheckpointsSurvive)
{
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        QTemporaryDir folder;
        const QString file = folder.filePath("nimber.spr");
        QProcess process;
        process.start(QStringLiteral(VINX_BATCH_EXECUTABLE),
                      {"--game", "Cram", "--kind", "Nimber", "--set", "computeOutcome=false", "--set", "BoardRows=6",
                       "--set", "BoardColumns=7", "--save", "NimberBase=" + file, "--checkpoint", "1", "--progress"});
        ASSERT_TRUE(process.waitForStarted());
        // A checkpoint appears while the computation runs.
        for (int wait = 0; wait < 100 && !QFile::exists(file); ++wait)
            process.waitForFinished(100);
        ASSERT_TRUE(QFile::exists(file));
        ASSERT_EQ(process.state(), QProcess::Running) << "the computation ended before it could be interrupted";
        ::kill(static_cast<pid_t>(process.processId()), signal);
        ASSERT_TRUE(process.waitForFinished(60000));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << signal;
        EXPECT_EQ(process.exitCode(), 1) << signal;
        const std::string output = process.readAllStandardOutput().toStdString();
        EXPECT_EQ(output.rfind("Computation stopped.\n", 0), 0u) << output;
        EXPECT_NE(process.readAllStandardError().toStdString().find("iterations "), std::string::npos);
        QFile saved(file);
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        EXPECT_EQ(saved.readLine().toStdString(), "[Positions+Nimber]\n");
        EXPECT_FALSE(saved.readLine().isEmpty());
    }
}
