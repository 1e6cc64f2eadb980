#include "app/batch_run.h"

#include "app/batch_error_receiver.h"
#include "app/parallel_run.h"
#include "app/batch_output.h"
#include "app/process_memory.h"
#include "app/range_run.h"
#include "app/run_record.h"
#include "bases/base_file.h"
#include "bases/base_registry.h"
#include "engine/base_node.h"
#include "bases/file_replacement.h"
#include "engine/computation_control.h"
#include "engine/computation_settings.h"
#include "engine/depth_first_pn.h"
#include "kinds/cram_grundy_search.h"
#include "kinds/grundy_node.h"
#include "setup/node_kind_merger.h"
#include "engine/node_store.h"
#include "games/base_game.h"
#include "kinds/full_tree_node.h"
#include "kinds/score_node.h"
#include "kinds/tree_files.h"
#include "setup/computation_run.h"
#include "setup/computation_setup.h"

#include <QElapsedTimer>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <thread>
#include <unistd.h>

namespace {

volatile std::sig_atomic_t stopSignal = 0;

void onStopSignal(int signal) { stopSignal = signal; }

constexpr int stopSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Interrupt, termination and hang-up all stop the computation the same clean way. A
// file-size limit makes writes fail instead of killing the process, as a full disk does.
void handleSignals()
{
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    for (const int signal : stopSignals)
        sigaction(signal, &action, nullptr);
    std::signal(SIGXFSZ, SIG_IGN);
}

void restoreSignals()
{
    for (const int signal : stopSignals)
        std::signal(signal, SIG_DFL);
}

// A file of a database, of the DF-PN table (index tableIndex), of the Score kind's win
// table (scoreTableIndex) or of the Grundy kind's tables (grundyTableIndex).
struct BaseFile {
    static constexpr int tableIndex = -1;
    static constexpr int scoreTableIndex = -2;
    static constexpr int grundyTableIndex = -3;
    int index;
    std::string key;
    std::string fileName;
    // The reason of the last failed save, so that a checkpoint says it only once.
    std::string lastFailure = {};
};

std::string names(const std::vector<Interface>& interfaces)
{
    std::string list;
    for (const Interface& interface : interfaces)
        if (!interface.name.empty())
            list += (list.empty() ? "" : ", ") + interface.name;
    return list;
}

std::string joined(const std::vector<std::string>& items)
{
    std::string list;
    for (const std::string& item : items)
        list += (list.empty() ? "" : ", ") + item;
    return list;
}

// Parameters that take part only when a switch of their tab has a given value (link names).
struct NeededSwitch {
    const char* key;
    const char* switchKey;
    bool switchValue;
};

constexpr NeededSwitch neededSwitches[] = {
    {"givenPosition", "isGivenPosition", true},  {"StartingSpots", "isGivenPosition", false},
    {"Topology", "isGivenPosition", false},      {"GivenPosition", "isClassicPosition", false},
    {"BoardRows", "isClassicPosition", true},    {"BoardColumns", "isClassicPosition", true},
    {"startNimberPart", "computeOutcome", true}, {"RandomCheckCycles", "isCheck", true},
    {"normalCheckLast", "isCheck", true},        {"GivenPosition", "isAmerican", false},
    {"GivenPosition", "isSwedish", false},       {"GivenPosition", "isIcelandic", false},
    {"startContractPart", "computeOutcome", true}, {"winpurge", "usewinpurge", true},
};

// Parameters that take part only when one of the radio buttons of a choice is on.
struct NeededChoice {
    const char* key;
    std::array<const char*, 3> choices;
};

constexpr NeededChoice neededChoices[] = {
    {"BoxRows", {"isAmerican", "isSwedish", "isIcelandic"}},
    {"BoxColumns", {"isAmerican", "isSwedish", "isIcelandic"}},
};

std::string unchosenSetting(ComputationSetup& setup, const std::string& key, int kind, int game, int traversal)
{
    for (const NeededChoice& needed : neededChoices) {
        if (key != needed.key)
            continue;
        bool chosen = false;
        for (const char* choice : needed.choices) {
            const Parameter* const onOff = setup.findParameter(choice, kind, game, traversal);
            chosen = chosen || !onOff || onOff->boolValue;
        }
        if (!chosen)
            return key + " is used only with " + needed.choices[0] + ", " + needed.choices[1] + " or "
                + needed.choices[2] + " true";
    }
    return {};
}

// Two radio buttons of one tab set to true: the window lets one be on, so the last would win.
std::string doubleChoice(ComputationSetup& setup, const std::vector<std::pair<std::string, std::string>>& settings,
                         int kind, int game, int traversal)
{
    const auto isOn = [](const std::string& value) {
        bool on = false;
        return ComputationSetup::readBool(value, on) && on;
    };
    for (std::size_t i = 0; i < settings.size(); ++i)
        for (std::size_t j = i + 1; j < settings.size(); ++j)
            if (isOn(settings[i].second) && isOn(settings[j].second)
                && setup.areOneChoice(settings[i].first, settings[j].first, kind, game, traversal))
                return settings[i].first + " and " + settings[j].first + " are one choice: set one of them to true";
    return {};
}

// A parameter set where its switch makes it ignored would be accepted and do nothing.
std::string ignoredSetting(ComputationSetup& setup, const std::vector<std::pair<std::string, std::string>>& settings,
                           int kind, int game, int traversal)
{
    if (std::string fault = doubleChoice(setup, settings, kind, game, traversal); !fault.empty())
        return fault;
    for (const auto& setting : settings) {
        const Parameter* const parameter = setup.findParameter(setting.first, kind, game, traversal);
        const std::string linkName = parameter ? parameter->linkName : setting.first;
        if (std::string fault = unchosenSetting(setup, linkName, kind, game, traversal); !fault.empty())
            return fault;
        for (const NeededSwitch& needed : neededSwitches) {
            if (!parameter || parameter->linkName != needed.key)
                continue;
            const Parameter* const onOff = setup.findParameter(needed.switchKey, kind, game, traversal);
            if (onOff && onOff->boolValue != needed.switchValue)
                return std::string(needed.key) + " is used only with " + needed.switchKey + "="
                    + (needed.switchValue ? "true" : "false");
        }
    }
    return {};
}

// Resolves BASEKEY=FILE pairs against the database keys of the kind's tab, the key of the
// DF-PN table when that traversal runs and that of the Grundy kind's tables.
bool resolveBaseFiles(const ComputationSetup& setup, int kind, int traversal,
                      const std::vector<std::pair<std::string, std::string>>& pairs, std::vector<BaseFile>& files,
                      std::string& error)
{
    for (const auto& [key, fileName] : pairs) {
        if (key == DepthFirstPN::tableKey) {
            if (traversal != DepthFirstPnTraversal) {
                error = std::string(DepthFirstPN::tableKey) + " is the table of the DF-PN traversal";
                return false;
            }
            files.push_back({BaseFile::tableIndex, key, fileName});
            continue;
        }
        if (key == ScoreNode::tableKey && kind == ScoreKind) {
            files.push_back({BaseFile::scoreTableIndex, key, fileName});
            continue;
        }
        if (key == GrundyNode::tableKey) {
            if (kind != GrundyKind) {
                error = std::string(GrundyNode::tableKey) + " is the table of the Grundy kind";
                return false;
            }
            files.push_back({BaseFile::grundyTableIndex, key, fileName});
            continue;
        }
        const int index = setup.databaseIndex(kind, key);
        if (index < 0) {
            error = "unknown database '" + key + "'; this kind has: " + joined(setup.databaseKeys(kind));
            return false;
        }
        files.push_back({index, key, fileName});
    }
    return true;
}

// Writes the file of a database or a table.
std::string writeFile(const BaseFile& save)
{
    const QString fileName = QString::fromStdString(save.fileName);
    if (save.index == BaseFile::tableIndex)
        return DepthFirstPN::saveTable(fileName);
    if (save.index == BaseFile::scoreTableIndex)
        return ScoreNode::saveTable(fileName);
    if (save.index == BaseFile::grundyTableIndex)
        return saveBitBoardTables(fileName);
    return writeBaseFile(fileName, save.index);
}

// Writes every --save file; a failure keeps the former file and is said once per reason.
// The Score kind's win table, which the search writes without a lock, waits for the end
// of the run (atCheckpoint).
bool saveAll(std::vector<BaseFile>& saves, bool atCheckpoint = false)
{
    bool ok = true;
    for (BaseFile& save : saves) {
        if (atCheckpoint && save.index == BaseFile::scoreTableIndex)
            continue;
        const std::string failure = writeFile(save);
        if (!failure.empty() && failure != save.lastFailure)
            std::cerr << "Database " << save.key << " not saved: " << failure << std::endl;
        save.lastFailure = failure;
        ok = ok && failure.empty();
    }
    return ok;
}

// Says on standard error what a load that went through left out (an incomplete last line).
void warnOfLoad(const BaseFile& load, const std::string& notice)
{
    if (!notice.empty())
        std::cerr << "vinx-batch: " << load.fileName << " loaded into " << load.key << ": " << notice << std::endl;
}

// A --save target must be writable before hours are spent on the computation.
std::string saveTargetFault(const std::vector<BaseFile>& saves)
{
    for (const BaseFile& save : saves) {
        const std::string fault = FileReplacement::targetFault(save.fileName);
        if (!fault.empty())
            return "Database " + save.key + " cannot be saved: " + fault;
    }
    return {};
}

// Why the run must stop now, or an empty text: a signal or one of the limits.
std::string stopReason(std::uint64_t memoryLimitMegabytes)
{
    if (stopSignal != 0)
        return std::string("stopped by ")
            + (stopSignal == SIGINT ? "SIGINT" : stopSignal == SIGTERM ? "SIGTERM" : "SIGHUP");
    if (std::string positions = ComputationRun::positionsLimitReason(); !positions.empty())
        return positions;
    if (memoryLimitMegabytes > 0) {
        const std::uint64_t megabytes = residentBytes() >> 20;
        if (megabytes >= memoryLimitMegabytes)
            return "memory limit reached: " + std::to_string(megabytes) + " MB";
    }
    return {};
}

std::string progressText()
{
    NodeStore& store = NodeStore::instance();
    return "iterations " + std::to_string(store.statistics().iterations) + ", depth " + std::to_string(ComputationControl::instance().depth())
        + ", stored nodes " + std::to_string(store.storedNodes()) + ", positions "
        + std::to_string(BaseRegistry::instance().totalPositions());
}

// The game, kind and traversal that the arguments name, and the traversal that runs
// for it ("Automatic" chooses one).
struct ChosenModules {
    int game = -1;
    int kind = -1;
    int namedTraversal = -1;
    int traversal = -1;
};

// The databases and DF-PN tables to read before the run and to write after it.
struct BaseFiles {
    std::vector<BaseFile> loads;
    std::vector<BaseFile> saves;
};

std::string findModules(const ComputationSetup& setup, const BatchArguments& arguments, ChosenModules& chosen)
{
    chosen.game = setup.findGame(arguments.game);
    if (chosen.game < 0)
        return "unknown game '" + arguments.game + "'; games: " + names(setup.gameInterfaces);
    chosen.kind = setup.findKind(arguments.kind);
    if (chosen.kind < 0)
        return "unknown kind '" + arguments.kind + "'; kinds: " + names(setup.kindInterfaces);
    if (!setup.kindIsOfferedFor(chosen.kind, chosen.game))
        return "the kind " + arguments.kind + " cannot compute " + arguments.game;
    chosen.namedTraversal = setup.findTraversal(arguments.traversal);
    if (chosen.namedTraversal < 0)
        return "unknown traversal '" + arguments.traversal + "'; traversals: " + names(setup.traversalInterfaces);
    return {};
}

// Sets every --set parameter; those of the window alone, or of another game, are refused.
std::string applySettings(ComputationSetup& setup, const std::vector<std::pair<std::string, std::string>>& settings,
                          ChosenModules& chosen)
{
    for (const auto& [key, value] : settings) {
        const std::string error = setup.setParameter(key, value, chosen.kind, chosen.game, chosen.namedTraversal);
        if (!error.empty())
            return error;
    }
    chosen.traversal = setup.traversalToRun(chosen.kind, chosen.game, chosen.namedTraversal);
    return ignoredSetting(setup, settings, chosen.kind, chosen.game, chosen.traversal);
}

// The settings of one row: those given, and the value of the range's parameter.
std::vector<std::pair<std::string, std::string>> rowSettings(const BatchArguments& arguments, const RangeRun& rows)
{
    std::vector<std::pair<std::string, std::string>> settings = arguments.settings;
    if (rows.inRange())
        settings.emplace_back(arguments.rangeKey, std::to_string(rows.value()));
    return settings;
}

// A worker of a shared run saves nothing (its entries go to the master), so its targets
// are not checked.
std::string resolveAllBaseFiles(const ComputationSetup& setup, const BatchArguments& arguments,
                                const ChosenModules& chosen, BaseFiles& files, bool savesHere)
{
    std::string error;
    if (!resolveBaseFiles(setup, chosen.kind, chosen.traversal, arguments.loads, files.loads, error)
        || !resolveBaseFiles(setup, chosen.kind, chosen.traversal, arguments.saves, files.saves, error))
        return error;
    return savesHere ? saveTargetFault(files.saves) : std::string();
}

// Reads every --load file, then checks that the tree bases loaded fit together.
std::string loadAll(const std::vector<BaseFile>& loads)
{
    NodeKindMerger merger;
    for (const BaseFile& load : loads) {
        if (load.index == BaseFile::tableIndex) {
            std::string notice;
            const std::string tableError = DepthFirstPN::loadTable(QString::fromStdString(load.fileName), notice);
            if (!tableError.empty())
                return "cannot load " + load.fileName + " into " + load.key + ": " + tableError;
            warnOfLoad(load, notice);
            continue;
        }
        if (load.index == BaseFile::scoreTableIndex || load.index == BaseFile::grundyTableIndex) {
            std::string notice;
            const QString fileName = QString::fromStdString(load.fileName);
            const std::string tableError = load.index == BaseFile::scoreTableIndex ? ScoreNode::loadTable(fileName, notice)
                                                                                  : loadBitBoardTables(fileName, notice);
            if (!tableError.empty())
                return "cannot load " + load.fileName + " into " + load.key + ": " + tableError;
            warnOfLoad(load, notice);
            continue;
        }
        const LoadOutcome outcome = loadDatabaseFile(QString::fromStdString(load.fileName), load.index, &merger);
        if (outcome.status != LoadOutcome::Loaded)
            return "cannot load " + load.fileName + " into " + load.key + ": "
                + (outcome.message.empty() ? std::string("the file cannot be read") : outcome.message);
        warnOfLoad(load, outcome.message);
    }
    return treeBasesMismatch();
}

// Runs the committed computation to its end, stopping it on a signal or a limit, with
// the progress lines and checkpoints asked for; returns its wall time in seconds.
double compute(ComputationRun& run, const BatchArguments& arguments, std::vector<BaseFile>& saves)
{
    const bool showProgress = arguments.progress || isatty(STDERR_FILENO);
    QElapsedTimer clock;
    clock.start();
    run.start();

    qint64 lastProgress = 0;
    qint64 lastCheckpoint = 0;
    std::string stoppedBecause;
    while (!run.wait(50)) {
        ErrorSlot::instance().serve();
        if (stoppedBecause.empty()) {
            stoppedBecause = stopReason(arguments.memoryLimitMegabytes);
            if (!stoppedBecause.empty()) {
                std::cerr << "vinx-batch: " << stoppedBecause << std::endl;
                run.requestStop();
            }
        }
        const qint64 now = clock.elapsed();
        if (showProgress && now - lastProgress >= 1000) {
            std::cerr << "[" << now / 1000 << " s] " << progressText() << std::endl;
            lastProgress = now;
        }
        if (arguments.checkpointSeconds > 0 && now - lastCheckpoint >= qint64{arguments.checkpointSeconds} * 1000) {
            saveAll(saves, true);
            lastCheckpoint = now;
        }
    }
    ErrorSlot::instance().serve();
    const double seconds = clock.elapsed() / 1000.0;
    run.finish();
    return seconds;
}

// A --load file must be readable for the arguments to be valid; reading it is the run's work.
std::string unreadableLoad(const std::vector<BaseFile>& loads)
{
    for (const BaseFile& load : loads)
        if (!QFileInfo(QString::fromStdString(load.fileName)).isReadable())
            return "cannot load " + load.fileName + " into " + load.key + ": the file cannot be read";
    return {};
}

// Validates every row's settings and start position, and the files, without computing.
int checkArgumentsOnly(ComputationSetup& setup, const BatchArguments& arguments, ChosenModules& chosen,
                       const BaseFiles& files, BatchOutput& output)
{
    RangeRun rows(arguments);
    std::string error = unreadableLoad(files.loads);
    while (error.empty() && rows.next()) {
        error = applySettings(setup, rowSettings(arguments, rows), chosen);
        if (error.empty())
            error = setup.commit(chosen.kind, chosen.game, chosen.namedTraversal);
    }
    if (!error.empty()) {
        output.refusal(error, BatchBadInput);
        return BatchBadInput;
    }
    output.note("arguments", "Arguments accepted.");
    return BatchComputed;
}

void recordFiles(RunRecord& record, const std::string& role, const std::vector<BaseFile>& files)
{
    for (const BaseFile& file : files)
        record.addFile(role, file.key, file.fileName);
}

// The contract that a Score computation by outcome asks about, or -1.
int contractAsked(ComputationSetup& setup, const ChosenModules& chosen)
{
    if (chosen.kind != ScoreKind)
        return -1;
    const Parameter* const byOutcome = setup.findParameter("computeOutcome", chosen.kind, chosen.game, chosen.traversal);
    const Parameter* const contract = setup.findParameter("startContractPart", chosen.kind, chosen.game, chosen.traversal);
    return byOutcome && contract && byOutcome->boolValue ? contract->intValue : -1;
}

}

