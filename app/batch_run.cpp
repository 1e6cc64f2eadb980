#include "app/batch_run.h"

#include "app/batch_error_receiver.h"
#include "app/parallel_run.h"
#include "app/process_memory.h"
#include "bases/base_file.h"
#include "bases/base_registry.h"
#include "engine/base_node.h"
#include "bases/file_replacement.h"
#include "engine/computation_control.h"
#include "engine/computation_settings.h"
#include "engine/computation_thread.h"
#include "engine/depth_first_pn.h"
#include "engine/general_options.h"
#include "setup/node_kind_merger.h"
#include "engine/node_store.h"
#include "games/base_game.h"
#include "kinds/full_tree_node.h"
#include "kinds/tree_files.h"
#include "setup/computation_setup.h"

#include <QElapsedTimer>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <thread>
#include <unistd.h>

namespace {

constexpr std::size_t maxNotationLength = 400;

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

// A file of a database, or of the DF-PN table (index tableIndex).
struct BaseFile {
    static constexpr int tableIndex = -1;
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

// Parameters that take part only when a switch of their tab has a given value.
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

// A parameter set where its switch makes it ignored would be accepted and do nothing.
std::string ignoredSetting(ComputationSetup& setup, const std::vector<std::pair<std::string, std::string>>& settings,
                           int kind, int game, int traversal)
{
    for (const auto& setting : settings) {
        for (const NeededSwitch& needed : neededSwitches) {
            if (setting.first != needed.key)
                continue;
            const Parameter* const onOff = setup.findParameter(needed.switchKey, kind, game, traversal);
            if (onOff && onOff->boolValue != needed.switchValue)
                return std::string(needed.key) + " is used only with " + needed.switchKey + "="
                    + (needed.switchValue ? "true" : "false");
        }
    }
    return {};
}

int badInput(const std::string& message)
{
    std::cerr << "vinx-batch: " << message << std::endl;
    return BatchBadInput;
}

// Resolves BASEKEY=FILE pairs against the database keys of the kind's tab, and the key of
// the DF-PN table when that traversal runs.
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
        const int index = setup.databaseIndex(kind, key);
        if (index < 0) {
            error = "unknown database '" + key + "'; this kind has: " + joined(setup.databaseKeys(kind));
            return false;
        }
        files.push_back({index, key, fileName});
    }
    return true;
}

// Writes every --save file; a failure keeps the former file and is said once per reason.
bool saveAll(std::vector<BaseFile>& saves)
{
    bool ok = true;
    for (BaseFile& save : saves) {
        const QString fileName = QString::fromStdString(save.fileName);
        const std::string failure = save.index == BaseFile::tableIndex ? DepthFirstPN::saveTable(fileName)
                                                                       : writeBaseFile(fileName, save.index);
        if (!failure.empty() && failure != save.lastFailure)
            std::cerr << "Database " << save.key << " not saved: " << failure << std::endl;
        save.lastFailure = failure;
        ok = ok && failure.empty();
    }
    return ok;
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
    const std::uint64_t positions = static_cast<std::uint64_t>(BaseRegistry::instance().totalPositions());
    if (positionsLimit > 0 && positions >= static_cast<std::uint64_t>(positionsLimit) * 1000000)
        return "positions limit reached: " + std::to_string(positions) + " positions";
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

// The iterations of the workers of a shared run count with this process's own.
std::string statisticsLine(double seconds, std::int64_t workerIterations)
{
    const NodeStore::Statistics statistics = NodeStore::instance().statistics();
    BaseRegistry& registry = BaseRegistry::instance();
    std::string bases;
    for (int index = 0; index < registry.baseCount(); ++index)
        if (!registry.baseIsEmpty(index))
            bases += (bases.empty() ? "" : ", ") + registry.base(index)->shortName + " "
                + std::to_string(registry.baseSize(index));
    char time[32];
    std::snprintf(time, sizeof time, "%.3f", seconds);
    return "Statistics : iterations " + std::to_string(statistics.iterations + workerIterations) + ", max nodes "
        + std::to_string(statistics.maxNodes) + ", positions " + std::to_string(registry.totalPositions()) + " ("
        + (bases.empty() ? std::string("none") : bases) + "), wall time " + time + " s";
}

// The root's tree: its record, and the tree itself when it is small enough to read.
std::string treeLine()
{
    const std::string notation = FullTreeNode::rootTreeNotation(maxNotationLength);
    return "Tree      : " + rootNode().resultLetter() + " "
        + (notation.empty() ? "(more than " + std::to_string(maxNotationLength) + " characters)" : notation);
}

}

