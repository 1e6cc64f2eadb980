/*
 * Runs the vinx-batch executable as a child process and checks what a user or a script can
 * observe: exit status, standard output, standard error and the database files left on disk. Small
 * builders make the common argument lists, tests append their own options, and runBatch returns
 * the finished run; tests that need a signal or a file size limit drive QProcess themselves. The
 * statuses expected are 0 for a computation that ended, 1 for one that was stopped, and 2 for a
 * refusal or a lost save. Databases pass from one run to the next through files in temporary
 * folders, so the runs inside such a test depend on their order.
 */
#include "batch_process.h"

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

// The extra options go after the fixed ones and replace nothing: cram(2, 3, {"--kind", "Nimber"})
// holds --kind twice, which the conflict test relies on. A test that needs another kind, or its
// own BoardRows, must therefore write its arguments out in full.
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
    // rfind with start position 0 can match only at index 0, so it asks whether the output begins
    // with this text: it returns 0 or npos. The expected text stops right after "iterations "
    // because the numbers that follow are not fixed. The same idiom serves in the tests below.
    EXPECT_EQ(run.output.rfind("Game     : Cram\nPosition : 2x3 board\nResult    : outcome=Win\n"
                               "First player: the player to move at the start (2x3 board).\nStatistics : iterations ",
                               0),
              0u)
        << run.output;
    EXPECT_NE(run.output.find("wall time"), std::string::npos);
}

// "Automatic" runs what it chose and says so; the window's default, never vinx-batch's.
TEST(Batch, AutomaticSaysWhichTraversalItRan)
{
    const BatchRun run = runBatch(cram(2, 3, {"--traversal", "Automatic"}));
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_NE(run.output.find("Result    : outcome=Win\n"), std::string::npos) << run.output;
    // The newline in front ties the text to the start of a line. The run after it names no
    // traversal and must print no such line at all, which shows that the line belongs to Automatic
    // and not to Alpha-beta.
    EXPECT_NE(run.output.find("\nTraversal : Alpha-beta (chosen by Automatic)\n"), std::string::npos) << run.output;
    const BatchRun named = runBatch(cram(2, 3, {}));
    EXPECT_EQ(named.output.find("Traversal :"), std::string::npos) << named.output;
}

TEST(Batch, AMisereWinLossRunHintsAtTheTreeKind)
{
    // Three runs separate the two conditions of the hint. Misère Cram is sent to the tree kind,
    // normal Cram gets no hint, and normal Sprouts is sent to the Nimber kind, so neither the game
    // nor the kind alone decides. The hint does not change the status, which stays 0.
    const BatchRun misere = runBatch(cram(2, 3, {"--set", "isMisere=true"}));
    EXPECT_EQ(misere.exitCode, 0) << misere.errors;
    EXPECT_NE(misere.errors.find("vinx-batch: Hint: the \"Rct Misere\" computation finds misere outcomes much faster"),
              std::string::npos)
        << misere.errors;
    EXPECT_EQ(misere.output.find("Hint"), std::string::npos) << "the hint stays off standard output";
    const BatchRun normal = runBatch(cram(2, 3, {}));
    EXPECT_EQ(normal.errors.find("Hint"), std::string::npos) << normal.errors;
    const BatchRun sprouts = runBatch({"--game", "Sprouts", "--kind", "WinLoss", "--set", "StartingSpots=3"});
    EXPECT_NE(sprouts.errors.find("vinx-batch: Hint: the \"Nimber\" computation finds normal Sprouts outcomes"),
              std::string::npos)
        << sprouts.errors;
}

// A check of several random cycles prints the sizes of each handed-over twin: a diagnostic,
// which goes to standard error, so that standard output holds the result lines alone.
TEST(Batch, DiagnosticsGoToStandardError)
{
    // Both settings are needed together, since RandomCheckCycles without isCheck=true is refused.
    // The arrow " -> " is what tells the size lines from the others; the lines of --children hold
    // an arrow too, so adding that option here would break the search on standard output.
    const BatchRun run = runBatch(cram(3, 3, {"--set", "isCheck=true", "--set", "RandomCheckCycles=2"}));
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.output.rfind("Game     : Cram\nPosition : 3x3 board\nResult    : outcome=", 0), 0u) << run.output;
    EXPECT_EQ(run.output.find(" -> "), std::string::npos) << run.output;
    EXPECT_NE(run.errors.find(" -> "), std::string::npos) << run.errors;
}

// From empty databases the misère kind computes its trees and says so on standard error;
// with trees loaded it computes none.
TEST(Batch, AMisereRunWithoutTreesSaysItComputesThem)
{
    const QStringList misere = {"--game", "Sprouts", "--kind", "Rct Misere", "--set", "StartingSpots=4"};
    // With nothing loaded, the run on 4 spots has to announce on standard error that it computes
    // the trees of 0*4 first. Standard output must still begin with the plain result lines and
    // hold no trace of the announcement.
    const BatchRun alone = runBatch(misere);
    EXPECT_EQ(alone.exitCode, 0) << alone.errors;
    EXPECT_EQ(alone.output.rfind("Game     : Sprouts\nPosition : p=4\nResult    : misere=Loss\n", 0), 0u) << alone.output;
    EXPECT_EQ(alone.output.find("Rct Misere:"), std::string::npos) << alone.output;
    EXPECT_NE(alone.errors.find("Rct Misere: no trees loaded, computing first the trees of 0*4\n"), std::string::npos)
        << alone.errors;

    QTemporaryDir folder;
    const QString positions = folder.filePath("positions.spr");
    const QString children = folder.filePath("children.spr");
    // The trees come from 3 spots while the misère run starts from 4, so the loaded run does not
    // find its own start among them ready made; it must still reach the same result without
    // computing trees first. Both files are saved because the positions file is refused when
    // loaded without the children file.
    const BatchRun trees = runBatch({"--game", "Sprouts", "--kind", "Full tree", "--set", "StartingSpots=3", "--save",
                                     "FT_PosRctBase=" + positions, "--save", "FT_RctChildrenBase=" + children});
    ASSERT_EQ(trees.exitCode, 0) << trees.errors;
    const BatchRun loaded =
        runBatch(misere + QStringList {"--load", "Rct_PosRctBase=" + positions, "--load", "Rct_RctChildrenBase=" + children});
    EXPECT_EQ(loaded.exitCode, 0) << loaded.errors;
    EXPECT_NE(loaded.output.find("Result    : misere=Loss\n"), std::string::npos) << loaded.output;
    EXPECT_EQ(loaded.errors.find("Rct Misere:"), std::string::npos) << loaded.errors;
}

