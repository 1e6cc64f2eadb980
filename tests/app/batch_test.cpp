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

TEST(Batch, TreesOfASmallPositionServeLaterMisereComputations)
{
    QTemporaryDir folder;
    const QString positions = folder.filePath("positions.spr");
    const QString children = folder.filePath("children.spr");
    const BatchRun trees = runBatch({"--game", "Sprouts", "--kind", "Full tree", "--set", "StartingSpots=4", "--save",
                                     "FT_PosRctBase=" + positions, "--save", "FT_RctChildrenBase=" + children});
    ASSERT_EQ(trees.exitCode, 0) << trees.errors;
    EXPECT_NE(trees.output.find("Result    : Rct Level=6\nTree      : 6-"), std::string::npos) << trees.output;

    const BatchRun small = runBatch({"--game", "Sprouts", "--kind", "Full tree", "--set", "StartingSpots=2"});
    // Two spots: the only tree whose single option is *2.
    EXPECT_NE(small.output.find("Result    : Rct Level=3\nTree      : 3-1-L {*2}\n"), std::string::npos) << small.output;
    const BatchRun canonical =
        runBatch({"--game", "Sprouts", "--kind", "Full tree", "--set", "StartingSpots=3", "--set", "computeRct=false"});
    EXPECT_NE(canonical.output.find("Tree      : 8-1 (more than 400 characters)"), std::string::npos)
        << canonical.output;

    const QStringList loads = {"--load", "Rct_PosRctBase=" + positions, "--load", "Rct_RctChildrenBase=" + children};
    const BatchRun misere = runBatch(QStringList {"--game", "Sprouts", "--kind", "Rct Misere", "--set", "StartingSpots=7"}
                                     + loads);
    EXPECT_EQ(misere.exitCode, 0) << misere.errors;
    EXPECT_NE(misere.output.find("Result    : misere=Loss\n"), std::string::npos) << misere.output;
    const BatchRun grundy = runBatch(QStringList {"--game", "Sprouts", "--kind", "Rct Misere", "--set",
                                                  "StartingSpots=5", "--set", "computeOutcome=false"}
                                     + loads);
    EXPECT_NE(grundy.output.find("Result    : mis. Grundy="), std::string::npos) << grundy.output;
    EXPECT_EQ(grundy.output.find("mis. Grundy=0"), std::string::npos) << grundy.output;

    const QString otherChildren = folder.filePath("children3.spr");
    ASSERT_EQ(runBatch({"--game", "Sprouts", "--kind", "Full tree", "--set", "StartingSpots=3", "--save",
                        "FT_RctChildrenBase=" + otherChildren})
                  .exitCode,
              0);
    const BatchRun mixed = runBatch({"--game", "Sprouts", "--kind", "Rct Misere", "--set", "StartingSpots=7", "--load",
                                     "Rct_PosRctBase=" + positions, "--load", "Rct_RctChildrenBase=" + otherChildren});
    EXPECT_EQ(mixed.exitCode, 2);
    EXPECT_NE(mixed.errors.find("This file does not fit with the database \"Pos/Rct\""), std::string::npos)
        << mixed.errors;
    const BatchRun alone = runBatch(
        {"--game", "Sprouts", "--kind", "Rct Misere", "--set", "StartingSpots=7", "--load", "Rct_PosRctBase=" + positions});
    EXPECT_EQ(alone.exitCode, 2);
    EXPECT_NE(alone.errors.find("do not fit together"), std::string::npos) << alone.errors;
}
