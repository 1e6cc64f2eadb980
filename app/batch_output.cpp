/*
 * Prints computation reports in the format fixed at construction and keeps a copy of each, which
 * runBatch later hands to the run record. write stores the report, then passes it to one printer;
 * refusal and note carry messages that belong to no report. Each printer flushes at its end, so a
 * reader of a long range gets every row as soon as it is computed. The only other state is whether
 * the CSV header has been printed.
 */
#include "app/batch_output.h"

#include "app/version.h"

#include <QJsonDocument>

#include <cstdio>
#include <iostream>

namespace {

std::string fixed3(double value)
{
    // snprintf never writes past the buffer; a number too long for it would be cut. 12.3456 gives
    // "12.346".
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", value);
    return text;
}

std::string statisticsLine(const BatchReport::Statistics& statistics)
{
    std::string bases;
    for (const auto& [name, size] : statistics.bases)
        bases += (bases.empty() ? "" : ", ") + name + " " + std::to_string(size);
    // The list is empty when no database holds a position, because the report leaves out empty
    // ones; "none" then fills the parentheses.
    return "Statistics : iterations " + std::to_string(statistics.iterations) + ", max nodes "
        + std::to_string(statistics.maxNodes) + ", positions " + std::to_string(statistics.positions) + " ("
        + (bases.empty() ? std::string("none") : bases) + "), wall time " + fixed3(statistics.seconds) + " s";
}

std::string treeLine(const BatchReport& report)
{
    // An empty notation stands for a tree over the length limit. The 400 in this text repeats
    // maxNotationLength of the report's code, so change both together.
    return "Tree      : " + report.treeRecord + " "
        + (report.treeNotation.empty() ? std::string("(more than 400 characters)") : report.treeNotation);
}

// A CSV field, quoted when it holds a separator, a quote or a line break.
std::string csvField(const std::string& text)
{
    if (text.find_first_of(",\"\n\r") == std::string::npos)
        return text;
    // Quotes inside the field are doubled: a "b", c becomes "a ""b"", c".
    std::string quoted = "\"";
    for (const char c : text)
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

std::string resultOrState(const BatchReport& report)
{
    // The result text is empty after a fatal error or a stop, so the state takes its place in the
    // column.
    return report.fatal ? std::string("fatal error") : report.stopped ? std::string("stopped") : report.result;
}

void printJson(const QJsonObject& object)
{
    // The compact form holds no line breaks, so a script can parse the output line by line.
    std::cout << QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString() << std::endl;
}

}

// Any name other than these three gives Plain, so the caller must have checked the format before.
BatchOutput::BatchOutput(const std::string& format)
    : chosen(format == "json" ? Json : format == "csv" ? Csv : format == "none" ? Silent : Plain)
{
}

void BatchOutput::write(const BatchReport& report, bool inRange)
{
    // Stored before the test for Silent, whose caller gets the results from reports() alone.
    written.push_back(report);
    if (chosen == Silent)
        return;
    // inRange matters only to the plain text; JSON and CSV go by the report's own rangeKey.
    if (chosen == Json)
        printJson(report.toJson());
    else if (chosen == Csv)
        writeCsv(report);
    else if (inRange)
        writePlainRow(report);
    else
        writePlain(report);
}

void BatchOutput::refusal(const std::string& message, int exitStatus)
{
    // Written in every format, Silent included.
    std::cerr << "vinx-batch: " << message << std::endl;
    if (chosen == Json)
        printJson({{"formatVersion", BatchReport::formatVersion},
                   {"version", vinxVersion},
                   {"error", QString::fromStdString(message)},
                   {"exitStatus", exitStatus}});
}

void BatchOutput::note(const std::string& key, const std::string& message)
{
    // The key names the JSON field, so the accepted arguments give {"arguments":"Arguments
    // accepted."} after the version.
    if (chosen == Json)
        printJson({{"formatVersion", BatchReport::formatVersion}, {QString::fromStdString(key), QString::fromStdString(message)}});
    else if (chosen != Silent)
        std::cout << message << std::endl;
}

// The result box's lines, the Full tree's tree, the result in words, the children and the statistics.
void BatchOutput::writePlain(const BatchReport& report) const
{
    // After a fatal error only the statistics are printed.
    if (!report.fatal) {
        if (report.stopped) {
            std::cout << "Computation stopped.\n";
        } else {
            std::cout << "Game     : " << report.game << "\nPosition : " << report.position
                      << "\nResult    : " << report.result << '\n';
            if (!report.treeRecord.empty())
                std::cout << treeLine(report) << '\n';
        }
        // Printed as it stands, so these lines must bring their own line ends; ofLastRun leaves
        // them empty after a stop.
        std::cout << report.detailLines;
        if (report.childrenListed) {
            std::cout << "Children :\n";
            for (const auto& [child, value] : report.children)
                std::cout << "  " << child << " : " << value << '\n';
        }
    }
    std::cout << statisticsLine(report.statistics) << std::endl;
}

// One line of a table: the value, the result, the work; the children below it, indented.
void BatchOutput::writePlainRow(const BatchReport& report) const
{
    std::cout << report.rangeKey << "=" << report.rangeValue << " : " << resultOrState(report) << " (position "
              << report.position << ", iterations " << report.statistics.iterations << ", positions "
              << report.statistics.positions << ", " << fixed3(report.statistics.seconds) << " s)\n";
    for (const auto& [child, value] : report.children)
        std::cout << "  " << child << " : " << value << '\n';
    std::cout << std::flush;
}

void BatchOutput::writeCsv(const BatchReport& report)
{
    // The first report decides the header. In a range over BoardRows it starts
    // "BoardRows,game,kind", and each row then starts with the value.
    if (!csvHeaderWritten) {
        std::cout << (report.rangeKey.empty() ? "" : csvField(report.rangeKey) + ",")
                  << "game,kind,traversal,position,result,iterations,max_nodes,positions,seconds,"
                     "peak_memory_bytes,exit_status"
                  << (report.childrenListed ? ",children" : "") << '\n';
        csvHeaderWritten = true;
    }
    // All children share one field, as in "A : Win; B : Loss", which csvField quotes if a position
    // contains a comma.
    std::string children;
    for (const auto& [child, value] : report.children)
        children += (children.empty() ? "" : "; ") + child + " : " + value;
    const BatchReport::Statistics& statistics = report.statistics;
    // The order of these values must follow the column names of the header above.
    std::cout << (report.rangeKey.empty() ? "" : std::to_string(report.rangeValue) + ",") << csvField(report.game)
              << ',' << csvField(report.kind) << ',' << csvField(report.traversal) << ',' << csvField(report.position)
              << ',' << csvField(resultOrState(report)) << ',' << statistics.iterations << ',' << statistics.maxNodes
              << ',' << statistics.positions << ',' << fixed3(statistics.seconds) << ',' << statistics.peakMemoryBytes
              << ',' << report.exitStatus << (report.childrenListed ? "," + csvField(children) : "") << std::endl;
}
