#include "batch_process.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <map>
#include <ostream>
#include <string>
#include <utility>

namespace {

// Open MPI refuses root unless told; CI runs as root on two cores.
QProcessEnvironment mpiEnvironment()
{
    // Starting from the system environment keeps the search paths and other settings that the
    // programs may need.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Open MPI wants both variables before it accepts root; one alone is not enough.
    environment.insert("OMPI_ALLOW_RUN_AS_ROOT", "1");
    environment.insert("OMPI_ALLOW_RUN_AS_ROOT_CONFIRM", "1");
    return environment;
}

// Open MPI's own libraries leave memory at exit that the leak detector of the sanitizer build
// would report as ours, failing every process that mpirun starts.
QProcessEnvironment mpirunEnvironment()
{
    QProcessEnvironment environment = mpiEnvironment();
    const QString asan = environment.value("ASAN_OPTIONS");
    // Options already set are kept, joined by a colon: "a=1" becomes "a=1:detect_leaks=0". With
    // none set, the colon is left out.
    environment.insert("ASAN_OPTIONS", asan + (asan.isEmpty() ? "" : ":") + "detect_leaks=0");
    return environment;
}

// Generous, for the sanitizer builds on a loaded machine, where a shared run with a killed
// worker takes minutes.
BatchRun finish(QProcess& process)
{
    // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns one. After a timeout the caller still gets the output read so far.
    EXPECT_TRUE(process.waitForFinished(600000));
    return {process.readAllStandardOutput().toStdString(), process.readAllStandardError().toStdString(),
            process.exitCode()};
}

BatchRun runProgram(const QString& program, const QStringList& arguments,
                    const QProcessEnvironment& environment = mpiEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    return finish(process);
}

BatchRun runWithMpiEnvironment(const QStringList& arguments, const QProcessEnvironment& environment = mpiEnvironment())
{
    return runProgram(QStringLiteral(VINX_BATCH_EXECUTABLE), arguments, environment);
}

BatchRun runMpi(int processes, const QStringList& arguments)
{
    // Options before the executable belong to mpirun, those after it to each vinx-batch process.
    // The btl list leaves only TCP and a process's messages to itself, so shared memory is not
    // used even on one machine.
    return runProgram(QStringLiteral(VINX_MPIRUN),
                      QStringList{"--oversubscribe", "--mca", "btl", "tcp,self", "-np", QString::number(processes),
                                  QStringLiteral(VINX_BATCH_EXECUTABLE), "--mpi"}
                          + arguments,
                      mpirunEnvironment());
}

std::string resultLine(const std::string& output)
{
    // Gives the line without its line break, or an empty string if there is none. If the line ends
    // the output without a line break, the length is larger than what remains and substr stops at
    // the end.
    const std::size_t start = output.find("Result    : ");
    return start == std::string::npos ? std::string() : output.substr(start, output.find('\n', start) - start);
}

// The entries of a database file: key, then value text (empty for a set).
std::map<std::string, std::string> entriesOf(const QString& fileName)
{
    std::map<std::string, std::string> entries;
    QFile file(fileName);
    // A file that does not exist yet gives an empty map, not a failure. The checkpoint test relies
    // on this while it waits for the first save.
    if (!file.open(QIODevice::ReadOnly))
        return entries;
    // The first line is not an entry and is skipped.
    file.readLine();
    while (!file.atEnd()) {
        const std::string line = file.readLine().trimmed().toStdString();
        // Only the first blank separates: "k 3 4" gives key "k" and value "3 4". If a key occurs
        // twice, the later line wins, so the size of the map counts distinct keys.
        const std::size_t blank = line.find(' ');
        entries[line.substr(0, blank)] = blank == std::string::npos ? std::string() : line.substr(blank + 1);
    }
    return entries;
}

struct Computation {
    const char* name;
    QStringList arguments;
    // The database whose entries both runs must agree on; its values are exact.
    QString baseKey;
    // The Score kind's bounds, which two runs need not share but must not contradict.
    bool scoreBounds = false;
};

struct Bounds {
    int low = 0;
    int high = 251;
};

// The bounds a Score run saved of each position: its loss bounds ("maximum") and its win
// bounds ("minimum;maximum", or the maximum alone).
std::map<std::string, Bounds> scoreBoundsOf(const QString& lossFile, const QString& winFile)
{
    std::map<std::string, Bounds> bounds;
    for (const QString& fileName : {lossFile, winFile})
        for (const auto& [key, value] : entriesOf(fileName)) {
            Bounds& known = bounds[key];
            const std::size_t semicolon = value.find(';');
            if (semicolon != std::string::npos)
                known.low = std::max(known.low, std::stoi(value.substr(0, semicolon)));
            known.high = std::min(known.high, std::stoi(value.substr(semicolon == std::string::npos ? 0 : semicolon + 1)));
        }
    return bounds;
}

// GoogleTest finds this function by its argument type and uses it to print a parameter, instead of
// dumping its bytes. It therefore has to stay in the namespace of Computation.
void PrintTo(const Computation& computation, std::ostream* out)
{
    *out << computation.name;
}

const Computation computations[] = {
    {"Cram WinLoss", {"--game", "Cram", "--kind", "WinLoss", "--set", "BoardRows=5", "--set", "BoardColumns=5"},
     "WinLossBase"},
    {"Cram misere WinLoss",
     {"--game", "Cram", "--kind", "WinLoss", "--set", "BoardRows=3", "--set", "BoardColumns=5", "--set",
      "isMisere=true"},
     "WinLossMisereBase"},
    {"Cram Nimber",
     {"--game", "Cram", "--kind", "Nimber", "--set", "computeOutcome=false", "--set", "BoardRows=3", "--set",
      "BoardColumns=5"},
     "NimberBase"},
    {"Cram Grundy", {"--game", "Cram", "--kind", "Grundy", "--set", "BoardRows=4", "--set", "BoardColumns=6"},
     "NimberBase"},
    // Not of nimber 0 by the half-turn: the master asks its options' values of the workers.
    {"Cram Grundy mex", {"--game", "Cram", "--kind", "Grundy", "--set", "BoardRows=4", "--set", "BoardColumns=7"},
     "NimberBase"},
    {"Sprouts WinLoss", {"--game", "Sprouts", "--kind", "WinLoss", "--set", "StartingSpots=6"}, "WinLossBase"},
    {"Sprouts Nimber DF-PN",
     {"--game", "Sprouts", "--kind", "Nimber", "--traversal", "DF-PN", "--set", "StartingSpots=6"}, "NimberBase"},
    // Long enough that jobs stop at the thresholds of the master's search and go on later.
    {"Sprouts Nimber DF-PN thresholds",
     {"--game", "Sprouts", "--kind", "Nimber", "--traversal", "DF-PN", "--set", "StartingSpots=10"}, "NimberBase"},
    {"Sprouts Nimber value",
     {"--game", "Sprouts", "--kind", "Nimber", "--set", "computeOutcome=false", "--set", "StartingSpots=4"},
     "NimberBase"},
    {"Dots score",
     {"--game", "Dots and Boxes", "--kind", "Score", "--set", "computeOutcome=false", "--set", "BoxRows=2", "--set",
      "BoxColumns=3"},
     "", true},
    {"Dots contract",
     {"--game", "Dots and Boxes", "--kind", "Score", "--set", "startContractPart=2", "--set", "BoxRows=2", "--set",
      "BoxColumns=3"},
     "", true},
    // Every child of the start wins its contract: each one is asked.
    {"Dots contract lost",
     {"--game", "Dots and Boxes", "--kind", "Score", "--set", "startContractPart=4", "--set", "BoxRows=2", "--set",
      "BoxColumns=3"},
     "", true},
    // Coins in hand count for the first player, not in the contracts of the board.
    {"Dots score with coins in hand",
     {"--game", "Dots and Boxes", "--kind", "Score", "--set", "computeOutcome=false", "--set", "isAmerican=false",
      "--set", "GivenPosition=J3KALA*LGLALAE"},
     "", true},
};

}

