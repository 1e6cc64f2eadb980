/*
 * Checks that a recorded batch run still holds: first that its files have the recorded SHA-256
 * sums, then that a check computation loaded from those files gives the recorded results. The
 * steps run from cheap to costly, and each group of checks that finds a difference ends the
 * verification before the next group starts. Findings gather in differences, fileChecks and
 * resultChecks, which are appended to and not cleared, so an object serves one run. The
 * differences alone decide the verdict and the exit status, and the note passed to conclude only
 * adds an explanation.
 */
#include "app/record_verification.h"

#include "app/batch_run.h"
#include "bases/base_registry.h"
#include "engine/depth_first_pn.h"
#include "kinds/grundy_node.h"
#include "kinds/score_node.h"
#include "setup/computation_run.h"
#include "setup/computation_setup.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <iostream>
#include <map>

namespace {

std::string string(const QJsonValue& value) { return value.toString().toStdString(); }

// The files of the record, each path once with its last entry: a file loaded then saved
// over must now hold what was saved.
std::vector<QJsonObject> lastEntries(const QJsonArray& files)
{
    // Entries keep the order in which their paths first appear: for the paths A, B, A the outcome
    // is the second A, then B.
    std::vector<QJsonObject> entries;
    std::map<std::string, std::size_t> rank;
    for (const QJsonValue& value : files) {
        const QJsonObject file = value.toObject();
        // The size taken here is the index the new entry is about to get. For a path already seen,
        // emplace changes nothing and gives back the index stored the first time.
        const auto [place, inserted] = rank.emplace(string(file.value("path")), entries.size());
        if (inserted)
            entries.push_back(file);
        else
            entries[place->second] = file;
    }
    return entries;
}

bool hasCheckComputation(const std::string& game, const std::string& kind, const std::string& traversal)
{
    bool minimalRecursion = false;
    ComputationSetup setup(minimalRecursion);
    const int gameIndex = setup.findGame(game);
    const int kindIndex = setup.findKind(kind);
    const int traversalIndex = setup.findTraversal(traversal);
    // The indexes are tested first, so that findParameter is not asked about a negative one when
    // the record names something this program does not know.
    return gameIndex >= 0 && kindIndex >= 0 && traversalIndex >= 0
        && setup.findParameter("isCheck", kindIndex, gameIndex, traversalIndex) != nullptr;
}

bool sameKey(const std::string& a, const std::string& b)
{
    // Case is ignored, so that a recorded "ischeck" counts as "isCheck" too.
    return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive) == 0;
}

std::string rowName(const QJsonObject& result, int row)
{
    // Rows count from 0 in the code and from 1 in messages: row 0 of a range over n with the value
    // 5 reads "row 1 (n=5)".
    const QJsonObject range = result.value("range").toObject();
    if (range.isEmpty())
        return "the result";
    return "row " + std::to_string(row + 1) + " (" + string(range.value("key")) + "="
        + std::to_string(range.value("value").toInt()) + ")";
}

// Check twins where the check computation met a position whose value differs from the file's.
std::vector<std::string> inconsistentBases()
{
    std::vector<std::string> names;
    // The registry is shared by the whole process, so this list tells something about the check
    // computation only once that computation has run.
    BaseRegistry& registry = BaseRegistry::instance();
    for (int index = 0; index < registry.baseCount(); ++index) {
        const Base* base = registry.base(index);
        if (base->isCheck && base->checkState == Base::Inconsistent)
            names.push_back(base->shortName);
    }
    return names;
}

}

RecordVerification::RecordVerification(const std::string& format, bool progress) : format(format), progress(progress)
{
}

