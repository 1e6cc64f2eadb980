/*
 * Runs the batch program as a separate process and checks its plain, JSON and CSV output, its
 * error texts and its exit status. Many expected values come from a second run in another form, so
 * the tests compare two answers of the program instead of fixing numbers. The helpers cut the
 * output into lines, parse them or pick out one labelled value. Across the cases, status 0 goes
 * with a finished run, 1 with a stopped one and 2 with refused arguments.
 */
#include "batch_process.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <csignal>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Arguments for the nimber itself, not just the outcome, of a Cram board with the given number of
// rows. The callers add the columns through more, as a single value or as a range.
QStringList cramNimber(int rows, QStringList more = {})
{
    return QStringList{"--game", "Cram", "--kind", "Nimber", "--set", "computeOutcome=false", "--set",
                       QString("BoardRows=%1").arg(rows)}
        + more;
}

// A final line break adds no empty entry: "a\nb\n" gives two lines, so the sizes checked below are
// counts of printed rows.
std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> list;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        list.push_back(line);
    return list;
}

// Every line of the output as a JSON object; a line that is not one fails the test.
std::vector<QJsonObject> jsonLines(const std::string& output)
{
    std::vector<QJsonObject> objects;
    for (const std::string& line : lines(output)) {
        QJsonParseError error;
        // The expectations record a failure without leaving the loop. A line that does not parse
        // still adds an empty object, so the list keeps one entry per line.
        const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(line), &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError) << line;
        EXPECT_TRUE(document.isObject()) << line;
        objects.push_back(document.object());
    }
    return objects;
}

// What the plain output says after "Result    : " and "iterations ".
std::string plainResult(const std::string& output)
{
    // The label is 12 characters long with its padding, so the text starts right after it and runs
    // to the end of the line. The output must hold the label.
    const std::size_t at = output.find("Result    : ") + 12;
    return output.substr(at, output.find('\n', at) - at);
}

qint64 plainIterations(const std::string& output)
{
    // Skips the 24 characters of the label; stoll then stops at the first character that is not a
    // digit, so whatever follows the count does no harm.
    return std::stoll(output.substr(output.find("Statistics : iterations ") + 24));
}

}

