/*
 * Fills BatchArguments from the command line and checks that the options fit together. parse walks
 * the arguments once, handing switches to flagOf and options with a value to parseOption;
 * afterwards one of the two consistency checks judges the combination, depending on whether a
 * record is to be verified. Each step answers with a text, empty when it accepts, and the first
 * refusal ends the reading with the fields filled so far. Names of games, kinds and parameters are
 * stored as typed; runBatch looks them up later.
 */
#include "app/batch_arguments.h"

#include <cctype>
#include <charconv>
#include <filesystem>
#include <set>

const char* const batchUsage =
    "Usage: vinx-batch --game NAME --kind NAME [--traversal NAME] [--set KEY=VALUE ...]\n"
    "                  [--load BASEKEY=FILE ...] [--save BASEKEY=FILE ...]\n"
    "                  [--checkpoint SECONDS] [--memory-limit MB] [--progress] [--children]\n"
    "                  [--range KEY=A..B] [--format plain|csv|json] [--record FILE]\n"
    "                  [--check-arguments] [--workers N | --mpi]\n"
    "       vinx-batch --verify FILE [--progress] [--format plain|json]\n"
    "       vinx-batch --version | --help\n"
    "Computes a position with the engine of Vinx, without the window.\n"
    "  --game NAME          Cram, Sprouts, ... (the game tab's name, in any case)\n"
    "  --kind NAME          WinLoss, Nimber, ... (the computation tab's name)\n"
    "  --traversal NAME     Alpha-beta (default), PN-Search, DF-PN, or Automatic (the\n"
    "                       fastest measured for the game, kind and size)\n"
    "  --set KEY=VALUE      a parameter of the game, kind, traversal or general options,\n"
    "                       by its link name in any case (BoardRows=4, isMisere=true, ...)\n"
    "  --load BASEKEY=FILE  merges a database file before the computation (WinLossBase=...)\n"
    "  --save BASEKEY=FILE  saves a database after the computation\n"
    "  --checkpoint SECONDS also rewrites the --save files every SECONDS during the run\n"
    "  --memory-limit MB    stops the computation when the process holds more memory\n"
    "  --progress           reports progress on standard error even when it is not a terminal\n"
    "  --children           after the result, lists each move of the start position with\n"
    "                       what the databases give its child, best moves first; a move\n"
    "                       of a whole Dots-and-Boxes board is named by the line it draws\n"
    "  --range KEY=A..B     one computation per value A to B of the integer parameter KEY,\n"
    "                       in one process that keeps its databases from row to row\n"
    "  --format FORMAT      plain (default), csv (one line per run) or json (one object\n"
    "                       per run, errors included)\n"
    "  --record FILE        writes a JSON record of the run: version, settings, files with\n"
    "                       their SHA-256, results, machine\n"
    "  --verify FILE        checks the files of a record, then re-proves its results by a\n"
    "                       check computation; exit status 0 only when both agree\n"
    "  --check-arguments    validates the arguments and files, then exits without computing\n"
    "  --workers N          shares the computation with N worker processes of this machine\n"
    "  --mpi                shares it among the processes of mpirun (rank 0 is the master)\n"
    "  --version            prints the version and the source revision\n"
    "SIGINT, SIGTERM and SIGHUP stop the computation and save as at its end.\n"
    "Exit status: 0 computed, 1 stopped before the end, 2 bad arguments or file, a\n"
    "database not saved or a record that does not verify, 3 fatal error; the most\n"
    "serious of all the runs of a range.\n";