TEST(Batch, RejectsWhatTheModulesDoNotAccept)
{
    struct Case {
        QStringList arguments;
        std::string says;
    };
    // The BoardRows=99 case is written out because cram() would set BoardRows a second time and be
    // refused for that instead. In the isClassicPosition=false case, BoardRows is the setting
    // reported as unused although the case never names it: cram() has already set it.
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
        {cram(2, 3, {"--save", "DfpnTable=x.spr"}), "DfpnTable is the table of the DF-PN traversal"},
        {cram(2, 3, {"--load", "GrundyTable=x.spr"}), "GrundyTable is the table of the Grundy kind"},
        {cram(2, 3, {"--set", "refreshTime=2"}), "refreshTime only paces the window's refresh"},
        {cram(2, 3, {"--set", "traceWithGraphics=false"}), "traceWithGraphics only changes the window's views"},
        {cram(2, 3, {"--set", "useCompression=false"}), "useCompression is for Dots-and-Boxes only"},
        // Accepted, these would do nothing.
        {{"--game", "Sprouts", "--kind", "Nimber", "--set", "givenPosition=0*3"},
         "givenPosition is used only with isGivenPosition=true"},
        {{"--game", "Sprouts", "--kind", "Nimber", "--set", "isGivenPosition=true", "--set", "StartingSpots=5"},
         "StartingSpots is used only with isGivenPosition=false"},
        {cram(2, 3, {"--set", "GivenPosition=00*00E"}), "GivenPosition is used only with isClassicPosition=false"},
        {cram(2, 3, {"--set", "isClassicPosition=false"}), "BoardRows is used only with isClassicPosition=true"},
        {cram(2, 3, {"--set", "RandomCheckCycles=2"}), "RandomCheckCycles is used only with isCheck=true"},
        {{"--game", "Cram", "--kind", "Nimber", "--set", "computeOutcome=false", "--set", "startNimberPart=2"},
         "startNimberPart is used only with computeOutcome=true"},
    };
    // The text searched for is only a part of the message, so the list of accepted names after it
    // may grow without breaking a case. Empty standard output shows that the refusal came before
    // any result line, and the text streamed after the status check tells which case failed.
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
    // Nothing creates this file beforehand, and several cases below name it as a save target. The
    // check after the loop can therefore show that a refused command line leaves no file behind.
    const QString file = folder.filePath("w.spr");
    struct Case {
        QStringList arguments;
        std::string says;
    };
    // The first cases give an option once, as cram() already holds the other. The two save options
    // spell one path in two ways, w.spr and ./w.spr in the same folder, so comparing the texts
    // would not find the clash. The newline after --bogus requires the message to end at the
    // option's name, with or without a value following it.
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
    // Opening a FIFO for writing normally blocks until a reader opens it, and no reader exists
    // here. A check that simply tried to open the target could therefore hang until the long
    // timeout of runBatch, instead of giving the refusal expected.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    struct Case {
        QString target;
        std::string says;
    };
    // Each target is refused for its kind or its path: a missing folder, a directory, a FIFO, a
    // device, and a name of 256 characters, one more than the 255 bytes that common file systems
    // allow for a name. The texts checked are only the part of the message that gives the reason.
    const Case cases[] = {
        {folder.filePath("missing/w.spr"), "does not exist"},
        {folder.filePath("sub"), "is not a regular file"},
        {fifo, "is not a regular file"},
        {"/dev/null", "is not a regular file"},
        {folder.filePath(QString(256, 'n')), "File name too long"},
    };
    for (const Case& c : cases) {
        // A long computation: the refusal must come before it.
        const BatchRun run = runBatch(cram(6, 7, {"--save", "WinLossBase=" + c.target, "--checkpoint", "1"}));
        EXPECT_EQ(run.exitCode, 2) << c.target.toStdString();
        EXPECT_EQ(run.errors.rfind("vinx-batch: Database WinLossBase cannot be saved: ", 0), 0u) << run.errors;
        EXPECT_NE(run.errors.find(c.says), std::string::npos) << run.errors;
        // Counting line ends pins the refusal to a single line. A second message, for instance
        // from a checkpoint attempted after the refusal, would raise the count to 2 and fail the
        // case.
        EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
        EXPECT_EQ(run.output, "");
    }
    // Being refused must also leave the targets as they were: the FIFO is still a FIFO and the
    // directory still a directory, not replaced by a regular file. The word struct is required,
    // because stat names both the type and the function called on the next line.
    struct stat status {};
    EXPECT_TRUE(stat(QFile::encodeName(fifo).constData(), &status) == 0 && S_ISFIFO(status.st_mode));
    EXPECT_TRUE(QFileInfo(folder.filePath("sub")).isDir());
}

TEST(Batch, AFailedSaveKeepsTheFormerFileAndEndsWithStatus2)
{
#ifdef __SANITIZE_THREAD__
    GTEST_SKIP() << "the thread sanitizer's runtime writes a file at start, which the file size limit forbids";
#endif
    QTemporaryDir folder;
    const QString file = folder.filePath("nimber.spr");
    // A small valid database, a header and one entry, stands for the result of an earlier run. Its
    // exact bytes are compared after every failed save, so a target truncated or half rewritten is
    // noticed, not only one that has vanished.
    const std::string former = "[Positions+Nimber]\n00*F 1\n";
    QFile formerFile(file);
    ASSERT_TRUE(formerFile.open(QIODevice::WriteOnly));
    formerFile.write(former.data(), static_cast<qint64>(former.size()));
    formerFile.close();
    // No file may grow at all: every save fails as on a full disk, however far the run got.
    const QString command = QString("ulimit -f 0; exec '%1' \"$@\"").arg(VINX_BATCH_EXECUTABLE);
    // The same command runs twice, once to its natural end and once stopped early by a memory
    // limit of 1 megabyte. Both must end with status 2, although a stop whose file was saved ends
    // with 1.
    for (const QStringList& more : {QStringList{}, QStringList{"--memory-limit", "1"}}) {
        QProcess process;
        // After -c, the shell takes the command text, then "vinx-batch" as $0, and passes the rest
        // as "$@", so that word is not an argument of the program. The limit is inherited through
        // exec. Writing past it raises SIGXFSZ, whose default action ends the process, so the
        // status and message expected below need a program that outlives the signal and sees the
        // write fail.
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
        // The folder may list only the former file. Since QDir::Files leaves out hidden entries,
        // this covers files with ordinary names, such as a partly written copy beside the target.
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"nimber.spr"});
    }

    // Checkpoints that keep failing say so once, and the stop at the end does not hide it.
    QProcess process;
    process.start("/bin/sh", QStringList{"-c", command, "vinx-batch", "--game", "Cram", "--kind", "Nimber", "--set",
                                         "computeOutcome=false", "--set", "BoardRows=6", "--set", "BoardColumns=7",
                                         "--save", "NimberBase=" + file, "--checkpoint", "1"});
    ASSERT_TRUE(process.waitForStarted());
    // The wait is meant to run out: it lets 3.5 seconds pass, enough for several checkpoints one
    // second apart, and returns early only if the process ends. The next line then requires the
    // run to be still alive, since a signal to a finished process would test nothing. The kill
    // reaches vinx-batch itself because exec kept the shell's process id.
    process.waitForFinished(3500);
    ASSERT_EQ(process.state(), QProcess::Running);
    ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
    ASSERT_TRUE(process.waitForFinished(60000));
    const std::string errors = process.readAllStandardError().toStdString();
    EXPECT_EQ(process.exitCode(), 2) << errors;
    // Counts the occurrences of "not saved", restarting one character after each match. Failures
    // at about 1, 2 and 3 seconds and again at the final save must add up to a single report,
    // while the status remains 2.
    std::size_t reports = 0;
    for (std::size_t at = errors.find("not saved"); at != std::string::npos; at = errors.find("not saved", at + 1))
        ++reports;
    EXPECT_EQ(reports, 1u) << errors;
    QFile kept(file);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll().toStdString(), former);
}