// The root's result never depends on the number of workers, and an entry held by both runs
// has the same value.
void expectSharedRunsAgree(const QStringList& arguments, const QString& baseKey,
                           const QProcessEnvironment& environment = mpiEnvironment(), bool scoreBounds = false)
{
    QTemporaryDir folder;
    const auto saving = [&baseKey, scoreBounds](const QString& fileName) {
        if (scoreBounds)
            return QStringList{"--save", "ScoreBase=" + fileName + ".loss", "--save", "ScoreWBase=" + fileName + ".win"};
        return baseKey.isEmpty() ? QStringList{} : QStringList{"--save", baseKey + "=" + fileName};
    };
    const QString single = folder.filePath("single.spr");
    const BatchRun alone = runWithMpiEnvironment(arguments + saving(single));
    ASSERT_EQ(alone.exitCode, 0) << alone.errors;
    const std::map<std::string, std::string> aloneEntries = entriesOf(single);
    const std::map<std::string, Bounds> aloneBounds = scoreBoundsOf(single + ".loss", single + ".win");
    for (const int workers : {1, 2, 4}) {
        SCOPED_TRACE(workers);
        const QString shared = folder.filePath("shared.spr");
        const BatchRun run = runWithMpiEnvironment(
            arguments + saving(shared) + QStringList{"--workers", QString::number(workers)}, environment);
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        EXPECT_FALSE(resultLine(run.output).empty()) << run.output;
        EXPECT_EQ(resultLine(run.output), resultLine(alone.output));
        int common = 0;
        for (const auto& [key, value] : entriesOf(shared)) {
            const auto found = aloneEntries.find(key);
            if (found == aloneEntries.end())
                continue;
            ++common;
            EXPECT_EQ(value, found->second) << key;
        }
        for (const auto& [key, bounds] : scoreBoundsOf(shared + ".loss", shared + ".win")) {
            const auto found = aloneBounds.find(key);
            if (found == aloneBounds.end())
                continue;
            ++common;
            EXPECT_LE(std::max(bounds.low, found->second.low), std::min(bounds.high, found->second.high)) << key;
        }
        EXPECT_TRUE((baseKey.isEmpty() && !scoreBounds) || common > 0);
    }
}

