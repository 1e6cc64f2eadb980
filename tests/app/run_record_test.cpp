/*
 * Runs vinx-batch through runBatch, has it write a JSON record of a small computation, and checks
 * both what the record holds and what "--verify" answers about it. Two of the verification tests
 * alter a good record, or the database file it names, and verify again. Exit code 0 stands for a
 * record that holds, 2 for one that differs or is refused. The record names its files by path, so
 * the temporary folder has to live until the last run of a test.
 */
#include "batch_process.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <functional>
#include <string>

namespace {

// A file that cannot be opened or parsed gives an empty object, so the expectations of the caller
// fail on missing keys instead of a crash. The check is an EXPECT because gtest's ASSERT macros
// work only in functions that return void.
QJsonObject readJson(const QString& fileName)
{
    QFile file(fileName);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << fileName.toStdString();
    return QJsonDocument::fromJson(file.readAll()).object();
}

// WriteOnly truncates, so an existing file is replaced as a whole. A failed ASSERT leaves this
// helper only; the calling test goes on.
void writeJson(const QString& fileName, const QJsonObject& object)
{
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QJsonDocument(object).toJson());
}

// Hashes the bytes as they are on disk. The result is lowercase hex and is compared as a string,
// so the record must use the same form.
QString sha256(const QString& fileName)
{
    QFile file(fileName);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex();
}

// A small table that saves its database and records the run, in the folder.
QStringList recordedRange(const QTemporaryDir& folder)
{
    // BoardColumns runs from 2 to 5 with BoardRows fixed at 3, which gives four results, the one
    // at index 2 being for BoardColumns=4. The tests below count on both.
    return {"--game", "Cram", "--kind", "Nimber", "--set", "computeOutcome=false", "--set", "BoardRows=3", "--range",
            "BoardColumns=2..5", "--save", "NimberBase=" + folder.filePath("nimber.spr"), "--record",
            folder.filePath("record.json")};
}

}

// The record names the run, its settings, its files with their hashes and its results.
TEST(RunRecord, HoldsTheRunItsFilesAndResults)
{
    QTemporaryDir folder;
    const BatchRun run = runBatch(recordedRange(folder));
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    const QJsonObject record = readJson(folder.filePath("record.json"));
    EXPECT_EQ(record["recordVersion"].toInt(), 1);
    EXPECT_FALSE(record["sourceRevision"].toString().isEmpty());
    // The recorded list is one longer than the arguments given, as an argv that begins with the
    // program is.
    EXPECT_EQ(record["commandLine"].toArray().size(), recordedRange(folder).size() + 1);
    EXPECT_EQ(record["computation"].toObject()["range"].toObject()["key"].toString(), "BoardColumns");
    // toInt gives 0 for a JSON string, so the "3" of the command line must have been recorded as a
    // number.
    EXPECT_EQ(record["parameters"].toObject()["BoardRows"].toInt(), 3);
    EXPECT_EQ(record["parameters"].toObject()["computeOutcome"].toBool(), false);
    const QJsonArray files = record["files"].toArray();
    // An ASSERT, since the next lines read the first element.
    ASSERT_EQ(files.size(), 1);
    EXPECT_EQ(files[0].toObject()["role"].toString(), "save");
    // The hash is taken afresh from the saved file, so it matches only if the program hashed the
    // file in its final state.
    EXPECT_EQ(files[0].toObject()["sha256"].toString(), sha256(folder.filePath("nimber.spr")));
    const QJsonArray results = record["results"].toArray();
    ASSERT_EQ(results.size(), 4);
    // The record's total must be the sum over its rows, not the count of the last row alone.
    qint64 iterations = 0;
    for (const QJsonValue& result : results)
        iterations += result["statistics"].toObject()["iterations"].toInteger();
    EXPECT_EQ(record["iterations"].toInteger(), iterations);
    EXPECT_GT(record["machine"].toObject()["cores"].toInt(), 0);
}