// The JSON of a run says what the plain text says: the same result, position, iterations
// (a deterministic count) and children, and the fields of the result typed.
TEST(BatchFormat, JsonHoldsWhatThePlainTextSays)
{
    struct Case {
        QStringList arguments;
        const char* field;
    };
    // The kind's name must stay the fourth argument of each case, because the check of the "kind"
    // field reads it from index 3. The field is the typed entry that this kind of result must have
    // beside its text.
    const Case cases[] = {
        {{"--game", "Cram", "--kind", "Nimber", "--set", "computeOutcome=false", "--set", "BoardRows=3", "--set",
          "BoardColumns=5", "--children"},
         "nimber"},
        {{"--game", "Cram", "--kind", "WinLoss", "--set", "BoardRows=3", "--set", "BoardColumns=4", "--set",
          "isMisere=true", "--children"},
         "misereOutcome"},
        {{"--game", "Dots and Boxes", "--kind", "Score", "--set", "computeOutcome=false", "--set", "BoxRows=2", "--set",
          "BoxColumns=2"},
         "score"},
        {{"--game", "Sprouts", "--kind", "Full tree", "--set", "StartingSpots=2"}, "treeLevel"},
    };
    for (const Case& c : cases) {
        const BatchRun plain = runBatch(c.arguments);
        // Only the format differs between the two runs, so any difference in result, position or
        // iterations comes from the output form.
        const BatchRun json = runBatch(c.arguments + QStringList{"--format", "json"});
        ASSERT_EQ(plain.exitCode, 0) << plain.errors;
        ASSERT_EQ(json.exitCode, 0) << json.errors;
        const std::vector<QJsonObject> objects = jsonLines(json.output);
        ASSERT_EQ(objects.size(), 1u) << json.output;
        const QJsonObject& run = objects[0];
        const QJsonObject result = run["result"].toObject();
        EXPECT_EQ(result["text"].toString().toStdString(), plainResult(plain.output)) << json.output;
        EXPECT_TRUE(result.contains(c.field)) << json.output;
        EXPECT_EQ(run["formatVersion"].toInt(), 1);
        EXPECT_FALSE(run["version"].toString().isEmpty());
        EXPECT_EQ(run["exitStatus"].toInt(), 0);
        EXPECT_EQ(run["kind"].toString(), c.arguments[3]);
        // The closing line break makes the whole position match, not just the beginning of a
        // longer one.
        EXPECT_NE(plain.output.find("Position : " + run["position"].toString().toStdString() + "\n"), std::string::npos);
        const QJsonObject statistics = run["statistics"].toObject();
        EXPECT_EQ(statistics["iterations"].toInteger(), plainIterations(plain.output));
        EXPECT_GT(statistics["peakMemoryBytes"].toInteger(), 0);
        EXPECT_FALSE(statistics["databases"].toObject().isEmpty());
        const QJsonArray children = run["children"].toArray();
        for (const QJsonValue& child : children) {
            // A child's line in the plain text is indented by two spaces, with its position and
            // value separated by a colon. Searching for all of this keeps a position from matching
            // inside another text.
            const std::string start = "  " + child["position"].toString().toStdString() + " : ";
            const std::size_t at = plain.output.find(start);
            ASSERT_NE(at, std::string::npos) << plain.output;
            const std::size_t from = at + start.size();
            const QString value = QString::fromStdString(plain.output.substr(from, plain.output.find('\n', from) - from));
            // The value is trimmed because the plain line may carry blanks around it that the JSON
            // field does not have.
            EXPECT_EQ(child["value"].toString(), value.trimmed());
        }
        // Counts the lines that begin with two spaces, which only children may do here. This
        // catches a child printed in plain text but absent from the JSON, and the cases without
        // --children must give zero on both sides.
        std::size_t childLines = 0;
        for (const std::string& line : lines(plain.output))
            childLines += line.rfind("  ", 0) == 0;
        EXPECT_EQ(static_cast<std::size_t>(children.size()), childLines) << plain.output;
    }
    const BatchRun nimber = runBatch(cramNimber(3, {"--set", "BoardColumns=5", "--format", "json"}));
    // The typed number must equal the one in the text: dropping the 7 characters of "nimber="
    // leaves the digits for stoi.
    EXPECT_EQ(jsonLines(nimber.output)[0]["result"].toObject()["nimber"].toInt(), std::stoi(plainResult(runBatch(cramNimber(3, {"--set", "BoardColumns=5"})).output).substr(7)));
}

// A script that asks for JSON never reads text: a refusal, a stop and a bad option are objects too.
TEST(BatchFormat, RefusalsAndStopsAreJsonObjects)
{
    struct Case {
        QStringList arguments;
        int exitStatus;
        std::string says;
    };
    // The refusals cover different stages: an unknown game, an unknown option, a parameter that
    // only the window reads, and a range whose end lies below its start.
    const Case cases[] = {
        {{"--game", "Chess", "--kind", "WinLoss"}, 2, "unknown game 'Chess'"},
        {{"--game", "Cram", "--kind", "WinLoss", "--bogus"}, 2, "unknown option --bogus"},
        {{"--game", "Cram", "--kind", "WinLoss", "--set", "refreshTime=2"}, 2, "refreshTime only paces"},
        {cramNimber(3, {"--range", "BoardColumns=5..2"}), 2, "--range needs KEY=A..B"},
    };
    for (const Case& c : cases) {
        const BatchRun run = runBatch(c.arguments + QStringList{"--format", "json"});
        EXPECT_EQ(run.exitCode, c.exitStatus) << c.says;
        const std::vector<QJsonObject> objects = jsonLines(run.output);
        ASSERT_EQ(objects.size(), 1u) << run.output;
        EXPECT_EQ(objects[0]["exitStatus"].toInt(), c.exitStatus);
        EXPECT_NE(objects[0]["error"].toString().toStdString().find(c.says), std::string::npos) << run.output;
    }
    // Here the arguments are valid and the run is cut short by its memory limit, so the status is
    // 1 and the object is marked as stopped, with no result field that a script could mistake for
    // an answer.
    const BatchRun stopped = runBatch(cramNimber(6, {"--set", "BoardColumns=7", "--memory-limit", "1", "--format", "json"}));
    EXPECT_EQ(stopped.exitCode, 1);
    const std::vector<QJsonObject> objects = jsonLines(stopped.output);
    ASSERT_EQ(objects.size(), 1u) << stopped.output;
    EXPECT_TRUE(objects[0]["stopped"].toBool());
    EXPECT_EQ(objects[0]["exitStatus"].toInt(), 1);
    EXPECT_FALSE(objects[0].contains("result"));
}