TEST(Batch, SavedDatabaseIsLoadedBackAndShortensTheNextRun)
{
    QTemporaryDir folder;
    const QString file = folder.filePath("winloss.spr");
    const BatchRun first = runBatch(cram(3, 5, {"--save", "WinLossBase=" + file}));
    ASSERT_EQ(first.exitCode, 0) << first.errors;
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readLine().toStdString(), "[WinLoss:Losing_Position]\n");

    const BatchRun second = runBatch(cram(3, 5, {"--load", "WinLossBase=" + file}));
    EXPECT_EQ(second.exitCode, 0) << second.errors;
    // The searched word with its blank is 11 characters long, so adding 11 lands on the first
    // digit, and stoi stops at the first character that is not one. For "iterations 42, ..." it
    // returns 42.
    auto iterations = [](const std::string& output) {
        return std::stoi(output.substr(output.find("iterations ") + 11));
    };
    // Everything before the statistics must be the same in both runs. The statistics themselves
    // are left out because the iteration count is expected to fall and the wall time differs from
    // run to run.
    EXPECT_EQ(first.output.substr(0, first.output.find("Statistics")),
              second.output.substr(0, second.output.find("Statistics")));
    EXPECT_LT(iterations(second.output), iterations(first.output));

    // The file is a valid database, only of the WinLoss kind, so the refusal has to come from its
    // header and not from a damaged entry. The game is the same in both runs, which leaves the
    // kind of database as the difference.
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
    // readLine returns an empty array at the end of a file, so this requires at least one entry
    // below the header. With an empty table, the comparison of iterations further down would have
    // nothing to explain it.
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
    // A real nimber database made by the same computation serves as the wrong input. Loading it as
    // the proof table must be refused by its header, even though game, kind and start position all
    // agree.
    ASSERT_EQ(runBatch(sprouts + QStringList{"--save", "NimberBase=" + nimbers}).exitCode, 0);
    const BatchRun wrong = runBatch(sprouts + QStringList{"--load", "DfpnTable=" + nimbers});
    EXPECT_EQ(wrong.exitCode, 2);
    EXPECT_NE(wrong.errors.find("This file is for a different database."), std::string::npos) << wrong.errors;
}

TEST(Batch, StopSignalsStopCleanlyAndCheckpointsSurvive)
{
    // Each signal gets its own folder and process, so a checkpoint left by the former turn cannot
    // satisfy the wait for the file. SIGHUP is among them, as it is what a closing terminal sends.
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
        // The loop above tries at most 100 times and waits up to 100 ms each time, about ten
        // seconds in all. It uses waitForFinished as its pause, so it ends either with the file
        // present or with this assertion failing.
        ASSERT_TRUE(QFile::exists(file));
        ASSERT_EQ(process.state(), QProcess::Running) << "the computation ended before it could be interrupted";
        ::kill(static_cast<pid_t>(process.processId()), signal);
        ASSERT_TRUE(process.waitForFinished(60000));
        // QProcess reports a process killed by a signal as CrashExit. NormalExit therefore shows
        // that the program handled the signal and returned by itself, and the status 1 below that
        // it reports a stop and not an error.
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

// A checkpoint of more than 24 days counts its milliseconds without overflow: nothing is
// written before it, and the stop still saves.
TEST(Batch, AFarCheckpointWritesNothingDuringTheRun)
{
    QTemporaryDir folder;
    const QString file = folder.filePath("nimber.spr");
    QProcess process;
    // The interval is in seconds: 2147484 s is about 24.9 days, and in milliseconds 2147484000,
    // which is 353 more than the largest 32-bit signed integer, 2147483647. A wrapped product
    // would be negative and could make a checkpoint due at once, which the file's absence after
    // one second rules out.
    process.start(QStringLiteral(VINX_BATCH_EXECUTABLE),
                  {"--game", "Cram", "--kind", "Nimber", "--set", "computeOutcome=false", "--set", "BoardRows=6",
                   "--set", "BoardColumns=7", "--save", "NimberBase=" + file, "--checkpoint", "2147484"});
    ASSERT_TRUE(process.waitForStarted());
    process.waitForFinished(1000);
    ASSERT_EQ(process.state(), QProcess::Running) << "the computation ended before it could be interrupted";
    EXPECT_FALSE(QFile::exists(file));
    ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 1);
    // The file was absent a moment before, so the one found here was written by the stop itself.
    // It shows that the final save does not depend on a checkpoint having come due.
    EXPECT_TRUE(QFile::exists(file));
}

namespace {

// Only the game and the kind are fixed, and everything else keeps the program's defaults, which
// the tests see as a 3x3 board with the American start. Since no size is set here, tests may add
// BoxRows and BoxColumns without giving a setting twice.
QStringList dots(QStringList more = {})
{
    return QStringList{"--game", "Dots and Boxes", "--kind", "Score"} + more;
}

// Expects an output that holds "iterations ", so callers check the exit status first. Without that
// text, find returns npos, and adding 11 wraps round to index 10, which would read from an
// unrelated place.
int iterationsOf(const std::string& output)
{
    return std::stoi(output.substr(output.find("iterations ") + 11));
}

// isClassicPosition=false must go with the position, since GivenPosition is refused without it,
// and computeOutcome=false makes the result line give a nimber instead of a win or a loss. The
// position is passed on unchecked, so tests can give malformed ones.
QStringList givenCram(const QString& position)
{
    return {"--game", "Cram", "--kind", "Nimber", "--set", "computeOutcome=false", "--set", "isClassicPosition=false",
            "--set", "GivenPosition=" + position};
}

QStringList givenSprouts(const QString& position)
{
    return {"--game", "Sprouts", "--kind", "Nimber", "--set", "isGivenPosition=true", "--set", "givenPosition=" + position};
}

// The text is written by its size and not up to a null byte, so entries with embedded nulls reach
// the file whole. WriteOnly empties an existing file first, which lets tests reuse one name. A
// failed ASSERT returns from this helper only: the test is marked as failed, but the caller goes
// on.
void writeFile(const QString& fileName, const std::string& text)
{
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(text.data(), static_cast<qint64>(text.size())), static_cast<qint64>(text.size()));
}

}