// Needs no members; it only ties the parameter type to the tests written with TEST_P.
class SharedRun : public testing::TestWithParam<Computation> {};

TEST_P(SharedRun, ResultAndEntriesAgreeWithOneProcess)
{
    expectSharedRunsAgree(GetParam().arguments, GetParam().baseKey, mpiEnvironment(), GetParam().scoreBounds);
}

// Jobs of a few milliseconds are cut short again and again: they go on from the numbers
// their search reached (DF-PN), or from doubled ones (the other traversals), and are split
// into their children when workers wait.
TEST(Parallel, JobsCutShortByTheirBudgetStillAgreeWithOneProcess)
{
    QProcessEnvironment environment = mpiEnvironment();
    environment.insert("VINX_JOB_BUDGET_MS", "3");
    const Computation cutShort[] = {
        {"Sprouts Nimber DF-PN",
         {"--game", "Sprouts", "--kind", "Nimber", "--traversal", "DF-PN", "--set", "StartingSpots=8"}, "NimberBase"},
        {"Cram WinLoss", {"--game", "Cram", "--kind", "WinLoss", "--set", "BoardRows=5", "--set", "BoardColumns=5"},
         "WinLossBase"},
    };
    for (const Computation& computation : cutShort) {
        SCOPED_TRACE(computation.name);
        expectSharedRunsAgree(computation.arguments, computation.baseKey, environment);
    }
}