namespace {

// More local processes than this would only share the same cores.
constexpr int maxWorkers = 1024;

// Cuts at the first '=', so the value may hold others: "WinLossBase=a=b.txt" gives "WinLossBase"
// and "a=b.txt". An empty key is refused, an empty value passes, and pair is left untouched on
// failure.
bool splitPair(const std::string& text, std::pair<std::string, std::string>& pair)
{
    const std::size_t equal = text.find('=');
    if (equal == std::string::npos || equal == 0)
        return false;
    pair = {text.substr(0, equal), text.substr(equal + 1)};
    return true;
}

template <typename Number>
bool parsePositive(const std::string& text, Number& number)
{
    // from_chars skips no spaces, takes no plus sign and reports overflow as an error. Comparing
    // end with the end of the text refuses trailing characters: "30s" stops at the 's'. number may
    // have been changed even when the answer is false, as "0" shows.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    return error == std::errc() && end == text.data() + text.size() && number > 0;
}

bool takesValue(const std::string& option)
{
    // Keep this set in step with parseOption: a name added here without a branch of its own there
    // would reach the last branch, be read as KEY=VALUE and land in saves.
    static const std::set<std::string> options = {"--game",   "--kind",   "--traversal", "--set",
                                                  "--load",   "--save",   "--checkpoint", "--memory-limit",
                                                  "--range",  "--format", "--record",     "--verify",
                                                  "--workers"};
    return options.count(option) != 0;
}

// One name per file, however it is written: two saves to it would overwrite each other.
std::string sameFileName(const std::string& fileName)
{
    // weakly_canonical accepts a path whose last parts do not exist yet, as for a first save. The
    // error_code form makes a failed lookup fall back to the name as written instead of throwing.
    std::error_code error;
    const std::filesystem::path path = std::filesystem::weakly_canonical(fileName, error);
    return error ? fileName : path.string();
}

std::string lowered(std::string text)
{
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which a plain char can hold for bytes above 127.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The format is known before any refusal, so that a script asking for JSON gets its refusal as JSON.
std::string formatAsked(int argc, const char* const* argv)
{
    // With "--bogus --format json", parse stops at --bogus before it reads the format, yet this
    // scan has already found json. The bound i + 1 keeps the look-ahead inside argv. An unknown
    // format counts as plain here and is refused later by parseOption.
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--format" && (std::string(argv[i + 1]) == "csv" || std::string(argv[i + 1]) == "json"))
            return argv[i + 1];
    return "plain";
}

}

bool* BatchArguments::flagOf(const std::string& option)
{
    // The table is built at each call because it holds addresses of this object's own members. The
    // pointer returned is therefore valid only as long as the object, and null tells parse to try
    // the option as one with a value.
    const std::pair<const char*, bool*> flags[] = {
        {"-h", &help},           {"--help", &help},         {"--version", &version},
        {"--progress", &progress}, {"--children", &children}, {"--check-arguments", &checkArguments},
        {"--mpi", &mpi},
    };
    for (const auto& [name, flag] : flags)
        if (option == name)
            return flag;
    return nullptr;
}

std::string BatchArguments::parse(int argc, const char* const* argv)
{
    // Must come before the loop, whose early returns would otherwise leave the default format for
    // the refusal.
    format = formatAsked(argc, argv);
    commandLine.assign(argv, argv + argc);
    std::set<std::string> seen;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        // Switches skip the test for repetition below: turning one on twice changes nothing.
        if (bool* const flag = flagOf(option)) {
            *flag = true;
            continue;
        }
        if (!takesValue(option))
            return "unknown option " + option;
        if (i + 1 >= argc)
            return "missing value after " + option;
        // These three append to lists. The others each fill a single field, where a second value
        // would silently replace the first.
        const bool repeatable = option == "--set" || option == "--load" || option == "--save";
        if (!repeatable && !seen.insert(option).second)
            return option + " is given twice";
        // The next argument is consumed as the value whatever it looks like: "--record --progress"
        // names a record file "--progress" and does not turn progress on.
        const std::string error = parseOption(option, argv[++i]);
        if (!error.empty())
            return error;
    }
    // Help and version need no game or kind, so the checks are skipped. An error met earlier has
    // already been returned; main still prints the help if its switch came before that error, but
    // the version only without one.
    if (help || version)
        return {};
    // Tested before the game and kind are required, because a verification takes them from the
    // record.
    if (!verifyFile.empty())
        return verifyConsistency();
    if (game.empty() || kind.empty())
        return "--game and --kind are required";
    return checkConsistency();
}

