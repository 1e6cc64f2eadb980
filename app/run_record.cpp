/*
 * Builds, saves and reads back the JSON account of a run. Everything is kept in one JSON object:
 * the constructor fills in what is known from the arguments and the machine, the add methods put
 * in files, parameters and results, and write saves the whole. Reading fills the same object from
 * a file, for a verifier to consult. Reading and writing return an empty string on success, while
 * for the hash the empty string means failure.
 */
#include "app/run_record.h"

#include "app/version.h"
#include "setup/computation_setup.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>
#include <QSysInfo>
#include <QThread>

#include <cstdio>

namespace {

QString text(const std::string& value) { return QString::fromStdString(value); }

// A list of objects rather than one object keeps the order of the pairs and any repeated key.
QJsonArray pairsJson(const std::vector<std::pair<std::string, std::string>>& pairs)
{
    QJsonArray list;
    for (const auto& [key, value] : pairs)
        list.append(QJsonObject{{"key", text(key)}, {"value", text(value)}});
    return list;
}

// Gives the first model name found, or "" where /proc/cpuinfo cannot be opened or names none.
std::string processorName()
{
    std::FILE* file = std::fopen("/proc/cpuinfo", "r");
    if (!file)
        return {};
    char line[512];
    std::string name;
    while (name.empty() && std::fgets(line, sizeof line, file)) {
        const std::string entry = line;
        // The name starts two characters after the colon and stops before the line feed. In "model
        // name\t: ABC\n" the colon is at 11 and the size is 17, so 3 characters are taken from 13:
        // "ABC".
        if (entry.rfind("model name", 0) == 0 && entry.find(':') != std::string::npos)
            name = entry.substr(entry.find(':') + 2, entry.size() - entry.find(':') - 3);
    }
    std::fclose(file);
    return name;
}

QJsonObject machineJson()
{
    return {{"host", QSysInfo::machineHostName()},
            {"system", QSysInfo::prettyProductName()},
            {"kernel", QSysInfo::kernelType() + " " + QSysInfo::kernelVersion()},
            {"architecture", QSysInfo::currentCpuArchitecture()},
            {"processor", text(processorName())},
            {"cores", QThread::idealThreadCount()}};
}

// Keeps the JSON type of the value: a number for an integer, true or false for a radio button or
// check box, text for the rest.
QJsonValue parameterValue(const Parameter& parameter)
{
    switch (parameter.kind) {
    case Parameter::Integer:
        return parameter.intValue;
    case Parameter::Radio:
    case Parameter::CheckBox:
        return parameter.boolValue;
    default:
        return text(parameter.text);
    }
}

// A parameter without a link name would have no key to stand under. Inserting replaces an earlier
// value, so when two interfaces share a link name the one added last wins.
void addParameters(QJsonObject& parameters, const Interface& interface)
{
    for (const Parameter& parameter : interface.parameters)
        if (!parameter.linkName.empty() && parameter.kind != Parameter::Database && parameter.kind != Parameter::Hidden
            && parameter.kind != Parameter::Label)
            parameters.insert(text(parameter.linkName), parameterValue(parameter));
}

}

RunRecord::RunRecord(const BatchArguments& arguments)
{
    QJsonArray commandLine;
    for (const std::string& argument : arguments.commandLine)
        commandLine.append(text(argument));
    QJsonObject computation{{"game", text(arguments.game)},
                            {"kind", text(arguments.kind)},
                            {"traversal", text(arguments.traversal)},
                            {"settings", pairsJson(arguments.settings)}};
    // The range object is present only when a range was asked for; reprove takes its absence to
    // mean a run without one.
    if (arguments.hasRange())
        computation.insert("range", QJsonObject{{"key", text(arguments.rangeKey)},
                                                {"first", arguments.rangeFirst},
                                                {"last", arguments.rangeLast}});
    record = {{"recordVersion", recordVersion},
              {"program", "vinx-batch"},
              {"version", vinxVersion},
              {"sourceRevision", vinxSourceRevision},
              {"date", QDateTime::currentDateTimeUtc().toString(Qt::ISODate)},
              {"commandLine", commandLine},
              {"computation", computation},
              {"machine", machineJson()},
              {"files", QJsonArray()}};
}

// The hash is that of the moment of the call, so a file written again later needs a new entry. The
// absolute path keeps the file findable from another working directory.
void RunRecord::addFile(const std::string& role, const std::string& key, const std::string& fileName)
{
    // The array is a copy: without the insert at the end the new entry would be lost.
    QJsonArray files = record.value("files").toArray();
    files.append(QJsonObject{{"role", text(role)},
                             {"key", text(key)},
                             {"path", QFileInfo(text(fileName)).absoluteFilePath()},
                             {"sha256", text(fileSha256(fileName))}});
    record.insert("files", files);
}

// The three indices are used as they are and must be valid for the setup's lists.
void RunRecord::addSettings(const ComputationSetup& setup, int kind, int game, int traversal)
{
    QJsonObject parameters;
    addParameters(parameters, setup.kindInterfaces[kind]);
    addParameters(parameters, setup.gameInterfaces[game]);
    addParameters(parameters, setup.traversalInterfaces[traversal]);
    addParameters(parameters, setup.options);
    record.insert("parameters", parameters);
}

// Replaces any results already in the record; the iterations and seconds are totals over all the
// reports given.
void RunRecord::addResults(const std::vector<BatchReport>& reports)
{
    QJsonArray results;
    qint64 iterations = 0;
    double seconds = 0;
    for (const BatchReport& report : reports) {
        results.append(report.toJson());
        iterations += report.statistics.iterations;
        seconds += report.statistics.seconds;
    }
    record.insert("results", results);
    record.insert("iterations", iterations);
    record.insert("seconds", seconds);
}

std::string RunRecord::write(const std::string& fileName) const
{
    QSaveFile file(text(fileName));
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString().toStdString();
    // The return value needs no test here: QSaveFile remembers a failed write and commit then
    // fails, leaving the previous file untouched.
    file.write(QJsonDocument(record).toJson(QJsonDocument::Indented));
    if (!file.commit())
        return file.errorString().toStdString();
    return {};
}

std::string RunRecord::read(const std::string& fileName)
{
    QFile file(text(fileName));
    if (!file.open(QIODevice::ReadOnly))
        return file.errorString().toStdString();
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError)
        return "not JSON: " + error.errorString().toStdString() + " at byte " + std::to_string(error.offset);
    // A missing or non-numeric version reads as 0, which differs from recordVersion, so other JSON
    // files are refused here.
    if (!document.isObject() || document.object().value("recordVersion").toInt() != recordVersion)
        return "not a record of vinx-batch (record version " + std::to_string(recordVersion) + ")";
    // Assigned only after every test has passed, so a failed read leaves the object as it was.
    record = document.object();
    return {};
}

// An empty file still has a hash of 64 digits, so "" stands only for a failure to open or read.
// The digits are lowercase, which matters because the verification compares them as plain text.
std::string RunRecord::fileSha256(const std::string& fileName)
{
    QFile file(text(fileName));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return {};
    return hash.result().toHex().toStdString();
}