// Every process loads the same tree files; the workers add no trees to them. With jobs of a
// few milliseconds, waiting workers help the running ones on their children, in turns cut
// short, and a child they decide settles and cancels the job it helps.
TEST(Parallel, RctMisereOnLoadedTreesAgreesWithOneProcess)
{
    QTemporaryDir folder;
    const QString positions = folder.filePath("positions.spr");
    const QString children = folder.filePath("children.spr");
    const BatchRun trees = runWithMpiEnvironment({"--game", "Sprouts", "--kind", "Full tree", "--set", "StartingSpots=4", "--save",
                                     "FT_PosRctBase=" + positions, "--save", "FT_RctChildrenBase=" + children});
    ASSERT_EQ(trees.exitCode, 0) << trees.errors;
    // Its losing complexes are a set, whose keys hold blanks: two runs cannot disagree on one.
    const QStringList loads = {"--load", "Rct_PosRctBase=" + positions, "--load", "Rct_RctChildrenBase=" + children};
    QProcessEnvironment helping = mpiEnvironment();
    helping.insert("VINX_JOB_BUDGET_MS", "3");
    // 9 spots: a lost start, whose children take long enough to be helped.
    const std::pair<const char*, QProcessEnvironment> runs[] = {{"StartingSpots=8", mpiEnvironment()},
                                                                {"StartingSpots=9", helping}};
    for (const auto& [spots, environment] : runs)
        expectSharedRunsAgree(QStringList{"--game", "Sprouts", "--kind", "Rct Misere", "--set", spots} + loads, "",
                              environment);
    expectSharedRunsAgree(QStringList{"--game", "Sprouts", "--kind", "Rct Misere", "--set", "computeOutcome=false",
                                      "--set", "StartingSpots=5"}
                              + loads,
                          "");
    const std::size_t treeCount = entriesOf(positions).size();
    const QString after = folder.filePath("after.spr");
    const BatchRun shared = runWithMpiEnvironment(QStringList{"--game", "Sprouts", "--kind", "Rct Misere", "--set", "StartingSpots=8",
                                                 "--workers", "2", "--save", "Rct_PosRctBase=" + after}
                                     + loads);
    ASSERT_EQ(shared.exitCode, 0) << shared.errors;
    EXPECT_EQ(entriesOf(after).size(), treeCount);
}

// GoogleTest accepts only letters, digits and underscores in these names: "Sprouts Nimber DF-PN"
// becomes "Sprouts_Nimber_DF_PN". Names in the table must remain distinct after this change, since
// duplicates are refused.
INSTANTIATE_TEST_SUITE_P(Parallel, SharedRun, testing::ValuesIn(computations),
                         [](const testing::TestParamInfo<Computation>& info) {
                             std::string name = info.param.name;
                             // The cast is needed because isalnum is undefined for negative
                             // values, which a plain char can hold.
                             for (char& letter : name)
                                 if (!std::isalnum(static_cast<unsigned char>(letter)))
                                     letter = '_';
                             return name;
                         });

// Not only shared memory: the processes of mpirun over TCP, oversubscribed on two cores.
TEST(Parallel, MpirunOverTcpAgreesWithOneProcess)
{
    const QStringList arguments = {"--game", "Cram", "--kind", "WinLoss", "--set", "BoardRows=5", "--set", "BoardColumns=5"};
    const BatchRun alone = runWithMpiEnvironment(arguments);
    for (const int processes : {2, 4}) {
        const BatchRun run = runMpi(processes, arguments);
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        EXPECT_EQ(resultLine(run.output), resultLine(alone.output)) << run.output;
    }
    // The expected value is written out here, so this check needs no run with one process.
    const BatchRun grundy = runMpi(3, {"--game", "Cram", "--kind", "Grundy", "--set", "BoardRows=4", "--set", "BoardColumns=6"});
    EXPECT_EQ(resultLine(grundy.output), "Result    : nimber=0") << grundy.errors;
}

TEST(Parallel, RefusesWhatOneProcessMustCompute)
{
    struct Case {
        QStringList arguments;
        std::string says;
    };
    // Each case pairs arguments with part of the message expected on standard error. The search is
    // for a substring, so the program may print more around it.
    const Case cases[] = {
        {{"--game", "Cram", "--kind", "Full tree", "--workers", "2"}, "--workers does not run the Full tree kind"},
        {{"--game", "Cram", "--kind", "WinLoss", "--set", "isCheck=true", "--workers", "2"},
         "--workers does not run check computations"},
        {{"--game", "Cram", "--kind", "WinLoss", "--workers", "2", "--mpi"}, "--workers and --mpi exclude each other"},
        {{"--game", "Cram", "--kind", "WinLoss", "--workers", "0"}, "--workers needs a number of processes from 1"},
    };
    for (const Case& refused : cases) {
        const BatchRun run = runWithMpiEnvironment(refused.arguments);
        EXPECT_EQ(run.exitCode, 2) << run.errors;
        EXPECT_NE(run.errors.find(refused.says), std::string::npos) << run.errors;
    }
}