TEST(Batch, DotsAndBoxesScoreAndContractInWords)
{
    // The score is the number of boxes the first player secures: 3 of 9 leaves 6 to the second
    // player, hence "6-3". The number is written after a blank in "score= 3", so the expected text
    // must keep that blank.
    const BatchRun score = runBatch(dots({"--set", "computeOutcome=false"}));
    EXPECT_EQ(score.exitCode, 0) << score.errors;
    EXPECT_EQ(score.output.rfind("Game     : Dots and Boxes\nPosition : 3x3 boxes\nResult    : score= 3\n"
                                 "First player secures 3 of 9 boxes: the second player wins 6-3.\n"
                                 "First player: the player to move at the start (3x3 boxes, American start).\n"
                                 "Statistics : ",
                                 0),
              0u)
        << score.output;

    const QStringList board = {"--set", "BoxRows=2", "--set", "BoxColumns=3"};
    // The contract asks whether the first player secures 4 of the 6 boxes. The answer is no, so
    // that player gets at most 3 and the second player at least 6 - 4 + 1 = 3, the number in the
    // sentence. This agrees with the score of 2 that a later test expects for the same board.
    const BatchRun contract = runBatch(dots(board + QStringList{"--set", "startContractPart=4"}));
    EXPECT_EQ(contract.exitCode, 0) << contract.errors;
    EXPECT_EQ(contract.output.rfind("Game     : Dots and Boxes\nPosition : 2x3 boxes / contract=4\n"
                                    "Result    : outcome=Loss\n"
                                    "First player does not secure 4 of 6 boxes: the second player secures at least 3.\n",
                                    0),
              0u)
        << contract.output;

    // With every border line drawn, the first player's middle line leaves only losing moves.
    const BatchRun swedish = runBatch(dots(board + QStringList{"--set", "startContractPart=6", "--set", "isSwedish=true"}));
    EXPECT_EQ(swedish.exitCode, 0) << swedish.errors;
    EXPECT_NE(swedish.output.find("Result    : outcome=Win\nFirst player secures at least 6 of 6 boxes.\n"
                                  "First player: the player to move at the start (2x3 boxes, Swedish start).\n"),
              std::string::npos)
        << swedish.output;
}

// A check of a score base whose every value is 0 reports what it re-proves otherwise on standard
// error, so that standard output holds the result lines alone.
TEST(Batch, ScoreCheckReportsOnStandardErrorOnly)
{
    QTemporaryDir folder;
    const QString file = folder.filePath("s.spr");
    const QStringList board = {"--set", "computeOutcome=false", "--set", "BoxRows=2", "--set", "BoxColumns=3"};
    ASSERT_EQ(runBatch(dots(board + QStringList{"--save", "ScoreBase=" + file})).exitCode, 0);
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // The header line is kept as read, with its line end. In the entries after it, the text up to
    // the first blank is the key, and whatever follows is replaced by 0: "KEY 5" becomes "KEY 0".
    // The file thus stays loadable while its values can no longer be relied on.
    std::string zeros = saved.readLine().toStdString();
    while (!saved.atEnd()) {
        const std::string line = saved.readLine().toStdString();
        zeros += line.substr(0, line.find(' ')) + " 0\n";
    }
    // The same path is opened again for writing on the next line, through another QFile. Closing
    // first ends the reading before the file is emptied and rewritten.
    saved.close();
    writeFile(file, zeros);

    const std::string results = "Game     : Dots and Boxes\nPosition : 2x3 boxes\nResult    : score= 2\n"
                                "First player secures 2 of 6 boxes: the second player wins 4-2.\n"
                                "First player: the player to move at the start (2x3 boxes, American start).\n"
                                "Statistics : ";
    // With the zeroed file loaded, the check meets stored values that differ from what it proves;
    // with nothing loaded, it meets positions that have no stored value. The two cases call for
    // different reports, but the result lines must be the same, as the check proves the score
    // anew.
    const std::pair<QStringList, std::string> checks[] = {
        {{"--load", "ScoreBase=" + file}, "Inconsistent: "},
        {{}, "New position: "},
    };
    for (const auto& [load, reported] : checks) {
        const BatchRun run = runBatch(dots(board + QStringList{"--set", "isCheck=true"} + load));
        EXPECT_EQ(run.exitCode, 0) << run.errors;
        EXPECT_EQ(run.output.rfind(results, 0), 0u) << run.output;
        // Six lines are the whole of standard output here: game, position, result, the result in
        // words, the first player, and the statistics. A report that strayed to standard output
        // would make the count larger, wherever it was printed.
        EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 6) << run.output;
        EXPECT_NE(run.errors.find(reported), std::string::npos) << run.errors;
    }
}

TEST(Batch, ChildrenOfTheStartPositionBestFirst)
{
    const BatchRun run = runBatch(dots({"--set", "computeOutcome=false", "--set", "BoxRows=2", "--set", "BoxColumns=2",
                                        "--children"}));
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    const std::size_t list = run.output.find("Children :\n");
    ASSERT_NE(list, std::string::npos) << run.output;
    // The best move keeps the score of the start position.
    EXPECT_EQ(run.output.find("  ", list), list + 11);
    // "Children :" with its line end is 11 characters, so the first child starts at list + 11, and
    // the length is the distance from there to the next line end. Only this first line may be used
    // to check the order, because the best move must come first.
    const std::string first = run.output.substr(list + 11, run.output.find('\n', list + 11) - list - 11);
    EXPECT_NE(first.find(" : first player secures 3"), std::string::npos) << run.output;
    EXPECT_NE(first.find(", best move"), std::string::npos) << run.output;
    // Each move is named by the line it draws; lines alike by symmetry make one move.
    const std::string moves[] = {"  row 1, column 1, vertical, stands for 8 lines -> ",
                                 "  row 1, column 2, vertical, stands for 4 lines -> "};
    for (const std::string& move : moves)
        EXPECT_NE(run.output.find(move, list), std::string::npos) << run.output;
    // Each child line holds one arrow, so two '>' mean two moves. They cover the board: a 2x2
    // board has 12 lines, 8 on the border and 4 inside, which match the "stands for 8 lines" and
    // "stands for 4 lines" above.
    EXPECT_EQ(std::count(run.output.begin() + static_cast<std::ptrdiff_t>(list), run.output.end(), '>'), 2)
        << run.output;
    EXPECT_NE(run.output.find(" of 4 boxes, ", list), std::string::npos) << "an exact value says who wins";

    const BatchRun cram = runBatch({"--game", "Cram", "--kind", "WinLoss", "--set", "BoardRows=2", "--set",
                                    "BoardColumns=3", "--children"});
    EXPECT_EQ(cram.exitCode, 0) << cram.errors;
    EXPECT_NE(cram.output.find("Children :\n  "), std::string::npos) << cram.output;
    EXPECT_NE(cram.output.find(" : Loss\n"), std::string::npos) << "a winning move leads to a lost child: " << cram.output;
}

