#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>
#include <string>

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
        {cram(2, 3, {"--set", "BoardRows=99"}), "invalid value '99' for BoardRows (integer 1.."},
        {cram(2, 3, {"--set", "isMisere=maybe"}), "invalid value 'maybe' for isMisere (true or false)"},
        {{"--game", "Chess", "--kind", "WinLoss"}, "unknown game 'Chess'; games: "},
        {{"--game", "Cram", "--kind", "Score"}, "cannot compute Cram"},
        {cram(2, 3, {"--traversal", "Random"}), "unknown traversal 'Random'"},
        {cram(2, 3, {"--save", "NimberBase=x.spr"}), "unknown database 'NimberBase'; this kind has: WinLossBase"},
        {cram(2, 3, {"--load", "WinLossBase=/nonexistent/file.spr"}), "cannot load /nonexistent/file.spr"},
        {{"--game", "Cram"}, "--game and --kind are required"},
        {cram(2, 3, {"--save", "DfpnTable=x.spr"}), "DfpnTable is the table of the DF-PN traversal"},
    };
    for (const Case& c : cases) {
        const BatchRun run = runBatch(c.arguments);
        EXPECT_EQ(run.exitCode, 2) << c.says;
        EXPECT_NE(run.errors.find(c.says), std::string::npos) << run.errors;
        EXPECT_EQ(run.output, "");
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

// What a DF-PN run learnt of the positions it did not decide guides the next run: with the
// table alone (no database), it reaches the same result in fewer turns.
TEST(Batch, SavedProofTableGuidesTheNextRun)
{
    QTemporaryDir folder;
    const QString table = folder.filePath("table.spr");
    const QStringList sprouts = {"--game", "Sprouts", "--kind", "Nimber", "--traversal", "DF-PN", "--set", "StartingSpots=7"};
    const BatchRun first = runBatch(sprouts + QStringList{"--save", "DfpnTable=" + table});
    ASSERT_EQ(first.exitCode, 0) << first.errors;
    QFile saved(table);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readLine().toStdString(), "[DF-PN:Proof_Table]\n");
    EXPECT_FALSE(saved.readLine().isEmpty());

    const BatchRun second = runBatch(sprouts + QStringList{"--load", "DfpnTable=" + table});
    ASSERT_EQ(second.exitCode, 0) << second.errors;
    auto iterations = [](const std::string& output) {
        return std::stoi(output.substr(output.find("iterations ") + 11));
    };
    EXPECT_EQ(first.output.substr(0, first.output.find("Statistics")),
              second.output.substr(0, second.output.find("Statistics")));
    EXPECT_LT(iterations(second.output), iterations(first.output));

    const QString nimbers = folder.filePath("nimber.spr");
    ASSERT_EQ(runBatch(sprouts + QStringList{"--save", "NimberBase=" + nimbers}).exitCode, 0);
    const BatchRun wrong = runBatch(sprouts + QStringList{"--load", "DfpnTable=" + nimbers});
    EXPECT_EQ(wrong.exitCode, 2);
    EXPECT_NE(wrong.errors.find("This file is for a different database."), std::string::npos) << wrong.errors;
}

TEST(Batch, InterruptStopsCleanlyAndCheckpointsSurvive)
{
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
    ::kill(static_cast<pid_t>(process.processId()), SIGINT);
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 1);
    const std::string output = process.readAllStandardOutput().toStdString();
    EXPECT_EQ(output.rfind("Computation stopped.\n", 0), 0u) << output;
    EXPECT_NE(process.readAllStandardError().toStdString().find("iterations "), std::string::npos);
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readLine().toStdString(), "[Positions+Nimber]\n");
    EXPECT_FALSE(saved.readLine().isEmpty());
}