TEST(Parallel, AWorkerThatCannotStartEndsTheRunWithStatus3)
{
    QProcessEnvironment environment = mpiEnvironment();
    // The path does not exist, so starting a worker must fail. Status 3 keeps this apart from
    // refused arguments, which give 2, and from a stopped computation, which gives 1.
    environment.insert("VINX_WORKER_PROGRAM", "/nonexistent/vinx-batch");
    const BatchRun run = runWithMpiEnvironment({"--game", "Cram", "--kind", "WinLoss", "--set", "BoardRows=4", "--set",
                                   "BoardColumns=5", "--workers", "2"},
                                  environment);
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_NE(run.errors.find("could not start"), std::string::npos) << run.errors;
}

namespace {

// The computation has to be still running when a test sends its signal, so a much smaller board
// would not do. The --progress option is required, because startBusy waits for the text it prints.
const QStringList longCram = {"--game", "Cram", "--kind", "WinLoss", "--set", "BoardRows=3", "--set",
                              "BoardColumns=11", "--progress"};

// Starts a shared run and waits until its progress says that every worker is busy.
void startBusy(QProcess& process, const QStringList& arguments, int workers)
{
    process.setProcessEnvironment(mpiEnvironment());
    process.start(QStringLiteral(VINX_BATCH_EXECUTABLE), arguments + QStringList{"--workers", QString::number(workers)});
    ASSERT_TRUE(process.waitForStarted());
    // For two workers the awaited text is "workers busy 2 of 2".
    const QByteArray busy = "workers busy " + QByteArray::number(workers) + " of " + QByteArray::number(workers);
    // The pieces are collected because one read may end in the middle of the awaited text. What is
    // read here is gone from the process, so a later finish returns only the errors printed
    // afterwards.
    QByteArray errors;
    // Also ends when the process exits early; the check after the loop then fails and shows the
    // errors collected.
    while (!errors.contains(busy) && process.state() == QProcess::Running) {
        // This waits on standard output, the default channel, so the short limit is what lets the
        // loop look at standard error regularly.
        process.waitForReadyRead(100);
        errors += process.readAllStandardError();
    }
    ASSERT_TRUE(errors.contains(busy)) << errors.toStdString();
}

std::vector<pid_t> workersOf(const QProcess& process)
{
    // The kernel lists the child processes started by the main thread here, separated by blanks. A
    // blank at the end gives an empty piece, which is skipped; if the file cannot be opened, the
    // list is empty.
    const QString pid = QString::number(process.processId());
    QFile children("/proc/" + pid + "/task/" + pid + "/children");
    std::vector<pid_t> pids;
    if (children.open(QIODevice::ReadOnly))
        for (const QByteArray& child : children.readAll().split(' '))
            if (!child.trimmed().isEmpty())
                pids.push_back(child.trimmed().toInt());
    return pids;
}

}

// A worker killed mid-job loses only that job: another worker takes it and the answer stands.
TEST(Parallel, AKilledWorkersJobGoesToAnother)
{
    const BatchRun alone = runWithMpiEnvironment(longCram);
    QProcess process;
    startBusy(process, longCram, 2);
    const std::vector<pid_t> workers = workersOf(process);
    // Must hold before the first element is used, and shows that the master started exactly the
    // two workers asked for.
    ASSERT_EQ(workers.size(), 2u);
    ::kill(workers[0], SIGKILL);
    const BatchRun run = finish(process);
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(resultLine(run.output), resultLine(alone.output));
    // The right answer alone would not prove that the signal hit a working process; this message
    // shows that a job was really handed over.
    EXPECT_NE(run.errors.find("ended; its job goes to another worker"), std::string::npos) << run.errors;
}