// The Sprouts children carry the letters of the move: read as they are written, each is looked
// up as itself. Three spots are a misère loss, so no child may be shown lost.
TEST(Batch, ChildrenOfALostSproutsPositionAreNeverShownLost)
{
    const BatchRun run = runBatch({"--game", "Sprouts", "--kind", "WinLoss", "--set", "StartingSpots=3", "--set",
                                   "isMisere=true", "--children"});
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_NE(run.output.find("Result    : misere=Loss\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("\nChildren :\n"), std::string::npos) << run.output;
    // The result line reads "misere=Loss", with no " : " right before Loss, so this search can
    // match only a child. A child shown as lost would mean a winning move from a position just
    // reported as lost.
    EXPECT_EQ(run.output.find(" : Loss\n"), std::string::npos) << run.output;
}

// After the tree kinds, the children show what the tree databases hold of them. Three spots
// are a misère loss: every child is a misère win.
TEST(Batch, ChildrenAfterTheTreeKindsShowTheirTrees)
{
    QTemporaryDir folder;
    const QString positions = folder.filePath("positions.spr");
    const QString children = folder.filePath("children.spr");
    const QStringList spots = {"--set", "StartingSpots=3", "--children"};
    const QStringList fullTree = QStringList{"--game", "Sprouts", "--kind", "Full tree"} + spots;
    struct Case {
        QStringList arguments;
        std::string everyChildSays;
    };
    // The order of the cases matters: the first one saves the two tree files that the third one
    // loads. In between, computeRct=false with withFullTreeInfo=true makes the children show the
    // other tree information, recognised by " perfect:".
    const Case cases[] = {
        {fullTree + QStringList{"--save", "FT_PosRctBase=" + positions, "--save", "FT_RctChildrenBase=" + children},
         " : tree ", },
        {fullTree + QStringList{"--set", "computeRct=false", "--set", "withFullTreeInfo=true"}, " perfect:"},
        {QStringList{"--game", "Sprouts", "--kind", "Rct Misere", "--load", "Rct_PosRctBase=" + positions, "--load",
                     "Rct_RctChildrenBase=" + children}
             + spots,
         "Win"},
    };
    for (const Case& c : cases) {
        const BatchRun run = runBatch(c.arguments);
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        const std::size_t list = run.output.find("Children :\n");
        ASSERT_NE(list, std::string::npos) << run.output;
        // The list is cut at the statistics, so the five line ends counted next are the heading
        // and four children. The cut also keeps the result line above the list, which may itself
        // say Loss, out of the searches that follow.
        const std::string lines = run.output.substr(list, run.output.find("Statistics") - list);
        EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 5) << lines;
        EXPECT_EQ(lines.find("not in the databases"), std::string::npos) << lines;
        EXPECT_EQ(lines.find("Loss"), std::string::npos) << lines;
        // Every child line starts with two blanks, so "\n  " finds the line end just before it.
        // The line's own end is searched from one character further on, as starting at the match
        // would find that same line end and give an empty text.
        for (std::size_t line = lines.find("\n  "); line != std::string::npos; line = lines.find("\n  ", line + 1))
            EXPECT_NE(lines.substr(line, lines.find('\n', line + 1) - line).find(c.everyChildSays), std::string::npos)
                << lines;
    }
}

TEST(Batch, RefusesABadDotsAndBoxesPosition)
{
    // The two size cases lie just outside the accepted range of 2 to 30, one at each end. The
    // position cases set isAmerican=false, because a given position is otherwise refused as unused
    // before its content matters, which is what the later GivenPosition cases check.
    const struct {
        QStringList arguments;
        std::string says;
    } cases[] = {
        {dots({"--set", "isAmerican=false", "--set", "GivenPosition=ALA*LXLALAE"}),
         "GivenPosition: the table ALA*LXLALAE holds 'X'"},
        {dots({"--set", "isAmerican=false", "--set", "GivenPosition=ALALGLALAE"}), "has no valid size"},
        {dots({"--set", "isAmerican=false", "--set", "GivenPosition=JxKALA*LGLALAE"}), "the prefix of coins in hand"},
        {dots({"--set", "isAmerican=false", "--set", "GivenPosition=BGA*GGLALAE"}), "can be captured now"},
        {dots({"--set", "BoxRows=1"}), "invalid value '1' for BoxRows (integer 2..30)"},
        {dots({"--set", "BoxColumns=31"}), "invalid value '31' for BoxColumns (integer 2..30)"},
        {dots({"--set", "GivenPosition=ALA*LGLALAE"}), "GivenPosition is used only with isAmerican=false"},
        {dots({"--set", "isSwedish=true", "--set", "GivenPosition=ALA*LGLALAE"}),
         "GivenPosition is used only with isSwedish=false"},
        {dots({"--set", "computeOutcome=false", "--set", "startContractPart=3"}),
         "startContractPart is used only with computeOutcome=true"},
    };
    for (const auto& c : cases) {
        const BatchRun run = runBatch(c.arguments);
        EXPECT_EQ(run.exitCode, 2) << c.says;
        EXPECT_NE(run.errors.find(c.says), std::string::npos) << run.errors;
        EXPECT_EQ(run.output, "");
    }
}

// A file saved with compression off serves a run with it on, and the other way round.
TEST(Batch, ScoreFilesServeEitherKeyForm)
{
    QTemporaryDir folder;
    // The two passes save in one key form and load in the other, once in each direction. The file
    // names differ between the passes, so the second one cannot read what the first one saved.
    for (const bool savedCompressed : {false, true}) {
        const QString loss = folder.filePath(savedCompressed ? "score-c.spr" : "score.spr");
        const QString win = folder.filePath(savedCompressed ? "scorew-c.spr" : "scorew.spr");
        const QString savedForm = QString("useCompression=%1").arg(savedCompressed ? "true" : "false");
        const QString loadedForm = QString("useCompression=%1").arg(savedCompressed ? "false" : "true");
        const QStringList board = {"--set", "computeOutcome=false", "--set", "BoxRows=2", "--set", "BoxColumns=3"};
        const BatchRun first =
            runBatch(dots(board + QStringList{"--set", savedForm, "--save", "ScoreBase=" + loss, "--save", "ScoreWBase=" + win}));
        ASSERT_EQ(first.exitCode, 0) << first.errors;
        QFile saved(loss);
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        EXPECT_EQ(saved.readLine().toStdString(), "[Positions+Score]\n");
        // The first entry shows that the setting really changed the file: its key holds a '*' when
        // compression is off and none when it is on. Without this check, the test would also pass
        // if both forms were the same.
        EXPECT_EQ(saved.readLine().contains('*'), !savedCompressed);

        const BatchRun second =
            runBatch(dots(board + QStringList{"--set", loadedForm, "--load", "ScoreBase=" + loss, "--load", "ScoreWBase=" + win}));
        ASSERT_EQ(second.exitCode, 0) << second.errors;
        EXPECT_EQ(first.output.substr(0, first.output.find("Statistics")),
                  second.output.substr(0, second.output.find("Statistics")));
        // Less than a quarter of the first run's iterations is asked for, not just fewer, so that
        // the loaded entries must really be found under the other key form. With 400 iterations in
        // the first run, the second must stay below 100.
        EXPECT_LT(iterationsOf(second.output), iterationsOf(first.output) / 4) << second.output;
    }
}

// Contracts are bytes: a board of more than 250 boxes ends the run with a fatal error
// instead of a contract that wraps round.
// A setting that does nothing, or that the Score kind cannot serve, is refused before the
// run, with the bound where there is one.
TEST(Batch, DotsAndBoxesSettingsIgnoredOrBeyondTheKindAreRefused)
{
    struct Case {
        QStringList settings;
        std::string says;
    };
    // The three large boards have 16 x 16 = 256, 12 x 21 = 252 and 9 x 30 = 270 boxes, all above
    // the limit of 249 although each side is within its own range of 2 to 30. The contract cases
    // ask for more boxes than exist, 9 of 4 and 8 of 7; the run after the loop asks for exactly 4
    // of 4, which is accepted.
    const Case cases[] = {
        {{"--set", "isAmerican=false", "--set", "BoxRows=2", "--set", "BoxColumns=2"},
         "BoxRows is used only with isAmerican, isSwedish or isIcelandic true"},
        {{"--set", "isAmerican=false", "--set", "BoxColumns=2"},
         "BoxColumns is used only with isAmerican, isSwedish or isIcelandic true"},
        {{"--set", "isSwedish=true", "--set", "isIcelandic=true"},
         "isSwedish and isIcelandic are one choice: set one of them to true"},
        {{"--set", "BoxRows=16", "--set", "BoxColumns=16"}, "the board has 256 boxes; the Score kind computes at most 249"},
        {{"--set", "BoxRows=12", "--set", "BoxColumns=21"}, "the board has 252 boxes"},
        {{"--set", "BoxRows=9", "--set", "BoxColumns=30"}, "the board has 270 boxes"},
        {{"--set", "BoxRows=2", "--set", "BoxColumns=2", "--set", "startContractPart=9"},
         "startContractPart=9 asks for more than the 4 boxes of the board"},
        {{"--set", "isAmerican=false", "--set", "GivenPosition=J3KALA*LGLALAE", "--set", "startContractPart=8"},
         "startContractPart=8 asks for more than the 7 boxes of the board"},
    };
    for (const Case& c : cases) {
        const BatchRun run = runBatch(dots(c.settings));
        EXPECT_EQ(run.exitCode, 2) << c.says << "\n" << run.output << run.errors;
        EXPECT_NE(run.errors.find(c.says), std::string::npos) << run.errors;
        EXPECT_EQ(run.output, "");
    }
    // The bounds themselves are served.
    const BatchRun all = runBatch(dots({"--set", "BoxRows=2", "--set", "BoxColumns=2", "--set", "startContractPart=4",
                                        "--set", "isSwedish=true", "--set", "isAmerican=false"}));
    EXPECT_EQ(all.exitCode, 0) << all.errors;
}

TEST(Batch, ABadGivenPositionIsRefusedInOneLineBeforeTheComputation)
{
    struct Case {
        QStringList arguments;
        std::string says;
    };
    // Places in the messages count characters from 1: in "00*0QE" the Q is the fifth, and after
    // 100000 zeros the x is at 100001. Sprouts letters are counted over the whole position, so in
    // "garbage" g and a appear twice and r, at character 3, is the first that appears once.
    const Case cases[] = {
        {givenCram("0*"), "GivenPosition: the table starting at character 1 has no final \"E\""},
        {givenCram("*"), "GivenPosition: the first row of the table starting at character 1 has no cell"},
        {givenCram("E"), "GivenPosition: the table starting at character 1 has no \"*\""},
        {givenCram(""), "GivenPosition: the position is empty"},
        {givenCram("0E0"), "GivenPosition: the table starting at character 1 has no \"*\""},
        {givenCram("00*0QE"), "GivenPosition: unexpected 'Q' at character 5"},
        {givenCram("00* 00E"), "GivenPosition: unexpected blank at character 4"},
        {givenCram(QString(100000, '0') + "x*E"), "GivenPosition: unexpected 'x' at character 100001"},
        {givenSprouts("}"), "givenPosition: unexpected '}' at character 1"},
        {givenSprouts("|"), "givenPosition: an empty boundary ends at character 1"},
        {givenSprouts("."), "givenPosition: an empty boundary ends at character 1"},
        {givenSprouts("9999"), "givenPosition: unexpected '9' at character 1"},
        {givenSprouts("zzzz"), "givenPosition: the letter 'z' at character 1 appears 4 times"},
        {givenSprouts("aaaa"), "givenPosition: the letter 'a' at character 1 appears 4 times"},
        {givenSprouts("garbage"), "givenPosition: the letter 'r' at character 3 appears once"},
        {givenSprouts("0*-1"), "givenPosition: the run \"0*\" at character 1 has no count of spots"},
        {givenSprouts("0*5000"), "givenPosition: the run \"0*\" at character 1 counts 5000 spots"},
        {givenSprouts("01"), "givenPosition: the boundary ending at character 2 holds a spot \"0\" with other spots"},
    };
    for (const Case& c : cases) {
        const BatchRun run = runBatch(c.arguments);
        EXPECT_EQ(run.exitCode, 2) << c.says;
        EXPECT_EQ(run.errors.rfind("vinx-batch: " + c.says, 0), 0u) << run.errors;
        // One line is required even for the position of more than 100000 characters. The texts
        // printed on failure are cut to 500 characters for the same reason, so that a failing case
        // does not flood the test log.
        EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors.substr(0, 500);
        EXPECT_EQ(run.output, "") << run.output.substr(0, 500);
    }
}

TEST(Batch, AGivenCramPositionIsTheSumOfItsTables)
{
    struct Case {
        QString position;
        const char* nimber;
    };
    // A 2x2 board has nimber 0, a domino's place nimber 1, a 1x3 row nimber 1.
    const Case cases[] = {
        {"00*00E", "0"}, {"0*0E", "1"}, {"00*00E0*0E", "1"}, {"0*0E00*00E", "1"}, {"0*0E000*E", "0"},
        {"0*0E0*0E000*E", "1"}, {"00*00F0*0F", "1"}, {"0G0*000F", "0"},
    };
    // The nimber of a sum is the exclusive or of the nimbers of its tables. "0*0E000*E" gives 1
    // xor 1 = 0, and with one more domino's place, "0*0E0*0E000*E" gives 1 xor 1 xor 1 = 1.
    // Swapping the tables changes nothing, as the two orders of the 2x2 board and the domino show.
    // The line end in the expected text keeps 1 from matching a longer number.
    for (const Case& c : cases) {
        const BatchRun run = runBatch(givenCram(c.position));
        EXPECT_EQ(run.exitCode, 0) << run.errors;
        EXPECT_NE(run.output.find(std::string("Result    : nimber=") + c.nimber + "\n"), std::string::npos)
            << c.position.toStdString() << "\n" << run.output;
    }
}

TEST(Batch, FilesWithoutHeaderOrWithBadKeysAreRefused)
{
    QTemporaryDir folder;
    struct Case {
        std::string text;
        std::string says;
    };
    const Case cases[] = {
        {"", "This file is not a database file: it has no header line."},
        {"[Positions+Nimber]\n00*F 1\n" + std::string("\0\0 1\n", 5), "Line 3 of the file is not a valid entry: "},
        {"[Positions+Nimber]\n00*F 1\n0*3 0\nxyz 1\n", "Line 4 of the file is not a valid entry: not a position of Cram"},
        {"[Positions+Nimber]\n" + std::string(5 << 20, '0') + " 1\n",
         "Line 2 of the file is not a valid entry: the line is longer than 1048576 bytes."},
        {"[Positions+Nimber]\n1z|1z 0\n", "not a position of Sprouts: the letter 'z' at character 2 appears once"},
    };
    for (const Case& c : cases) {
        const QString file = folder.filePath("input.spr");
        writeFile(file, c.text);
        const BatchRun run = runBatch(givenSprouts("0*2") + QStringList{"--load", "NimberBase=" + file});
        EXPECT_EQ(run.exitCode, 2) << c.says;
        EXPECT_NE(run.errors.find(c.says), std::string::npos) << run.errors.substr(0, 500);
        EXPECT_EQ(run.output, "");
    }
    // /dev/zero has no line end and never runs out, so the refusal must come from a bounded read
    // of the header. A reader that waited for a whole first line would use up memory or time
    // instead of answering.
    const BatchRun zeros = runBatch(givenSprouts("0*2") + QStringList{"--load", "NimberBase=/dev/zero"});
    EXPECT_EQ(zeros.exitCode, 2);
    EXPECT_NE(zeros.errors.find("This file is for a different database."), std::string::npos) << zeros.errors;

    // The keys of both games of the kind are read, whichever game is chosen, and a blank
    // line may end the file.
    const QString both = folder.filePath("both.spr");
    writeFile(both, "[Positions+Nimber]\n0*2 0\n00*F 1\n\n");
    const BatchRun run = runBatch(givenSprouts("0*2") + QStringList{"--load", "NimberBase=" + both});
    EXPECT_EQ(run.exitCode, 0) << run.errors;

    // A file cut in its last line, here a key cut to a shorter valid one, loads without it.
    writeFile(both, "[Positions+Nimber]\n0*2 0\n00*F");
    const BatchRun cut = runBatch(givenSprouts("0*2") + QStringList{"--load", "NimberBase=" + both});
    EXPECT_EQ(cut.exitCode, 0) << cut.errors;
    // The cut entry costs a warning and not the load: the status stays 0, and the message names
    // both the file and the database. A bad entry in a complete line is refused with status 2, as
    // the cases above show.
    EXPECT_NE(cut.errors.find(both.toStdString() + " loaded into NimberBase: The last line of the file is incomplete"),
              std::string::npos)
        << cut.errors;
}

// The tree databases that key by position take only position texts of the games the tree
// kinds compute, as the outcome and nimber databases do.
TEST(Batch, TreeFilesWithKeysThatAreNoPositionsAreRefused)
{
    QTemporaryDir folder;
    const QString file = folder.filePath("trees.spr");
    const QStringList fullTree = {"--game", "Sprouts", "--kind", "Full tree", "--set", "StartingSpots=2"};
    const QStringList misere = {"--game", "Sprouts", "--kind", "Rct Misere", "--set", "StartingSpots=2"};
    struct Case {
        QStringList run;
        QString key;
        std::string text;
    };
    // The cases cover both tree kinds and both databases of the Full tree kind that are keyed by
    // position, with the bad entry first or after a valid one. The CT case needs computeRct=false.
    // The expected message stops before the name of the game, so the test does not fix which game
    // is named.
    const Case cases[] = {
        {fullTree, "FT_PosRctBase", "[Position+Rct]\nZZZ 0\n"},
        {fullTree, "FT_PosRctBase", "[Position+Rct]\n0*2 1\n!@#$%^&*() 0\n"},
        {misere, "Rct_PosRctBase", "[Position+Rct]\na\tb 1\n"},
        {fullTree + QStringList{"--set", "computeRct=false"}, "FT_CtBase", "[Position+CT]\nZZZ 0\n"},
    };
    for (const Case& c : cases) {
        writeFile(file, c.text);
        const BatchRun run = runBatch(c.run + QStringList{"--load", c.key + "=" + file});
        EXPECT_EQ(run.exitCode, 2) << c.text << run.output;
        EXPECT_NE(run.errors.find("of the file is not a valid entry: not a position of "), std::string::npos)
            << c.text << run.errors;
        EXPECT_EQ(run.output, "");
    }
    // The counterpart of the refusals: a key of each game in one file, a Sprouts position and a
    // Cram table, loads into a run of Sprouts. The check of keys must accept both games, not only
    // the chosen one.
    writeFile(file, "[Position+Rct]\n0*2 1\n00*00F 1\n");
    const BatchRun valid = runBatch(fullTree + QStringList{"--load", "FT_PosRctBase=" + file});
    EXPECT_EQ(valid.exitCode, 0) << valid.errors;
}

// Every database of the Full tree tab has a key, and the former misspelled key of the
// canonical trees' children still names them.
TEST(Batch, EveryFullTreeDatabaseCanBeSavedAndLoaded)
{
    QTemporaryDir folder;
    const QString info = folder.filePath("info.spr");
    const QString children = folder.filePath("children.spr");
    const QStringList fullTree = {"--game", "Sprouts", "--kind", "Full tree", "--set", "StartingSpots=2",
                                  "--set", "withFullTreeInfo=true", "--set", "computeRct=false"};
    const BatchRun saved = runBatch(fullTree + QStringList{"--save", "FT_PosFtiBase=" + info, "--save",
                                                           "FT_CtChildrenBase=" + children});
    ASSERT_EQ(saved.exitCode, 0) << saved.errors;
    QFile file(info);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readLine().toStdString(), "[Position+FTI]\n");
    EXPECT_FALSE(file.readLine().isEmpty());
    const BatchRun loaded = runBatch(fullTree + QStringList{"--load", "FT_PosFtiBase=" + info});
    EXPECT_EQ(loaded.exitCode, 0) << loaded.errors;
    // Only the acceptance of the old spelling is tested here, on saving. The error text checked
    // below lists the five current keys in order and ends with a line end, so the old spelling
    // must not appear in that list.
    const BatchRun former = runBatch(fullTree + QStringList{"--save", "FT_CtChildrentBase=" + children});
    EXPECT_EQ(former.exitCode, 0) << former.errors;

    const BatchRun unknown = runBatch(fullTree + QStringList{"--save", "FT_Nothing=" + info});
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_NE(unknown.errors.find("this kind has: FT_PosRctBase, FT_RctChildrenBase, FT_CtBase, FT_CtChildrenBase, "
                                  "FT_PosFtiBase\n"),
              std::string::npos)
        << unknown.errors;
}