// A good record verifies; a changed file, a changed result and a missing file do not, and
// the verification says what differs.
TEST(RunRecord, VerifyReprovesTheRecordAndSaysWhatDiffers)
{
    QTemporaryDir folder;
    ASSERT_EQ(runBatch(recordedRange(folder)).exitCode, 0);
    const QString recordFile = folder.filePath("record.json");
    const BatchRun good = runBatch({"--verify", recordFile});
    EXPECT_EQ(good.exitCode, 0) << good.output << good.errors;
    EXPECT_NE(good.output.find("Verified: the record holds."), std::string::npos) << good.output;
    const BatchRun goodJson = runBatch({"--verify", recordFile, "--format", "json"});
    EXPECT_EQ(goodJson.exitCode, 0);
    // Text around the JSON would make the parse fail and toBool give false, so this also shows
    // that the output is one JSON document and nothing else.
    EXPECT_TRUE(QJsonDocument::fromJson(QByteArray::fromStdString(goodJson.output)).object()["verified"].toBool())
        << goodJson.output;

    const QJsonObject record = readJson(recordFile);
    // One way to alter a good record: "change" names it in failure messages, "edit" makes it, and
    // "says" is a fragment the verification must print.
    struct Case {
        const char* change;
        std::function<void(QJsonObject&)> edit;
        std::string says;
    };
    const Case cases[] = {
        {"a changed result",
         [](QJsonObject& changed) {
             // toArray and toObject return copies, so each level has to be put back into the one
             // above it, from the inside out. Without one of these assignments the record would
             // stay as it was.
             QJsonArray results = changed["results"].toArray();
             // Index 2 is the third row, with BoardColumns = 2 + 2 = 4, which is why the message
             // expected below speaks of row 3. That fragment stops after "nimber=", leaving the
             // re-proved value open.
             QJsonObject row = results[2].toObject();
             QJsonObject result = row["result"].toObject();
             result["text"] = "nimber=7";
             row["result"] = result;
             results[2] = row;
             changed["results"] = results;
         },
         "row 3 (BoardColumns=4) differs: recorded nimber=7, re-proved nimber="},
        {"a changed hash",
         [](QJsonObject& changed) {
             QJsonArray files = changed["files"].toArray();
             QJsonObject file = files[0].toObject();
             // Keeps the 64 digits of a SHA-256 in hex, so that only the value of the hash differs
             // and not its form.
             file["sha256"] = QString(64, '0');
             files[0] = file;
             changed["files"] = files;
         },
         "has changed: SHA-256 "},
        {"a file that is gone",
         [&folder](QJsonObject& changed) {
             QJsonArray files = changed["files"].toArray();
             QJsonObject file = files[0].toObject();
             file["path"] = folder.filePath("gone/missing.spr");
             files[0] = file;
             changed["files"] = files;
         },
         "cannot be read"},
    };
    for (const Case& c : cases) {
        // Each case starts from the unaltered record, so the edits do not add up.
        QJsonObject changed = record;
        c.edit(changed);
        const QString changedFile = folder.filePath("changed.json");
        writeJson(changedFile, changed);
        const BatchRun run = runBatch({"--verify", changedFile});
        EXPECT_EQ(run.exitCode, 2) << c.change;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << c.change << "\n" << run.output;
        EXPECT_NE(run.output.find("Not verified."), std::string::npos) << run.output;
    }

    // The database itself changed after the run: its hash no longer matches.
    QFile file(folder.filePath("nimber.spr"));
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write("0000*0000E 1\n");
    // QFile buffers its writes; closing brings the added line to disk before the verification
    // hashes the file. The record itself is still the good one, as the cases above wrote to
    // changed.json.
    file.close();
    const BatchRun changedFile = runBatch({"--verify", recordFile});
    EXPECT_EQ(changedFile.exitCode, 2);
    EXPECT_NE(changedFile.output.find("nimber.spr has changed"), std::string::npos) << changedFile.output;
}

// A file whose hash holds but whose values are wrong is caught by the check computation.
TEST(RunRecord, VerifyCatchesAWrongValueInTheFilesByTheCheckComputation)
{
    QTemporaryDir folder;
    ASSERT_EQ(runBatch(recordedRange(folder)).exitCode, 0);
    const QString base = folder.filePath("nimber.spr");
    QFile file(base);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // A value stands between a blank and the line end, so the replacement below turns "1" into "2"
    // but leaves a value such as 11 alone.
    QByteArray text = file.readAll();
    file.close();
    // Every stored nimber of 1 becomes 2: the record's hash is then made to match.
    text.replace(" 1\n", " 2\n");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
    file.close();
    QJsonObject record = readJson(folder.filePath("record.json"));
    QJsonArray files = record["files"].toArray();
    QJsonObject entry = files[0].toObject();
    // The hash is taken after the close, from the altered bytes. With the old hash the
    // verification would have a changed file to report, and the test would not show the check
    // computation at work.
    entry["sha256"] = sha256(base);
    files[0] = entry;
    record["files"] = files;
    writeJson(folder.filePath("record.json"), record);

    const BatchRun run = runBatch({"--verify", folder.filePath("record.json")});
    EXPECT_EQ(run.exitCode, 2) << run.output;
    EXPECT_NE(run.output.find("whose values differ from the files'"), std::string::npos) << run.output;
}

// A kind without a check computation: the hashes are checked, and the result is said not re-proved.
TEST(RunRecord, FullTreeIsCheckedByItsHashesAlone)
{
    QTemporaryDir folder;
    const BatchRun run = runBatch({"--game", "Sprouts", "--kind", "Full tree", "--set", "StartingSpots=2", "--save",
                                   "FT_PosRctBase=" + folder.filePath("positions.spr"), "--record",
                                   folder.filePath("record.json")});
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    const BatchRun verified = runBatch({"--verify", folder.filePath("record.json")});
    // The exit code is 0 although the result was not re-proved; that limit is told in the output
    // text alone.
    EXPECT_EQ(verified.exitCode, 0) << verified.output;
    EXPECT_NE(verified.output.find("has no check computation: the files match the record, the result is not re-proved."),
              std::string::npos)
        << verified.output;
}

// A JSON object that is no record, and a computation given beside "--verify", are both refused
// with exit code 2. The reason is looked for in the errors, not in the output as for a record that
// differs.
TEST(RunRecord, VerifyRefusesWhatIsNoRecord)
{
    QTemporaryDir folder;
    const QString notRecord = folder.filePath("other.json");
    writeJson(notRecord, QJsonObject{{"a", 1}});
    const BatchRun refused = runBatch({"--verify", notRecord});
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_NE(refused.errors.find("not a record of vinx-batch"), std::string::npos) << refused.errors;
    // The file is still no record, yet the message expected is the one about the options.
    const BatchRun mixed = runBatch({"--verify", notRecord, "--game", "Cram"});
    EXPECT_EQ(mixed.exitCode, 2);
    EXPECT_NE(mixed.errors.find("--verify takes the computation from its record"), std::string::npos) << mixed.errors;
}