// A range in one process gives each row what a run of its own gives, and the later rows
// start from the databases that the earlier ones filled.
TEST(BatchFormat, ARangeGivesTheValuesOfSeparateRuns)
{
    QTemporaryDir folder;
    const QString file = folder.filePath("nimber.spr");
    // The key is written in lower case on purpose: a range must find its parameter as --set does.
    const BatchRun range = runBatch(cramNimber(3, {"--range", "boardcolumns=1..6", "--format", "json", "--save",
                                                   "NimberBase=" + file, "--children"}));
    ASSERT_EQ(range.exitCode, 0) << range.errors;
    const std::vector<QJsonObject> rows = jsonLines(range.output);
    ASSERT_EQ(rows.size(), 6u) << range.output;
    qint64 positions = 0;
    for (int columns = 1; columns <= 6; ++columns) {
        const QJsonObject& row = rows[columns - 1];
        EXPECT_EQ(row["range"].toObject()["value"].toInt(), columns);
        // Each width is computed again in a fresh process with empty databases, which shows that
        // the positions kept from earlier rows do not change a result.
        const BatchRun alone = runBatch(cramNimber(3, {"--set", QString("BoardColumns=%1").arg(columns)}));
        EXPECT_EQ(row["result"].toObject()["text"].toString().toStdString(), plainResult(alone.output)) << columns;
        EXPECT_EQ(row["position"].toString(), QString("3x%1 board").arg(columns));
        EXPECT_FALSE(row["children"].toArray().isEmpty());
        // The count may stay equal when a row needs no new position, but it may not fall, as it
        // would if the databases were emptied between rows.
        const qint64 now = row["statistics"].toObject()["positions"].toInteger();
        EXPECT_GE(now, positions) << "the databases are kept from row to row";
        positions = now;
    }
    EXPECT_TRUE(QFile::exists(file));

    const BatchRun csv = runBatch(cramNimber(3, {"--range", "BoardColumns=2..4", "--format", "csv"}));
    ASSERT_EQ(csv.exitCode, 0) << csv.errors;
    const std::vector<std::string> table = lines(csv.output);
    // Three widths and the header line make four lines.
    ASSERT_EQ(table.size(), 4u) << csv.output;
    EXPECT_EQ(table[0].rfind("BoardColumns,game,kind,traversal,position,result,iterations,", 0), 0u) << table[0];
    for (std::size_t row = 1; row < table.size(); ++row) {
        // Equal numbers of commas mean equal numbers of columns, as long as no field holds a comma
        // of its own.
        EXPECT_EQ(std::count(table[row].begin(), table[row].end(), ','), std::count(table[0].begin(), table[0].end(), ','));
        // Row 1 of the table is the board with 2 columns, so the width is the row's index plus
        // one: row 3 must begin with "4,Cram,Nimber,Alpha-beta,3x4 board,nimber=". Searching
        // backwards from position 0 tests the beginning of the line only.
        EXPECT_EQ(table[row].rfind(std::to_string(row + 1) + ",Cram,Nimber,Alpha-beta,3x" + std::to_string(row + 1) + " board,nimber=", 0), 0u) << table[row];
    }

    const BatchRun plain = runBatch(cramNimber(3, {"--range", "BoardColumns=2..3"}));
    const std::vector<std::string> plainRows = lines(plain.output);
    ASSERT_EQ(plainRows.size(), 2u) << plain.output;
    EXPECT_EQ(plainRows[0].rfind("BoardColumns=2 : nimber=", 0), 0u) << plain.output;
}