// A stop signal to the master stops every process, and the merged databases are saved.
TEST(Parallel, AStopSignalStopsEveryProcessAndTheMasterSaves)
{
    QTemporaryDir folder;
    const QString saved = folder.filePath("w.spr");
    QProcess process;
    startBusy(process, longCram + QStringList{"--save", "WinLossBase=" + saved}, 2);
    // Read before the signal, because the list of children disappears from /proc together with the
    // master.
    const std::vector<pid_t> workers = workersOf(process);
    ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
    const BatchRun run = finish(process);
    EXPECT_EQ(run.exitCode, 1) << run.errors;
    EXPECT_NE(run.output.find("Computation stopped."), std::string::npos) << run.output;
    EXPECT_NE(run.errors.find("stopped by SIGTERM"), std::string::npos) << run.errors;
    // An unreadable or missing file also gives an empty map, so this fails if nothing was saved.
    EXPECT_FALSE(entriesOf(saved).empty());
    // Signal 0 is not delivered; kill only reports whether the process could be signalled. A
    // nonzero return therefore means that the worker is gone.
    for (const pid_t worker : workers)
        EXPECT_NE(::kill(worker, 0), 0) << "worker " << worker << " outlived the master";
}

namespace {

// The process of an MPI rank among the children of mpirun.
pid_t rankProcess(const QProcess& mpirun, int rank)
{
    const QString pid = QString::number(mpirun.processId());
    QFile children("/proc/" + pid + "/task/" + pid + "/children");
    if (!children.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& child : children.readAll().split(' ')) {
        // The environment file holds entries separated by null characters. Whole entries are
        // compared, so a search for rank 1 does not match rank 10.
        QFile environment("/proc/" + child.trimmed() + "/environ");
        if (!child.trimmed().isEmpty() && environment.open(QIODevice::ReadOnly)
            && environment.readAll().split('\0').contains("OMPI_COMM_WORLD_RANK=" + QByteArray::number(rank)))
            return child.trimmed().toInt();
    }
    // 0 stands for not found. The caller must check for it before sending a signal, since kill
    // with process id 0 would reach the test's own process group.
    return 0;
}

}

// Open MPI ends the whole job when a process dies; the master's last checkpoint holds what was
// merged, and a rerun that loads it gives the same answer.
TEST(Parallel, UnderMpirunAKilledWorkerLeavesACheckpointToResumeFrom)
{
    QTemporaryDir folder;
    const QString checkpoint = folder.filePath("w.spr");
    const QStringList arguments = {"--game", "Cram", "--kind", "WinLoss", "--set", "BoardRows=3", "--set", "BoardColumns=11"};
    QProcess mpirun;
    mpirun.setProcessEnvironment(mpirunEnvironment());
    // Started here and not through runMpi, which waits for the end: this test has to act while the
    // processes are running.
    mpirun.start(QStringLiteral(VINX_MPIRUN),
                 QStringList{"--oversubscribe", "-np", "3", QStringLiteral(VINX_BATCH_EXECUTABLE), "--mpi"} + arguments
                     + QStringList{"--save", "WinLossBase=" + checkpoint, "--checkpoint", "1"});
    ASSERT_TRUE(mpirun.waitForStarted());
    // Waits until the checkpoint holds two entries, so that there is something to resume from. The
    // call to waitForFinished serves as a pause of 50 ms that ends early if mpirun does, and then
    // the loop ends too.
    while (entriesOf(checkpoint).size() < 2 && mpirun.state() == QProcess::Running)
        mpirun.waitForFinished(50);
    ASSERT_GE(entriesOf(checkpoint).size(), 2u);
    // Looked up only now, when a checkpoint exists and the ranks are therefore running.
    const pid_t worker = rankProcess(mpirun, 1);
    ASSERT_GT(worker, 0);
    ::kill(worker, SIGKILL);
    const BatchRun killed = finish(mpirun);
    EXPECT_NE(killed.exitCode, 0) << killed.output;

    const BatchRun alone = runWithMpiEnvironment(arguments);
    // Both reruns use one process without mpirun, so they differ only in the loaded checkpoint.
    const BatchRun resumed = runWithMpiEnvironment(arguments + QStringList{"--load", "WinLossBase=" + checkpoint});
    EXPECT_EQ(resumed.exitCode, 0) << resumed.errors;
    EXPECT_EQ(resultLine(resumed.output), resultLine(alone.output));
}
