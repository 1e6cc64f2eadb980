#include "app/parallel_run.h"

#include "app/contract_questions.h"
#include "app/entry_exchange.h"
#include "app/job_frontier.h"
#include "app/local_workers.h"
#include "app/mex_questions.h"
#include "app/mpi_channel.h"
#include "app/parallel_worker.h"
#include "bases/base_registry.h"
#include "engine/base_node.h"
#include "engine/depth_first_pn.h"
#include "foundation/parameter.h"
#include "games/base_game.h"
#include "games/start_position.h"
#include "kinds/cram_grundy_search.h"
#include "kinds/grundy_node.h"
#include "kinds/nimber_node.h"
#include "kinds/score_node.h"
#include "setup/computation_run.h"
#include "setup/computation_setup.h"
#include "setup/node_kind_merger.h"

#include <cstdlib>

namespace {

// Enough jobs per worker that one long job leaves the others busy with the rest.
constexpr std::size_t jobsPerWorker = 8;
constexpr int maxFrontierDepth = 6;

// The normal databases of the kind that merge by its rules.
std::vector<int> exchangedBases(const ComputationSetup& setup, int kind)
{
    std::vector<int> indices;
    BaseRegistry& registry = BaseRegistry::instance();
    for (const std::string& key : setup.databaseKeys(kind)) {
        const Base* base = registry.base(setup.databaseIndex(kind, key));
        // The pointer may be null, so it is tested first. Bases without a merge rule and check
        // bases are left out of the exchange.
        if (base && base->hasMergeRule() && !base->isCheck)
            indices.push_back(base->index);
    }
    return indices;
}

bool switchIsOn(ComputationSetup& setup, const char* key, int kind, int game, int traversal)
{
    const Parameter* parameter = setup.findParameter(key, kind, game, traversal);
    return parameter && parameter->boolValue;
}

// Whether a job's result is the outcome of its player to move, the other player moving
// next, so that it settles the positions above it.
bool asksOutcome(ComputationSetup& setup, int kind, int game, int traversal)
{
    if (kind == WinLossKind)
        return true;
    if (kind == RctMisereKind)
        return switchIsOn(setup, "computeOutcome", kind, game, traversal);
    if (kind == NimberKind) {
        const Parameter* heap = setup.findParameter("startNimberPart", kind, game, traversal);
        // The switch alone is not enough here: the start heap must be present and 0, so a missing
        // parameter or a heap of 3 gives false, and the results then settle nothing.
        return switchIsOn(setup, "computeOutcome", kind, game, traversal) && heap && heap->intValue == 0;
    }
    return false;
}

// Makes a job of the frontier the start of the next computation, in the form the game
// published the start position in.
void startFrom(const std::string& job)
{
    StartPosition& start = startPosition();
    // A string start gets both text and line from the job; otherwise only line is replaced and
    // text stays as it was.
    if (start.isString) {
        start.text = job;
        start.line.assign(job.begin(), job.end());
    } else {
        start.line = JobFrontier::lineOf(job);
    }
}

// A job of a value question sets what its root asks, and its position is a text.
void startFromJob(const std::string& job, int kind)
{
    std::string asked;
    std::string position;
    const bool question = ValueQuestions::readQuestionJob(job, asked, position);
    const int value = question ? std::atoi(asked.c_str()) : -1;
    (kind == ScoreKind ? ScoreNode::askedContract : GrundyNode::askedValue) = value;
    if (!question) {
        startFrom(job);
        return;
    }
    StartPosition& start = startPosition();
    start.text = position;
    start.line.assign(position.begin(), position.end());
}

// The Grundy kind on Cram, whose start the bit boards hold as one piece, and the Score kind
// ask their workers value questions.
bool asksValueQuestions(int kind, int game)
{
    return (kind == GrundyKind && game == CramGame && GrundyNode::useBitBoards) || kind == ScoreKind;
}

// The master finds the mex of such a Cram start from the workers' answers on its options.
std::unique_ptr<MexQuestions> mexQuestions(int kind, int game)
{
    if (kind != GrundyKind || !asksValueQuestions(kind, game))
        return nullptr;
    std::vector<std::string> options;
    const std::string start = BaseGame::lineToString(startPosition().line);
    if (!bitBoardOptionsOf(start, options))
        return nullptr;
    // A start of nimber 0 by the half-turn, or one the databases hold, needs no question.
    if (BaseRegistry::instance().findPosition(start, NimberNode::nimberBase, false))
        options.clear();
    return std::make_unique<MexQuestions>(std::move(options));
}

std::unique_ptr<ContractQuestions> contractQuestions(int kind)
{
    if (kind != ScoreKind)
        return nullptr;
    return std::make_unique<ContractQuestions>(
        ScoreNode::firstStartContract(), !ScoreNode::computeOutcome,
        [](int contract, std::vector<ContractQuestions::Child>& children) {
            std::vector<ScoreNode::ContractChild> made;
            const signed char known = ScoreNode::startAtContract(contract, made);
            children.clear();
            for (ScoreNode::ContractChild& child : made)
                children.push_back({std::move(child.position), child.contract});
            return known;
        });
}

}