// A value out of the parameter's bounds stops the table after the rows done, with status 2;
// a signal stops the row under way, keeps the rows done and writes the save file.
TEST(BatchFormat, ARangeStoppedKeepsTheRowsDone)
{
    const BatchRun bounded = runBatch(cramNimber(2, {"--range", "BoardColumns=29..31", "--format", "json"}));
    EXPECT_EQ(bounded.exitCode, 2);
    const std::vector<QJsonObject> rows = jsonLines(bounded.output);
    // Widths 29 and 30 are computed and 31 is refused, so there are two results followed by one
    // error object, and the status of the whole process is that of the refusal.
    ASSERT_EQ(rows.size(), 3u) << bounded.output;
    EXPECT_EQ(rows[1]["exitStatus"].toInt(), 0);
    EXPECT_NE(rows[2]["error"].toString().toStdString().find("invalid value '31' for BoardColumns"), std::string::npos);

    QTemporaryDir folder;
    const QString file = folder.filePath("nimber.spr");
    QProcess process;
    // Started directly and not through runBatch, because the signal has to arrive while the
    // process is still working.
    process.start(QStringLiteral(VINX_BATCH_EXECUTABLE),
                  cramNimber(5, {"--range", "BoardColumns=1..12", "--format", "json", "--save", "NimberBase=" + file}));
    ASSERT_TRUE(process.waitForStarted());
    // Waits for the first output, so that at least one row is under way to being reported before
    // the interrupt. The waiting does not consume the output, which is read as a whole after the
    // end.
    ASSERT_TRUE(process.waitForReadyRead(60000));
    ::kill(static_cast<pid_t>(process.processId()), SIGINT);
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 1);
    const std::vector<QJsonObject> done = jsonLines(process.readAllStandardOutput().toStdString());
    ASSERT_GE(done.size(), 2u);
    // The first row is a strip of 5 cells. A domino leaves either 3 cells, or 1 and 2 cells; both
    // have nimber 1, and the smallest number not among these is 0.
    EXPECT_EQ(done.front()["result"].toObject()["text"].toString(), "nimber=0");
    EXPECT_TRUE(done.back()["stopped"].toBool());
    // Fewer objects than the 12 widths shows that the signal ended the range early.
    EXPECT_LT(done.size(), 12u);
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // More than one line break shows that the save file holds content and was not merely created.
    EXPECT_GT(saved.readAll().count('\n'), 1);
}