int RecordVerification::run(const std::string& fileName)
{
    recordFile = fileName;
    if (const std::string error = record.read(recordFile); !error.empty()) {
        BatchOutput(format).refusal("cannot read the record " + recordFile + ": " + error, BatchBadInput);
        return BatchBadInput;
    }
    files = lastEntries(record.json().value("files").toArray());
    checkFiles();
    // Changed files end the verification here: a computation loaded from them would say nothing
    // about the recorded run.
    if (!differences.empty())
        return conclude("The results are not re-proved: the files differ from the record.");
    const QJsonArray results = record.json().value("results").toArray();
    for (int row = 0; row < results.size(); ++row) {
        const QJsonObject result = results[row].toObject();
        if (!result.contains("result"))
            differences.push_back(rowName(result, row) + " was not computed to its end: there is nothing to re-prove");
    }
    if (results.isEmpty())
        differences.push_back("the record holds no result");
    // The loop above goes through all the rows first, so that one report names each row without a
    // result.
    if (!differences.empty())
        return conclude("");
    const std::string kind = string(record.json().value("computation").toObject().value("kind"));
    // A kind without a check computation is no difference: the exit status stays BatchComputed,
    // and the note tells that only the files were compared.
    if (!reprove(kind))
        return conclude("The kind " + kind + " has no check computation: the files match the record, "
                        "the result is not re-proved.");
    return conclude("");
}

// A file is looked for where the run wrote it, then beside the record, where a record
// copied to another machine with its files has them.
std::string RecordVerification::located(const std::string& path) const
{
    if (QFileInfo::exists(QString::fromStdString(path)))
        return path;
    const QString besideRecord = QFileInfo(QString::fromStdString(recordFile)).dir().filePath(
        QFileInfo(QString::fromStdString(path)).fileName());
    // When neither place has the file, the recorded path comes back, so that the message about the
    // unreadable file names it as the record does.
    return QFileInfo::exists(besideRecord) ? besideRecord.toStdString() : path;
}

void RecordVerification::checkFiles()
{
    // By reference, because the path found replaces the recorded one in files, from which reprove
    // later loads.
    for (QJsonObject& file : files) {
        const std::string path = located(string(file.value("path")));
        file.insert("path", QString::fromStdString(path));
        const std::string recorded = string(file.value("sha256"));
        const std::string actual = RunRecord::fileSha256(path);
        // An empty sum means an unreadable file. Without the first test, it would match an entry
        // that has no recorded sum.
        const bool matches = !actual.empty() && actual == recorded;
        fileChecks.append(QJsonObject{{"path", file.value("path")},
                                      {"key", file.value("key")},
                                      {"recordedSha256", file.value("sha256")},
                                      {"sha256", QString::fromStdString(actual)},
                                      {"matches", matches}});
        if (actual.empty())
            differences.push_back("the file " + path + " cannot be read");
        else if (!matches)
            differences.push_back("the file " + path + " has changed: SHA-256 " + actual + ", recorded " + recorded);
    }
}

// False means only that no check computation exists. A run that was refused, stopped or gave other
// results still returns true, and is told through differences.
bool RecordVerification::reprove(const std::string& kindName)
{
    const QJsonObject computation = record.json().value("computation").toObject();
    BatchArguments arguments;
    arguments.game = string(computation.value("game"));
    arguments.kind = kindName;
    arguments.traversal = string(computation.value("traversal"));
    if (!hasCheckComputation(arguments.game, arguments.kind, arguments.traversal))
        return false;
    for (const QJsonValue& value : computation.value("settings").toArray()) {
        const std::string key = string(value.toObject().value("key"));
        // The recorded value of isCheck is left out, so that the "true" added below is the only
        // one.
        if (!sameKey(key, "isCheck"))
            arguments.settings.emplace_back(key, string(value.toObject().value("value")));
    }
    arguments.settings.emplace_back("isCheck", "true");
    const QJsonObject range = computation.value("range").toObject();
    if (!range.isEmpty()) {
        arguments.rangeKey = string(range.value("key"));
        arguments.rangeFirst = range.value("first").toInt();
        arguments.rangeLast = range.value("last").toInt();
    }
    // The proof is checked against what the files hold; the DF-PN table and the Score kind's
    // win table only guide a search, and the Grundy kind's tables only spare one the work.
    for (const QJsonObject& file : files)
        if (const std::string key = string(file.value("key"));
            key != DepthFirstPN::tableKey && key != ScoreNode::tableKey && key != GrundyNode::tableKey)
            arguments.loads.emplace_back(string(file.value("key")), string(file.value("path")));
    arguments.progress = progress;

    // With json, standard output is kept for the single object that conclude prints.
    if (format != "json")
        std::cout << "Re-proving by a check computation..." << std::endl;
    BatchOutput reproved("none");
    const int status = runBatch(arguments, reproved);
    // With no report to compare, compareResults also adds each recorded row as not ended.
    if (status == BatchBadInput && reproved.reports().empty())
        differences.push_back("the check computation was refused (see above)");
    compareResults(reproved.reports());
    // Looked at even when all the results agree: a final result can be the same although some
    // position on the way has another value.
    for (const std::string& base : inconsistentBases())
        differences.push_back("the check computation found positions of " + base
                              + " whose values differ from the files' (the \"Inconsistent:\" lines above)");
    return true;
}