TEST(Batch, LimitsStopTheRunAndTheFilesAreSaved)
{
    QTemporaryDir folder;
    // A million positions, loaded before the run: the positions limit of one million stops it.
    const QString million = folder.filePath("million.spr");
    std::string text = "[Positions+Nimber]\n";
    text.reserve(26u << 20);
    // Each of the 1 << 20 = 1048576 patterns gives one key, the bits choosing 'G' or '0' for 20
    // cells. Cells 0 to 9 take places 0 to 9, and cells 10 to 19 take 11 to 20, leaving the '*' at
    // place 10 between the two rows. Pattern 1 sets only cell 19, at place 20. All keys differ, so
    // the count exceeds one million positions.
    for (int pattern = 0; pattern < (1 << 20); ++pattern) {
        std::string key(22, '*');
        for (int cell = 0; cell < 20; ++cell)
            key[cell < 10 ? cell : cell + 1] = (pattern >> (19 - cell)) & 1 ? 'G' : '0';
        // The last place holds the closing 'F', which makes the key 22 characters long. With " 1"
        // and the line end, an entry takes 25 bytes, so the whole text is just over 25 << 20 bytes
        // and fits the space reserved above without growing.
        key[21] = 'F';
        text += key + " 1\n";
    }
    writeFile(million, text);
    struct Case {
        QStringList limit;
        std::string says;
    };
    const Case cases[] = {
        {{"--set", "positionsLimit=1", "--load", "NimberBase=" + million}, "vinx-batch: positions limit reached: "},
        {{"--memory-limit", "1"}, "vinx-batch: memory limit reached: "},
    };
    for (const Case& c : cases) {
        const QString saved = folder.filePath("saved.spr");
        // Both cases save to the same name, so the file of the first must go before the second
        // runs. Otherwise a second run that saved nothing would still find a valid header there.
        QFile::remove(saved);
        const BatchRun run = runBatch(QStringList{"--game", "Cram", "--kind", "Nimber", "--set", "computeOutcome=false",
                                                  "--set", "BoardRows=6", "--set", "BoardColumns=7", "--save",
                                                  "NimberBase=" + saved}
                                      + c.limit);
        EXPECT_EQ(run.exitCode, 1) << run.errors;
        EXPECT_EQ(run.output.rfind("Computation stopped.\n", 0), 0u) << run.output;
        EXPECT_NE(run.errors.find(c.says), std::string::npos) << run.errors;
        QFile file(saved);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readLine().toStdString(), "[Positions+Nimber]\n");
    }
}