// Names in any case, the two spellings of a given position, and the list of accepted keys
// that holds none of the window's own options.
TEST(BatchFormat, NamesAndKeysInAnyCase)
{
    const BatchRun exact = runBatch({"--game", "Cram", "--kind", "WinLoss", "--traversal", "PN-Search", "--set",
                                     "BoardRows=2", "--set", "BoardColumns=3"});
    const BatchRun loose = runBatch({"--game", "cram", "--kind", "winloss", "--traversal", "pn-search", "--set",
                                     "boardrows=2", "--set", "BOARDCOLUMNS=3"});
    EXPECT_EQ(loose.exitCode, 0) << loose.errors;
    EXPECT_EQ(plainResult(loose.output), plainResult(exact.output));
    // The output shows the game's own name, not the spelling typed.
    EXPECT_EQ(loose.output.rfind("Game     : Cram\n", 0), 0u) << loose.output;

    const QStringList spellings[] = {
        {"--game", "Sprouts", "--kind", "Nimber", "--set", "isGivenPosition=true", "--set", "GivenPosition=0*2"},
        {"--game", "Sprouts", "--kind", "Nimber", "--set", "isGivenPosition=true", "--set", "givenPosition=0*2"},
        {"--game", "Cram", "--kind", "Nimber", "--set", "isClassicPosition=false", "--set", "givenPosition=000*000E"},
        {"--game", "Cram", "--kind", "Nimber", "--set", "isClassicPosition=false", "--set", "GivenPosition=000*000E"},
    };
    for (const QStringList& arguments : spellings) {
        const BatchRun run = runBatch(arguments);
        EXPECT_EQ(run.exitCode, 0) << arguments.join(' ').toStdString() << run.errors;
    }
    // Keys that differ only in case name one parameter, so the second value is refused instead of
    // silently replacing the first.
    EXPECT_NE(runBatch({"--game", "Cram", "--kind", "Nimber", "--set", "boardrows=2", "--set", "BoardRows=3"})
                  .errors.find("is given twice"),
              std::string::npos);

    for (const char* game : {"Cram", "Sprouts", "Dots and Boxes"}) {
        // The comparison goes through std::string because comparing two char pointers would
        // compare addresses, not the names.
        const BatchRun refused = runBatch({"--game", game, "--kind", game == std::string("Dots and Boxes") ? "Score" : "WinLoss",
                                           "--set", "noSuchKey=1"});
        const std::size_t list = refused.errors.find("accepted: ");
        ASSERT_NE(list, std::string::npos) << refused.errors;
        // The search starts at the list of accepted keys, so that only a key offered there counts.
        for (const char* windowOnly : {"refreshTime", "traceWithGraphics"})
            EXPECT_EQ(refused.errors.find(windowOnly, list), std::string::npos) << refused.errors;
        // useCompression must be offered for Dots and Boxes and for neither of the other games, so
        // the test fails in both directions.
        EXPECT_EQ(refused.errors.find("useCompression", list) != std::string::npos, game == std::string("Dots and Boxes"));
    }
}

// Validated as a run would validate them, without a computation: the later rows of a range too.
TEST(BatchFormat, CheckArgumentsValidatesWithoutComputing)
{
    const BatchRun accepted = runBatch(cramNimber(7, {"--set", "BoardColumns=7", "--check-arguments"}));
    EXPECT_EQ(accepted.exitCode, 0) << accepted.errors;
    // The exact comparison also shows that no result was printed for the 7x7 board.
    EXPECT_EQ(accepted.output, "Arguments accepted.\n");
    struct Case {
        QStringList arguments;
        std::string says;
    };
    // Each case would fail at a different point of a real run: at the last row of a range, while
    // loading, when reading the position, or only at the end when saving.
    const Case cases[] = {
        {cramNimber(3, {"--range", "BoardColumns=29..31"}), "invalid value '31' for BoardColumns"},
        {cramNimber(3, {"--load", "NimberBase=/nonexistent.spr"}), "cannot load /nonexistent.spr"},
        {{"--game", "Cram", "--kind", "Nimber", "--set", "isClassicPosition=false", "--set", "GivenPosition=00*0E"},
         "GivenPosition"},
        {cramNimber(3, {"--save", "NimberBase=/nonexistent/n.spr"}), "cannot be saved"},
    };
    for (const Case& c : cases) {
        const BatchRun run = runBatch(c.arguments + QStringList{"--check-arguments"});
        EXPECT_EQ(run.exitCode, 2) << c.says;
        EXPECT_NE(run.errors.find(c.says), std::string::npos) << run.errors;
        // A refusal is written to the error stream alone, so a script reading the standard output
        // gets nothing.
        EXPECT_EQ(run.output, "");
    }
}

TEST(BatchFormat, VersionNamesTheSourceRevision)
{
    const BatchRun run = runBatch({"--version"});
    EXPECT_EQ(run.exitCode, 0);
    // Only the beginning and the label of the revision are fixed, so the test holds from one
    // version to the next.
    EXPECT_EQ(run.output.rfind("vinx-batch ", 0), 0u);
    EXPECT_NE(run.output.find(" (source revision "), std::string::npos) << run.output;
}