ParallelRun::ParallelRun(const BatchArguments& arguments) : arguments(arguments)
{
    // The variable is looked at before the arguments, so a process started by a master is a worker
    // even if its command line asks for workers. It is converted before it is unset, and unset so
    // that processes started from here do not inherit it and take themselves for workers.
    if (const char* descriptor = std::getenv(LocalWorkers::workerFdVariable)) {
        masterDescriptor = std::atoi(descriptor);
        ::unsetenv(LocalWorkers::workerFdVariable);
        role = Worker;
    } else if (arguments.mpi) {
        mpi = std::make_unique<MpiProcesses>();
        role = mpi->rank() == 0 ? Master : Worker;
    } else if (arguments.workers > 0) {
        role = Master;
    }
}

ParallelRun::~ParallelRun()
{
    if (mpi && !tookPart)
        mpi->abort(2);
}

std::string ParallelRun::refusal(ComputationSetup& setup, int kind, int game, int traversal) const
{
    if (role == Alone)
        return {};
    const std::string option = arguments.mpi ? "--mpi" : "--workers";
    if (kind == FullTreeKind)
        return option + " does not run the Full tree kind: its trees are numbered in one process";
    if (switchIsOn(setup, "isCheck", kind, game, traversal))
        return option + " does not run check computations: they compare with the databases of one process";
    return {};
}

int ParallelRun::serveJobs(ComputationSetup& setup, ComputationRun& run, int kind,
                           std::function<std::string()> stopReason)
{
    tookPart = true;
    std::unique_ptr<MasterChannel> channel;
    if (mpi)
        channel = std::make_unique<MpiMasterChannel>();
    else
        channel = std::make_unique<SocketMasterChannel>(masterDescriptor);
    EntryExchange exchange(exchangedBases(setup, kind));
    NodeKindMerger merger;
    ParallelWorker::Hooks hooks;
    hooks.stopReason = std::move(stopReason);
    if (asksValueQuestions(kind, chosenGame))
        hooks.startFrom = [kind](const std::string& job) { startFromJob(job, kind); };
    else
        hooks.startFrom = startFrom;
    return ParallelWorker(*channel, run, exchange, merger, std::move(hooks)).run();
}

ParallelMaster::Outcome ParallelRun::distribute(ComputationSetup& setup, int kind, int game, int traversal,
                                                ParallelMaster::Hooks hooks)
{
    tookPart = true;
    std::unique_ptr<WorkerChannel> channel;
    if (mpi)
        channel = std::make_unique<MpiWorkerChannel>(*mpi);
    else
        channel = std::make_unique<LocalWorkers>(arguments.workers, arguments.commandLine);
    if (channel->workerCount() == 0)
        return {};
    // Without the numbers of a DF-PN search, the master knows nothing to order positions
    // deeper than the start's children by: it leaves that to the workers' own search. A job
    // of a value (a nimber, a score) decides its position exactly, where the search of one
    // process asks most positions a narrower question: the deeper the jobs, the more of them
    // decide what no one asked (Cram 5x8 Grundy on 4 workers: 204 million iterations against
    // 2.9 million in one process), so those jobs are the start's children too.
    const bool resumable = traversal == DepthFirstPnTraversal;
    const bool outcome = asksOutcome(setup, kind, game, traversal);
    JobFrontier frontier(startPosition(), jobsPerWorker * static_cast<std::size_t>(channel->workerCount()),
                         outcome && resumable ? maxFrontierDepth : 1);
    hooks.resumableJobs = resumable;
    hooks.epsilonPercent = DepthFirstPN::epsilonPercent;
    if (const char* budget = std::getenv(ParallelMaster::budgetVariable); budget && std::atoll(budget) > 0)
        hooks.firstBudgetMs = std::atoll(budget);
    NodeKindMerger merger;
    ParallelMaster master(*channel, frontier, merger, outcome, std::move(hooks));
    const std::unique_ptr<MexQuestions> mex = mexQuestions(kind, game);
    const std::unique_ptr<ContractQuestions> contracts = contractQuestions(kind);
    if (mex)
        master.askQuestions(*mex);
    else if (contracts)
        master.askQuestions(*contracts);
    const ParallelMaster::Outcome shared = master.run();
    // The mex proved from the answers is the start's nimber, which the master's own
    // computation of the start then reads from its database.
    if (mex && mex->proved() >= 0 && shared.failure.empty())
        BaseRegistry::instance().storeByteValue(BaseGame::lineToString(startPosition().line),
                                                static_cast<unsigned char>(mex->proved()), NimberNode::nimberBase,
                                                false, true);
    return shared;
}