std::string BatchArguments::parseOption(const std::string& option, const std::string& value)
{
    std::pair<std::string, std::string> pair;
    if (option == "--game") {
        game = value;
    } else if (option == "--kind") {
        kind = value;
    } else if (option == "--traversal") {
        traversal = value;
    } else if (option == "--checkpoint") {
        if (!parsePositive(value, checkpointSeconds))
            return "--checkpoint needs a positive number of seconds, not '" + value + "'";
    } else if (option == "--format") {
        if (value != "plain" && value != "csv" && value != "json")
            return "--format needs plain, csv or json, not '" + value + "'";
        format = value;
    } else if (option == "--range") {
        return parseRange(value);
    } else if (option == "--record") {
        recordFile = value;
    } else if (option == "--verify") {
        verifyFile = value;
    } else if (option == "--workers") {
        // The upper bound is tested only after a successful read: 1024 passes, 1025 and 0 are
        // refused. A workers value of 0 after a successful parse thus means that the option was
        // absent.
        if (!parsePositive(value, workers) || workers > maxWorkers)
            return "--workers needs a number of processes from 1 to " + std::to_string(maxWorkers) + ", not '" + value
                + "'";
    } else if (option == "--memory-limit") {
        // The bound is 2^40, and the 64-bit operand is needed because that shift does not fit in
        // an int. 1099511627776 passes, one more is refused.
        if (!parsePositive(value, memoryLimitMegabytes) || memoryLimitMegabytes > (std::uint64_t{1} << 40))
            return "--memory-limit needs a positive number of megabytes, not '" + value + "'";
    } else {
        // Only the three list options get here. Pairs keep the order of the command line, repeated
        // keys included; checkConsistency later looks for clashes among the settings and among the
        // files saved.
        if (!splitPair(value, pair))
            return option + " needs KEY=VALUE, not '" + value + "'";
        (option == "--set" ? settings : option == "--load" ? loads : saves).push_back(pair);
    }
    return {};
}

std::string BatchArguments::parseRange(const std::string& value)
{
    const std::string refusal = "--range needs KEY=A..B with integers A <= B, not '" + value + "'";
    std::pair<std::string, std::string> pair;
    if (!splitPair(value, pair))
        return refusal;
    // The first ".." separates the bounds: "BoardRows=2..5" gives "2" and "5", and "K=-3..-1"
    // works because the reader takes a minus sign. In "K=1...3" the second bound becomes ".3",
    // which is refused.
    const std::size_t dots = pair.second.find("..");
    if (dots == std::string::npos)
        return refusal;
    const std::string first = pair.second.substr(0, dots);
    const std::string last = pair.second.substr(dots + 2);
    const auto readInteger = [](const std::string& text, int& number) {
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
        return !text.empty() && error == std::errc() && end == text.data() + text.size();
    };
    // Equal bounds are accepted and make a range of one row.
    if (!readInteger(first, rangeFirst) || !readInteger(last, rangeLast) || rangeFirst > rangeLast)
        return refusal;
    // Set last, since hasRange looks only at the key: a refused range may have changed the bounds
    // but does not count as a range.
    rangeKey = pair.first;
    return {};
}

std::string BatchArguments::verifyConsistency() const
{
    // For the two numbers, a value above 0 is enough to show that the option was given, because
    // parsePositive refuses zero.
    if (!game.empty() || !kind.empty() || !settings.empty() || !loads.empty() || !saves.empty() || hasRange()
        || !recordFile.empty() || children || checkpointSeconds > 0 || memoryLimitMegabytes > 0 || checkArguments)
        return "--verify takes the computation from its record: only --progress and --format go with it";
    // parseOption accepts csv because a computation can print it; only here is it known that a
    // record is being verified.
    if (format == "csv")
        return "--verify prints plain text or json";
    return {};
}

std::string BatchArguments::checkConsistency() const
{
    // Keys are compared in lower case because the run matches them without regard to case:
    // BoardRows=3 and boardrows=4 would set one parameter twice.
    std::set<std::string> keys;
    for (const auto& setting : settings)
        if (!keys.insert(lowered(setting.first)).second)
            return "--set " + setting.first + " is given twice";
    // The run appends the range's value to the settings of each row, so a --set of the same key
    // would give one parameter two values.
    if (hasRange() && keys.count(lowered(rangeKey)) != 0)
        return "--range " + rangeKey + " and --set " + rangeKey + " set the same parameter";
    std::set<std::string> files;
    for (const auto& save : saves)
        if (!files.insert(sameFileName(save.second)).second)
            return "two --save options name the file " + save.second;
    // A checkpoint only rewrites the --save files, so without one it would write nothing.
    if (checkpointSeconds > 0 && saves.empty())
        return "--checkpoint needs a --save file to write";
    if (workers > 0 && mpi)
        return "--workers and --mpi exclude each other: under mpirun, its processes are the workers";
    if ((workers > 0 || mpi) && hasRange())
        return "--range runs in one process: --workers and --mpi share a single computation";
    return {};
}
