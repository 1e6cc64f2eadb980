#include "app/batch_run.h"

#include "app/batch_error_receiver.h"
#include "bases/base_file.h"
#include "bases/base_registry.h"
#include "engine/computation_control.h"
#include "engine/computation_settings.h"
#include "setup/computation_setup.h"
#include "engine/computation_thread.h"
#include "engine/depth_first_pn.h"
#include "engine/node_kind_merger.h"
#include "engine/node_store.h"

#include <QElapsedTimer>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <thread>
#include <unistd.h>

namespace {

volatile std::sig_atomic_t interrupted = 0;

void onInterrupt(int) { interrupted = 1; }

// A file of a database, or of the DF-PN table (index tableIndex).
struct BaseFile {
    static constexpr int tableIndex = -1;
    int index;
    std::string key;
    std::string fileName;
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

bool saveAll(const std::vector<BaseFile>& saves)
{
    bool ok = true;
    for (const BaseFile& save : saves) {
        const QString fileName = QString::fromStdString(save.fileName);
        const bool written = save.index == BaseFile::tableIndex ? DepthFirstPN::saveTable(fileName)
                                                                : writeBaseFile(fileName, save.index);
        if (!written) {
            std::cerr << "vinx-batch: cannot write " << save.fileName << " (database " << save.key << ")"
                      << std::endl;
            ok = false;
        }
    }
    return ok;
}

std::string progressText()
{
    NodeStore& store = NodeStore::instance();
    int iterations = 0;
    {
        QMutexLocker lock(&store.storeMutex);
        iterations = store.iterations;
    }
    return "iterations " + std::to_string(iterations) + ", depth " + std::to_string(ComputationControl::instance().depth())
        + ", stored nodes " + std::to_string(store.storedNodes()) + ", positions "
        + std::to_string(BaseRegistry::instance().totalPositions());
}

std::string statisticsLine(double seconds)
{
    NodeStore& store = NodeStore::instance();
    BaseRegistry& registry = BaseRegistry::instance();
    std::string bases;
    for (int index = 0; index < registry.baseCount(); ++index)
        if (!registry.baseIsEmpty(index))
            bases += (bases.empty() ? "" : ", ") + registry.base(index)->shortName + " "
                + std::to_string(registry.baseSize(index));
    char time[32];
    std::snprintf(time, sizeof time, "%.3f", seconds);
    return "Statistics : iterations " + std::to_string(store.iterations) + ", max nodes "
        + std::to_string(store.maxNodes) + ", positions " + std::to_string(registry.totalPositions()) + " ("
        + (bases.empty() ? std::string("none") : bases) + "), wall time " + time + " s";
}

}

int runBatch(const BatchArguments& arguments)
{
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
        const std::string error = setup.setParameter(key, value, kind, game, traversal);
        if (!error.empty())
            return badInput(error);
    }
    std::vector<BaseFile> loads;
    std::vector<BaseFile> saves;
    std::string error;
    if (!resolveBaseFiles(setup, kind, traversal, arguments.loads, loads, error)
        || !resolveBaseFiles(setup, kind, traversal, arguments.saves, saves, error))
        return badInput(error);

    setup.commit(kind, game, traversal);

    NodeKindMerger merger;
    for (const BaseFile& load : loads) {
        if (load.index == BaseFile::tableIndex) {
            const std::string tableError = DepthFirstPN::loadTable(QString::fromStdString(load.fileName));
            if (!tableError.empty())
                return badInput("cannot load " + load.fileName + " into " + load.key + ": " + tableError);
            continue;
        }
        const LoadOutcome outcome = loadBaseFile(QString::fromStdString(load.fileName), load.index, &merger);
        if (outcome.status != LoadOutcome::Loaded)
            return badInput("cannot load " + load.fileName + " into " + load.key + ": "
                            + (outcome.message.empty() ? std::string("the file cannot be read") : outcome.message));
    }

    BatchErrorReceiver receiver;
    std::signal(SIGINT, onInterrupt);
    const bool showProgress = arguments.progress || isatty(STDERR_FILENO);

    ComputationControl& control = ComputationControl::instance();
    control.resetControl();
    control.setStopRequested(false);
    thread.running = true;
    QElapsedTimer clock;
    clock.start();
    thread.start();

    qint64 lastProgress = 0;
    qint64 lastCheckpoint = 0;
    while (!thread.wait(50)) {
        ErrorSlot::instance().serve();
        if (interrupted)
            control.setStopRequested(true);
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
    std::signal(SIGINT, SIG_DFL);
    const double seconds = clock.elapsed() / 1000.0;

    const bool fatal = thread.endedByFatalError;
    const bool stopped = control.isStopRequested();
    if (!fatal) {
        std::cout << ComputationSetup::resultBoxText(arguments.game, stopped);
        if (stopped)
            std::cout << '\n';
    }
    std::cout << statisticsLine(seconds) << std::endl;

    // What the databases hold was proved, even when the run was cut short.
    if (!saveAll(saves))
        return BatchBadInput;
    if (fatal)
        return BatchFatal;
    return stopped ? BatchStopped : BatchComputed;
}