TEST(Batch, FilesOfKindsWhoseKeysAreNotPositionsLoadBack)
{
    // The misère kind keeps complexes, written with blanks, in a set.
    QTemporaryDir folder;
    const QString file = folder.filePath("misere.spr");
    const QStringList run = {"--game", "Cram", "--kind", "Rct Misere", "--set", "BoardRows=3", "--set", "BoardColumns=3"};
    // Both runs use the same board and the same database key, so the file has to survive a full
    // round trip: blanks inside the keys must not be taken for the end of a key on loading. The
    // result lines are then compared up to the statistics, as the iteration count may change.
    const BatchRun first = runBatch(run + QStringList{"--save", "RctMisereBase=" + file});
    ASSERT_EQ(first.exitCode, 0) << first.errors;
    const BatchRun second = runBatch(run + QStringList{"--load", "RctMisereBase=" + file});
    EXPECT_EQ(second.exitCode, 0) << second.errors;
    EXPECT_EQ(first.output.substr(0, first.output.find("Statistics")),
              second.output.substr(0, second.output.find("Statistics")));
}

TEST(Batch, TreesOfASmallPositionServeLaterMisereComputations)
{
    QTemporaryDir folder;
    const QString positions = folder.filePath("positions.spr");
    const QString children = folder.filePath("children.spr");
    const BatchRun trees = runBatch({"--game", "Sprouts", "--kind", "Full tree", "--set", "StartingSpots=4", "--save",
                                     "FT_PosRctBase=" + positions, "--save", "FT_RctChildrenBase=" + children});
    ASSERT_EQ(trees.exitCode, 0) << trees.errors;
    // The expected text ends at "6-" and leaves the rest of the tree's number open. In the 2-spot
    // run below, the whole line is fixed, number and options included, since that tree is unique.
    EXPECT_NE(trees.output.find("Result    : Rct Level=6\nTree      : 6-"), std::string::npos) << trees.output;

    const BatchRun small = runBatch({"--game", "Sprouts", "--kind", "Full tree", "--set", "StartingSpots=2"});
    // Two spots: the only tree whose single option is *2.
    EXPECT_NE(small.output.find("Result    : Rct Level=3\nTree      : 3-1-L {*2}\n"), std::string::npos) << small.output;
    const BatchRun canonical =
        runBatch({"--game", "Sprouts", "--kind", "Full tree", "--set", "StartingSpots=3", "--set", "computeRct=false"});
    EXPECT_NE(canonical.output.find("Tree      : 8-1 (more than 400 characters)"), std::string::npos)
        << canonical.output;

    // Trees computed from 4 spots serve two larger starts, 7 spots for the outcome and 5 spots for
    // the misère Grundy value. For the second, the check asks that the value is printed and does
    // not begin with 0, without fixing which value it is.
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
    // The positions come from the 4-spot run and the children from the 3-spot run. Each file is
    // valid by itself, so only a comparison between the two databases can refuse the pair. The
    // last run loads the positions without their children and must be refused too, so the two
    // files have to be saved and loaded together.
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