void RecordVerification::compareResults(const std::vector<BatchReport>& reproved)
{
    const QJsonArray results = record.json().value("results").toArray();
    for (int row = 0; row < results.size(); ++row) {
        const QJsonObject result = results[row].toObject();
        const std::string recorded = string(result.value("result").toObject().value("text"));
        // Rows are paired by their place. A check run cut short may bring fewer reports than the
        // record has rows: with 3 recorded rows and 1 report, rows 2 and 3 count as not ended. The
        // size test comes first, since it guards the indexing.
        const bool ran = row < static_cast<int>(reproved.size()) && !reproved[row].stopped && !reproved[row].fatal;
        const std::string found = ran ? reproved[row].result : std::string();
        resultChecks.append(QJsonObject{{"row", row + 1},
                                        {"recorded", QString::fromStdString(recorded)},
                                        {"reproved", QString::fromStdString(found)},
                                        {"matches", ran && found == recorded}});
        // A row that did not end has an empty found text, so it is told apart here rather than
        // reported as a differing result.
        if (!ran)
            differences.push_back("the check computation of " + rowName(result, row) + " did not end");
        else if (found != recorded)
            differences.push_back(rowName(result, row) + " differs: recorded " + recorded + ", re-proved " + found);
    }
}

int RecordVerification::conclude(const std::string& note)
{
    // Callers add their differences before this call, since the verdict is taken from them here.
    const bool verified = differences.empty();
    const int status = verified ? BatchComputed : BatchBadInput;
    if (format == "json") {
        QJsonArray list;
        for (const std::string& difference : differences)
            list.append(QString::fromStdString(difference));
        QJsonObject object{{"formatVersion", BatchReport::formatVersion},
                           {"verified", verified},
                           {"files", fileChecks},
                           {"results", resultChecks},
                           {"differences", list},
                           {"exitStatus", status}};
        if (!note.empty())
            object.insert("note", QString::fromStdString(note));
        // The compact form puts the whole object on one line of output.
        std::cout << QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString() << std::endl;
        return status;
    }
    for (const QJsonValue& value : fileChecks) {
        const QJsonObject file = value.toObject();
        std::cout << "File " << string(file.value("path")) << " (" << string(file.value("key")) << "): "
                  << (file.value("matches").toBool() ? "SHA-256 matches" : "DIFFERS") << '\n';
    }
    // Empty when the verification ended before the check computation, so no result line is printed
    // then.
    for (const QJsonValue& value : resultChecks) {
        const QJsonObject result = value.toObject();
        std::cout << "Result " << result.value("row").toInt() << ": recorded " << string(result.value("recorded"))
                  << ", re-proved " << string(result.value("reproved")) << '\n';
    }
    if (!note.empty())
        std::cout << note << '\n';
    for (const std::string& difference : differences)
        std::cout << "Differs: " << difference << '\n';
    std::cout << (verified ? "Verified: the record holds." : "Not verified.") << std::endl;
    return status;
}
