/*
 * Starts the built vinx executable as a child process and checks what it prints on standard output
 * and the exit code it returns. Each test builds an argument list, passes it to runVinx and
 * compares the text, either whole or by its beginning and some marker lines. The tests share only
 * the constant texts and the summary check, and every run is a new process, so they can run in any
 * order.
 */
#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>

#include <string>
#include <vector>

namespace {

struct ProcessRun {
    std::string output;
    int exitCode = -1;
};

ProcessRun runVinx(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral(VINX_EXECUTABLE), arguments);
    // The output and the exit code are read right after this, so the process has to end first; the
    // wait gives it 30 seconds.
    process.waitForFinished(30000);
    return {process.readAllStandardOutput().toStdString(), process.exitCode()};
}

// Compared as a whole with the output, so a changed blank or a reordered line in the program's
// help must be repeated here.
const std::string optionList =
    "Available options for Vinx :\n"
    "\n"
    "nothing               :  start graphical interface\n"
    "-h or --help          :  print this help list\n"
    "-t or --test          :  test suite for Vinx\n"
    "-t or --test [Target] :  test only a specific Target part of Vinx\n"
    "--version             :  print the version and the source revision\n"
    "\n"
    "Possible Target for test : StringConverter, Sprouts, Board, Cram, DotsBoxes, Memory\n"
    "\n"
    "Computations without the window, for servers and scripts: vinx-batch (vinx-batch --help)\n"
    "\n";

const std::string invalidParameter =
    "This parameter is not valid.\n"
    "Use option \"-h\" or \"--help\" to print a list of available parameters.\n";

// The last line counts the checks: every one of them passed.
void expectSummaryOfPassedChecks(const std::string& output)
{
    // The marker includes the line break, so only lines that end in [OK] count. Each search starts
    // one character after the last hit, which keeps it from finding the same one again.
    std::size_t passed = 0;
    for (std::size_t at = output.find(" ... [OK]\n"); at != std::string::npos; at = output.find(" ... [OK]\n", at + 1))
        ++passed;
    // Without this, a run that checked nothing and printed "0 passed, 0 failed" would be accepted.
    EXPECT_GT(passed, 0u);
    const std::string summary = std::to_string(passed) + " passed, 0 failed\n";
    // The sizes are unsigned: with an output shorter than the summary, the subtraction below would
    // wrap around. With 12 marked lines, the output has to end in "12 passed, 0 failed".
    ASSERT_GE(output.size(), summary.size());
    EXPECT_EQ(output.substr(output.size() - summary.size()), summary) << output;
}

}

TEST(CommandLine, HelpPrintsTheOptionsAndNamesTheBatchProgram)
{
    for (const QString& option : {QStringLiteral("-h"), QStringLiteral("--help")}) {
        const ProcessRun run = runVinx({option});
        EXPECT_EQ(run.output, optionList);
        EXPECT_EQ(run.exitCode, 0);
    }
}

// The version and the revision it was built from; "unknown" only outside a git tree.
TEST(CommandLine, VersionNamesTheSourceRevision)
{
    const ProcessRun run = runVinx({"--version"});
    EXPECT_EQ(run.exitCode, 0);
    // rfind with position 0 can match only at the very beginning, so this is a test for a prefix.
    EXPECT_EQ(run.output.rfind("vinx " VINX_PROJECT_VERSION " (source revision ", 0), 0u) << run.output;
    EXPECT_EQ(run.output.substr(run.output.size() - 2), ")\n") << run.output;
    // A further argument after --version is refused, even one that is valid alone.
    EXPECT_EQ(runVinx({"--version", "-t"}).exitCode, 2);
}

TEST(CommandLine, InvalidFormsPrintTheInvalidParameterMessage)
{
    // Target names are case-sensitive: "memory" is refused although "Memory" is a target. An empty
    // target, two targets and anything after the help option are refused too.
    const std::vector<QStringList> invalid = {
        {"-x"},
        {"help"},
        {"-h", "Cram"},
        {"--help", "-t"},
        {"-t", "memory"},
        {"-t", "Unknown"},
        {"--test", ""},
        {"-t", "Memory", "Cram"},
        {"a", "b", "c", "d"},
    };
    for (const QStringList& arguments : invalid) {
        const ProcessRun run = runVinx(arguments);
        EXPECT_EQ(run.output, invalidParameter) << arguments.join(' ').toStdString();
        EXPECT_EQ(run.exitCode, 2);
    }
}

TEST(CommandLine, WholeSuiteRunsTheTargetsInOrder)
{
    const ProcessRun run = runVinx({"-t"});
    EXPECT_EQ(run.exitCode, 0);
    // Each search begins where the previous title was found, so a title printed before its
    // predecessor is not found and the test fails.
    std::size_t position = 0;
    // Each target prints its title; that of DotsBoxes is the game's name.
    for (const char* target : {"StringConverter", "Sprouts", "Board", "Cram", "Dots and Boxes", "Memory"}) {
        const std::string title = std::string("====== ") + target + " ===================";
        const std::size_t found = run.output.find(title, position);
        ASSERT_NE(found, std::string::npos) << target;
        position = found;
    }
    expectSummaryOfPassedChecks(run.output);
}

TEST(CommandLine, StringConverterTargetPassesEveryCheck)
{
    for (const QString& option : {QStringLiteral("-t"), QStringLiteral("--test")}) {
        const ProcessRun run = runVinx({option, "StringConverter"});
        EXPECT_EQ(run.output.rfind("\n====== StringConverter ===================\n", 0), 0u);
        EXPECT_EQ(run.output.find("[Failed]"), std::string::npos) << run.output;
        // These two lines fix converted values, not just the absence of failures.
        EXPECT_NE(run.output.find("Output  : 5 7 8 120  ... [OK]"), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("Output  : t-f-t-t-f ... [OK]"), std::string::npos) << run.output;
        EXPECT_EQ(run.exitCode, 0);
        expectSummaryOfPassedChecks(run.output);
    }
}

TEST(CommandLine, BoardAndCramTargetsCountTheirChecks)
{
    for (const char* target : {"Board", "Cram"}) {
        const ProcessRun run = runVinx({"-t", target});
        EXPECT_EQ(run.exitCode, 0) << target;
        EXPECT_EQ(run.output.find("[Failed]"), std::string::npos) << run.output;
        std::size_t passed = 0;
        for (std::size_t at = run.output.find(" ... [OK]\n"); at != std::string::npos;
             at = run.output.find(" ... [OK]\n", at + 1))
            ++passed;
        // A lower bound, so new checks can be added to a target without changing this test.
        EXPECT_GE(passed, 10u) << target;
        expectSummaryOfPassedChecks(run.output);
    }
}

TEST(CommandLine, MemoryTargetPrintsTheTenRecordSizes)
{
    const ProcessRun run = runVinx({"-t", "Memory"});
    EXPECT_EQ(run.output.rfind("\n====== Memory ===================\n"
                               "------ Critical for the memory consumption of the search-tree ------\n",
                               0),
              0u);
    EXPECT_NE(run.output.find("------ Non-critical elements ------\n"), std::string::npos);
    std::size_t sizes = 0;
    for (std::size_t at = run.output.find(" bytes\n"); at != std::string::npos; at = run.output.find(" bytes\n", at + 1))
        ++sizes;
    // An exact count of the lines ending in "bytes": printing one more or one fewer size means
    // changing this number.
    EXPECT_EQ(sizes, 10u);
    EXPECT_NE(run.output.find("Comment : ClassicPN: "), std::string::npos);
}
