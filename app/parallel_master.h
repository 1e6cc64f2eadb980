#ifndef VINX_APP_PARALLEL_MASTER_H
#define VINX_APP_PARALLEL_MASTER_H

#include "app/job_frontier.h"
#include "app/parallel_channel.h"

#include <QElapsedTimer>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class BaseMerger;
class ValueQuestions;

// The master of a run of several processes. It hands the jobs of the frontier to the
// workers one at a time, merges the entries each sends back into its own databases,
// passes them on to the other workers with their next job, cancels the jobs whose answer
// is no longer needed and gives the job of a worker that died to another. For a question
// of outcome it then has the losses settled above the jobs proved, deepest first. The
// caller computes the start position itself, from the merged databases.
class ParallelMaster {
public:
    struct Hooks {
        // Why the run must stop now (a signal, a limit of this process), or an empty text.
        std::function<std::string()> stopReason;
        // Writes the --save files of the merged databases.
        std::function<void()> checkpoint;
        int checkpointSeconds = 0;
        bool showProgress = false;
        // The time a position's first job has, for a question of outcome, in milliseconds.
        std::int64_t firstBudgetMs = defaultFirstBudgetMs;
        // The search of the workers keeps what a job cut short found, in its table, and says
        // how far it came (DF-PN): jobs then have budgets. Other searches would start again
        // from nothing: their jobs run to the end, unless workers wait for want of jobs.
        bool resumableJobs = false;
        // How far past its second-best sibling a job's numbers may go before it stops (DF-PN).
        int epsilonPercent = 25;
    };

    static constexpr std::int64_t defaultFirstBudgetMs = 1000;
    // The variable that sets firstBudgetMs.
    static constexpr const char* budgetVariable = "VINX_JOB_BUDGET_MS";

    struct Outcome {
        bool stopped = false;
        // A worker that could not start or failed, or entries that contradict each other.
        std::string failure;
        // Iterations of all the workers, summed.
        std::int64_t iterations = 0;
        int jobsDone = 0;
        std::int64_t entriesMerged = 0;
    };

    // outcomeQuestion: the jobs' results are outcomes of the player to move, which settle
    // their parents (see JobFrontier).
    ParallelMaster(WorkerChannel& channel, JobFrontier& frontier, BaseMerger& merger, bool outcomeQuestion,
                   Hooks hooks);

    // The workers answer these questions instead of deciding the frontier's jobs.
    void askQuestions(ValueQuestions& asked) { questions = &asked; }

    Outcome run();

private:
    struct Worker {
        bool started = false;
        bool alive = true;
        int job = -1;
        bool cancelSent = false;
        // A job of the master's proof-number search: cut short, it is split or goes on later.
        bool searchJob = false;
        qint64 startedAt = 0;
        std::int64_t runningIterations = 0;
        // The first forwarded block this worker has not received.
        std::size_t nextBlock = 0;
    };
    struct Block {
        int origin;
        std::shared_ptr<const std::string> entries;
    };

    WorkerChannel& channel;
    JobFrontier& frontier;
    BaseMerger& merger;
    const bool outcomeQuestion;
    Hooks hooks;
    std::vector<Worker> workers;
    // The jobs of the current level, as positions of the frontier, and the next to give.
    std::vector<int> queue;
    std::size_t nextJob = 0;
    std::vector<int> requeued;
    std::vector<bool> done;
    bool provingLosses = false;
    int lossDepth = 0;
    // The budget a position's last job had, in milliseconds.
    std::vector<std::int64_t> budgets;
    QElapsedTimer jobClock;
    std::vector<Block> blocks;
    std::size_t firstKeptBlock = 0;
    Outcome outcome;
    ValueQuestions* questions = nullptr;

    bool handle(int worker, const ParallelMessage& message);
    bool takeJobDone(int worker, const std::string& payload);
    bool takeAnswer(int question, bool unfinished, std::string_view result);
    void setJobPending(int job, bool pending);
    std::string jobText(int job) const;
    bool takeEntries(int worker, const std::string& payload);
    void writeForwardedBlocks(int worker, MessageWriter& writer);
    bool expandJob(int job);
    std::int64_t jobBudgetMs(int job);
    int idleWorkers() const;
    void splitForIdleWorkers();
    void assignJob(int worker);
    JobFrontier::Pick takeNextJob(int worker);
    bool isWanted(int job) const;
    bool startNextLossLevel();
    bool hasWork() const;
    int busyWorkers() const;
    int aliveWorkers() const;
    std::size_t waitingJobs() const;
    void cancelUnneededJobs();
    void releaseForwardedBlocks();
    void quitAll();
    std::int64_t iterationsSoFar() const;
    std::string progressText(std::int64_t iterationsPerSecond) const;
};

#endif