int runBatch(const BatchArguments& arguments)
{
    ParallelRun parallel(arguments);
    ComputationThread thread;
    ComputationSetup setup(thread.minimalRecursion);

    const int game = setup.findGame(arguments.game);
    if (game < 0)
        return badInput("unknown game '" + arguments.game + "'; games: " + names(setup.gameInterfaces));
    const int kind = setup.findKind(arguments.kind);
    if (kind < 0)
        return badInput("unknown kind '" + arguments.kind + "'; kinds: " + names(setup.kindInterfaces));
    if (!setup.kindIsOfferedFor(kind, game))
        return badInput("the kind " + arguments.kind + " cannot compute " + arguments.game);
    const int traversal = setup.findTraversal(arguments.traversal);
    if (traversal < 0)
        return badInput("unknown traversal '" + arguments.traversal
                        + "'; traversals: " + names(setup.traversalInterfaces));

    for (const auto& [key, value] : arguments.settings) {
        if (key == "refreshTime")
            return badInput("refreshTime only paces the window's refresh");
        if (key == "traceWithGraphics")
            return badInput("traceWithGraphics only changes the window's views");
        if (key == "useCompression" && game != DotsAndBoxesGame)
            return badInput("useCompression is for Dots-and-Boxes only");
        const std::string error = setup.setParameter(key, value, kind, game, traversal);
        if (!error.empty())
            return badInput(error);
    }
    std::string error = ignoredSetting(setup, arguments.settings, kind, game, traversal);
    if (!error.empty())
        return badInput(error);
    std::vector<BaseFile> loads;
    std::vector<BaseFile> saves;
    if (!resolveBaseFiles(setup, kind, traversal, arguments.loads, loads, error)
        || !resolveBaseFiles(setup, kind, traversal, arguments.saves, saves, error))
        return badInput(error);
    // A worker saves nothing: its entries go to the master.
    error = parallel.isWorker() ? std::string() : saveTargetFault(saves);
    if (!error.empty())
        return badInput(error);

    error = setup.commit(kind, game, traversal);
    if (error.empty())
        error = parallel.refusal(setup, kind, game, traversal);
    if (!error.empty())
        return badInput(error);

    NodeKindMerger merger;
    for (const BaseFile& load : loads) {
        if (load.index == BaseFile::tableIndex) {
            const std::string tableError = DepthFirstPN::loadTable(QString::fromStdString(load.fileName));
            if (!tableError.empty())
                return badInput("cannot load " + load.fileName + " into " + load.key + ": " + tableError);
            continue;
        }
        const LoadOutcome outcome = loadDatabaseFile(QString::fromStdString(load.fileName), load.index, &merger);
        if (outcome.status != LoadOutcome::Loaded)
            return badInput("cannot load " + load.fileName + " into " + load.key + ": "
                            + (outcome.message.empty() ? std::string("the file cannot be read") : outcome.message));
    }
    if (const std::string mismatch = treeBasesMismatch(); !mismatch.empty())
        return badInput(mismatch);

    BatchErrorReceiver receiver;
    handleSignals();
    const auto ownStopReason = [&arguments] { return stopReason(arguments.memoryLimitMegabytes); };
    if (parallel.isWorker())
        return parallel.serveJobs(setup, thread, kind, ownStopReason);
    const bool showProgress = arguments.progress || isatty(STDERR_FILENO);
    QElapsedTimer clock;
    clock.start();

    // The workers decide the top of the tree; this process then computes the start
    // position from the merged databases, as a run of one process would.
    ParallelMaster::Outcome shared;
    if (parallel.isParallel()) {
        shared = parallel.distribute(setup, kind, game, traversal,
                                     {ownStopReason, [&saves] { saveAll(saves); }, arguments.checkpointSeconds,
                                      showProgress});
        if (!shared.failure.empty()) {
            std::cerr << "vinx-batch: " << shared.failure << std::endl;
            saveAll(saves);
            return BatchFatal;
        }
    }

    ComputationControl& control = ComputationControl::instance();
    control.resetControl();
    control.setStopRequested(shared.stopped);
    thread.running = true;
    if (!shared.stopped)
        thread.start();

    qint64 lastProgress = 0;
    qint64 lastCheckpoint = 0;
    std::string stoppedBecause = shared.stopped ? "stopped while shared" : "";
    while (!thread.wait(50)) {
        ErrorSlot::instance().serve();
        if (stoppedBecause.empty()) {
            stoppedBecause = stopReason(arguments.memoryLimitMegabytes);
            if (!stoppedBecause.empty()) {
                std::cerr << "vinx-batch: " << stoppedBecause << std::endl;
                control.setStopRequested(true);
            }
        }
        const qint64 now = clock.elapsed();
        if (showProgress && now - lastProgress >= 1000) {
            std::cerr << "[" << now / 1000 << " s] " << progressText() << std::endl;
            lastProgress = now;
        }
        if (arguments.checkpointSeconds > 0 && now - lastCheckpoint >= arguments.checkpointSeconds * 1000) {
            saveAll(saves);
            lastCheckpoint = now;
        }
    }
    ErrorSlot::instance().serve();
    const double seconds = clock.elapsed() / 1000.0;

    const bool fatal = thread.endedByFatalError;
    const bool stopped = control.isStopRequested();
    if (!fatal) {
        std::cout << ComputationSetup::resultBoxText(arguments.game, stopped);
        if (stopped)
            std::cout << '\n';
        else if (kind == FullTreeKind)
            std::cout << treeLine() << '\n';
        const std::string words = stopped ? std::string() : rootNode().resultInWords();
        if (!words.empty())
            std::cout << words << '\n';
        if (arguments.children && !stopped) {
            std::cout << "Children :\n";
            for (const std::string& line : ComputationSetup::startChildrenLines())
                std::cout << "  " << line << '\n';
        }
    }
    std::cout << statisticsLine(seconds, shared.iterations) << std::endl;

    // What the databases hold was proved, even when the run was cut short.
    const bool saved = saveAll(saves);
    restoreSignals();
    if (fatal)
        return BatchFatal;
    if (!saved)
        return BatchBadInput;
    return stopped ? BatchStopped : BatchComputed;
}