int runBatch(const BatchArguments& arguments, BatchOutput& output)
{
    ParallelRun parallel(arguments);
    ComputationRun run;
    ComputationSetup setup(run.minimalRecursion());
    ChosenModules chosen;
    BaseFiles files;
    std::string error = findModules(setup, arguments, chosen);
    if (error.empty())
        error = applySettings(setup, arguments.settings, chosen);
    if (error.empty())
        error = resolveAllBaseFiles(setup, arguments, chosen, files, !parallel.isWorker());
    if (!error.empty()) {
        output.refusal(error, BatchBadInput);
        return BatchBadInput;
    }
    if (arguments.checkArguments)
        return checkArgumentsOnly(setup, arguments, chosen, files, output);

    RunRecord record(arguments);
    BatchErrorReceiver receiver;
    handleSignals();
    RangeRun rows(arguments);
    bool loaded = false;
    while (rows.next()) {
        error = applySettings(setup, rowSettings(arguments, rows), chosen);
        if (error.empty())
            error = setup.commit(chosen.kind, chosen.game, chosen.namedTraversal);
        if (error.empty())
            error = parallel.refusal(setup, chosen.kind, chosen.game, chosen.traversal);
        // The files are read once: the rows after the first build on what the first found.
        if (error.empty() && !loaded) {
            if (!arguments.recordFile.empty())
                recordFiles(record, "load", files.loads);
            error = loadAll(files.loads);
            loaded = true;
            if (const std::string hint = setup.fasterKindHint(chosen.kind, chosen.game); error.empty() && !hint.empty())
                std::cerr << "vinx-batch: " << hint << std::endl;
        }
        if (!error.empty()) {
            output.refusal(error, BatchBadInput);
            rows.rowRefused(BatchBadInput);
            break;
        }
        const auto ownStopReason = [&arguments] { return stopReason(arguments.memoryLimitMegabytes); };
        if (parallel.isWorker())
            return parallel.serveJobs(setup, run, chosen.kind, ownStopReason);
        // The workers decide the top of the tree; this process then computes the start
        // position from the merged databases, as a run of one process would.
        QElapsedTimer clock;
        clock.start();
        ParallelMaster::Outcome shared;
        if (parallel.isParallel()) {
            shared = parallel.distribute(setup, chosen.kind, chosen.game, chosen.traversal,
                                         {ownStopReason, [&files] { saveAll(files.saves, true); },
                                          arguments.checkpointSeconds, arguments.progress || isatty(STDERR_FILENO)});
            if (!shared.failure.empty()) {
                output.refusal(shared.failure, BatchFatal);
                saveAll(files.saves);
                return BatchFatal;
            }
        }
        double seconds = clock.elapsed() / 1000.0;
        if (shared.stopped)
            run.requestStop();
        else
            seconds += compute(run, arguments, files.saves);
        BatchReport report = BatchReport::ofLastRun(setup.gameInterfaces[chosen.game].name,
                                                    setup.kindInterfaces[chosen.kind].name,
                                                    setup.traversalInterfaces[chosen.traversal].name,
                                                    run.endedByFatalError(), arguments.children, seconds);
        report.contract = contractAsked(setup, chosen);
        report.statistics.iterations += shared.iterations;
        // What the databases hold was proved, even when the run was cut short.
        if (!saveAll(files.saves))
            report.exitStatus = std::max<int>(report.exitStatus, BatchBadInput);
        rows.rowEnded(report);
        output.write(report, rows.inRange());
    }
    restoreSignals();
    if (!arguments.recordFile.empty()) {
        record.addSettings(setup, chosen.kind, chosen.game, chosen.traversal);
        recordFiles(record, "save", files.saves);
        record.addResults(output.reports());
        if (const std::string failure = record.write(arguments.recordFile); !failure.empty()) {
            output.refusal("record " + arguments.recordFile + " not written: " + failure, BatchBadInput);
            return std::max<int>(rows.exitStatus(), BatchBadInput);
        }
    }
    return rows.exitStatus();
}

int runBatch(const BatchArguments& arguments)
{
    BatchOutput output(arguments.format);
    return runBatch(arguments, output);
}
