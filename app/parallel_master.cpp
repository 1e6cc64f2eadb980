#include "app/parallel_master.h"

#include "app/entry_exchange.h"
#include "app/value_questions.h"

#include <QElapsedTimer>

#include <algorithm>
#include <iostream>
#include <string_view>

namespace {

constexpr int pollMs = 50;
// How long the workers have to send their last entries once told to quit.
constexpr qint64 quitGraceMs = 10000;
constexpr std::int64_t maxBudgetMs = 600000;

// Reads the outcome from the end of the result text, so a text ending in "=Win" gives Win whatever
// comes before it. Anything else, an empty text included, stays Open and settles nothing.
JobFrontier::State stateOf(std::string_view result)
{
    if (result.ends_with("=Loss"))
        return JobFrontier::Loss;
    if (result.ends_with("=Win"))
        return JobFrontier::Win;
    return JobFrontier::Open;
}

}

ParallelMaster::ParallelMaster(WorkerChannel& channel, JobFrontier& frontier, BaseMerger& merger,
                               bool outcomeQuestion, Hooks hooks)
    : channel(channel), frontier(frontier), merger(merger), outcomeQuestion(outcomeQuestion),
      hooks(std::move(hooks)), workers(channel.workerCount()), queue(outcomeQuestion ? std::vector<int>() : frontier.jobs()),
      done(frontier.positionCount(), false)
{
    jobClock.start();
}

ParallelMaster::Outcome ParallelMaster::run()
{
    QElapsedTimer clock;
    clock.start();
    qint64 lastProgress = 0;
    qint64 lastCheckpoint = 0;
    std::int64_t lastIterations = 0;
    while ((hasWork() || startNextLossLevel()) && aliveWorkers() > 0 && outcome.failure.empty() && !outcome.stopped) {
        const std::string reason = hooks.stopReason();
        if (!reason.empty()) {
            std::cerr << "vinx-batch: " << reason << std::endl;
            outcome.stopped = true;
            quitAll();
            return outcome;
        }
        for (int idle = 0; idle < channel.workerCount(); ++idle)
            if (workers[idle].started)
                assignJob(idle);
        splitForIdleWorkers();
        int worker = 0;
        ParallelMessage message;
        while (outcome.failure.empty() && !outcome.stopped && channel.receive(worker, message, pollMs))
            if (!handle(worker, message))
                break;
        const qint64 now = clock.elapsed();
        if (hooks.showProgress && now - lastProgress >= 1000) {
            const std::int64_t iterations = iterationsSoFar();
            const qint64 elapsed = std::max<qint64>(now - lastProgress, 1);
            std::cerr << "[" << now / 1000 << " s] " << progressText((iterations - lastIterations) * 1000 / elapsed)
                      << std::endl;
            lastProgress = now;
            lastIterations = iterations;
        }
        if (hooks.checkpointSeconds > 0 && now - lastCheckpoint >= hooks.checkpointSeconds * qint64{1000}) {
            hooks.checkpoint();
            lastCheckpoint = now;
        }
    }
    quitAll();
    return outcome;
}

// Returns false when the message ends the wait for more (a failure).
bool ParallelMaster::handle(int worker, const ParallelMessage& message)
{
    Worker& state = workers[worker];
    switch (message.type) {
    case ParallelMessage::Ready:
        state.started = true;
        assignJob(worker);
        return true;
    case ParallelMessage::Progress: {
        MessageReader reader(message.payload);
        state.runningIterations = static_cast<std::int64_t>(reader.number());
        return true;
    }
    case ParallelMessage::JobDone:
        if (!takeJobDone(worker, message.payload))
            return false;
        assignJob(worker);
        return true;
    case ParallelMessage::Entries:
        return takeEntries(worker, message.payload);
    case ParallelMessage::Failed:
        outcome.failure = "worker " + std::to_string(worker + 1) + ": " + message.payload;
        return false;
    case ParallelMessage::Stopped:
        std::cerr << "vinx-batch: worker " << worker + 1 << ": " << message.payload << std::endl;
        outcome.stopped = true;
        return false;
    case ParallelMessage::Lost:
        state.alive = false;
        frontier.forgetHolder(worker);
        if (!state.started) {
            outcome.failure = "worker " + std::to_string(worker + 1) + " could not start";
            return false;
        }
        if (state.job >= 0) {
            std::cerr << "vinx-batch: worker " << worker + 1 << " ended; its job goes to another worker" << std::endl;
            setJobPending(state.job, false);
            requeued.push_back(state.job);
            state.job = -1;
        }
        return true;
    default:
        outcome.failure = "worker " + std::to_string(worker + 1) + " sent an unknown message";
        return false;
    }
}

bool ParallelMaster::takeJobDone(int worker, const std::string& payload)
{
    Worker& state = workers[worker];
    MessageReader reader(payload);
    const int job = static_cast<int>(reader.number());
    const bool unfinished = reader.number() != 0;
    const std::string_view resultText = reader.text();
    const JobFrontier::State result = stateOf(resultText);
    outcome.iterations += static_cast<std::int64_t>(reader.number());
    const auto pn = static_cast<std::uint32_t>(reader.number());
    const auto dn = static_cast<std::uint32_t>(reader.number());
    auto entries = std::make_shared<const std::string>(reader.remaining());
    MessageReader entryReader(*entries);
    std::int64_t merged = 0;
    const std::string refusal = EntryExchange::mergeEntries(entryReader, merger, merged);
    if (!refusal.empty()) {
        outcome.failure = refusal;
        return false;
    }
    outcome.entriesMerged += merged;
    blocks.push_back({worker, std::move(entries)});
    state.job = -1;
    state.cancelSent = false;
    state.runningIterations = 0;
    if (questions)
        return takeAnswer(job, unfinished, resultText);
    if (job < 0 || job >= frontier.positionCount())
        return true;
    frontier.setPending(job, false);
    if (!unfinished) {
        done[job] = true;
        ++outcome.jobsDone;
        if (outcomeQuestion && result != JobFrontier::Open) {
            frontier.settle(job, result);
            cancelUnneededJobs();
        }
    } else if (isWanted(job)) {
        // Past its budget, a job takes the numbers its search reached, and goes on when it
        // is the most proving again, with twice the time and the entries that the others
        // found meanwhile (at once in the same worker, whose tables hold what it found,
        // when it stays the most proving). When workers wait for want of jobs, it is
        // split into its children instead. Stopped by the worker itself, it is still to
        // be done.
        if (!state.searchJob)
            requeued.push_back(job);
        // The worker that has just answered is idle too, but takes its next job at once.
        else if (idleWorkers() <= 1 || !expandJob(job))
            frontier.setLeafNumbers(job, pn, dn);
    }
    return true;
}

// A question cut short (a worker stopped) is asked again when still wanted.
bool ParallelMaster::takeAnswer(int question, bool unfinished, std::string_view result)
{
    if (question < 0)
        return true;
    if (unfinished) {
        questions->setPending(question, false);
        return true;
    }
    ++outcome.jobsDone;
    outcome.failure = questions->answer(question, result);
    if (!outcome.failure.empty())
        return false;
    cancelUnneededJobs();
    return true;
}

void ParallelMaster::setJobPending(int job, bool pending)
{
    if (questions)
        questions->setPending(job, pending);
    else
        frontier.setPending(job, pending);
}

std::string ParallelMaster::jobText(int job) const
{
    return questions ? questions->jobText(job) : frontier.position(job).job;
}

// Workers that wait for want of jobs while a DF-PN job runs long: that job is cut short at
// once, to be split into its children. A job of another traversal would lose its work, and
// its children, of which one may suffice, would set the waiting workers on positions that
// its own search would never visit (misère Sprouts 14 on 4 workers: 153 s against more than
// 398 s when split).
void ParallelMaster::splitForIdleWorkers()
{
    if (!outcomeQuestion || provingLosses || !hooks.resumableJobs || idleWorkers() == 0)
        return;
    int longest = -1;
    for (std::size_t i = 0; i < workers.size(); ++i) {
        const Worker& worker = workers[i];
        if (!worker.alive || worker.job < 0 || !worker.searchJob || worker.cancelSent
            || jobClock.elapsed() - worker.startedAt < hooks.firstBudgetMs)
            continue;
        if (longest < 0 || worker.startedAt < workers[longest].startedAt)
            longest = static_cast<int>(i);
    }
    if (longest < 0)
        return;
    MessageWriter writer;
    writer.number(static_cast<std::uint64_t>(workers[longest].job));
    channel.send(longest, {ParallelMessage::Cancel, std::move(writer.payload)});
    workers[longest].cancelSent = true;
}

int ParallelMaster::idleWorkers() const
{
    int idle = 0;
    for (const Worker& worker : workers)
        idle += worker.alive && worker.started && worker.job < 0 ? 1 : 0;
    return idle;
}

// Entries of a running job: merged, and answered with those of the others that the worker
// has not received yet.
bool ParallelMaster::takeEntries(int worker, const std::string& payload)
{
    auto entries = std::make_shared<const std::string>(payload);
    MessageReader reader(*entries);
    std::int64_t merged = 0;
    if (const std::string refusal = EntryExchange::mergeEntries(reader, merger, merged); !refusal.empty()) {
        outcome.failure = refusal;
        return false;
    }
    outcome.entriesMerged += merged;
    if (merged > 0)
        blocks.push_back({worker, std::move(entries)});
    MessageWriter writer;
    writeForwardedBlocks(worker, writer);
    channel.send(worker, {ParallelMessage::Entries, std::move(writer.payload)});
    releaseForwardedBlocks();
    return true;
}

// The blocks that the worker has not received yet, its own left out.
void ParallelMaster::writeForwardedBlocks(int worker, MessageWriter& writer)
{
    Worker& state = workers[worker];
    std::vector<std::string_view> forwarded;
    for (std::size_t i = std::max(state.nextBlock, firstKeptBlock); i < blocks.size(); ++i)
        if (blocks[i].origin != worker)
            forwarded.push_back(*blocks[i].entries);
    writer.number(forwarded.size());
    for (const std::string_view block : forwarded)
        writer.text(block);
    state.nextBlock = blocks.size();
}

bool ParallelMaster::expandJob(int job)
{
    if (!frontier.expandPosition(job))
        return false;
    done.resize(frontier.positionCount(), false);
    budgets.resize(frontier.positionCount(), 0);
    cancelUnneededJobs();
    return true;
}

// Long enough that a job's start costs little beside it; a job cut short goes on with
// twice the time, so that what its new starts cost stays a small part of its work.
std::int64_t ParallelMaster::jobBudgetMs(int job)
{
    if (!outcomeQuestion || provingLosses || !hooks.resumableJobs)
        return 0;
    budgets.resize(frontier.positionCount(), 0);
    budgets[job] = budgets[job] == 0 ? hooks.firstBudgetMs : std::min(2 * budgets[job], maxBudgetMs);
    return budgets[job];
}

void ParallelMaster::assignJob(int worker)
{
    Worker& state = workers[worker];
    if (!state.alive || state.job >= 0)
        return;
    const JobFrontier::Pick pick = takeNextJob(worker);
    const int job = pick.index;
    if (job < 0)
        return;
    const std::int64_t budget = jobBudgetMs(job);
    MessageWriter writer;
    writer.number(static_cast<std::uint64_t>(job));
    writer.text(jobText(job));
    writer.number(static_cast<std::uint64_t>(budget));
    writer.number(budget > 0 ? pick.pnThreshold : JobFrontier::infinity);
    writer.number(budget > 0 ? pick.dnThreshold : JobFrontier::infinity);
    writeForwardedBlocks(worker, writer);
    state.job = job;
    state.searchJob = outcomeQuestion && !provingLosses;
    state.startedAt = jobClock.elapsed();
    state.cancelSent = false;
    setJobPending(job, true);
    if (budget > 0 && !questions)
        frontier.setHolder(job, worker);
    channel.send(worker, {ParallelMessage::Job, std::move(writer.payload)});
    releaseForwardedBlocks();
}

// A job given back by a dead worker goes first; a job no longer needed is skipped.
JobFrontier::Pick ParallelMaster::takeNextJob(int worker)
{
    while (!requeued.empty()) {
        const int job = requeued.back();
        requeued.pop_back();
        if (isWanted(job))
            return {job};
    }
    if (questions)
        return {questions->nextQuestion()};
    if (outcomeQuestion && !provingLosses)
        return frontier.mostProvingLeaf(hooks.epsilonPercent, worker);
    while (nextJob < queue.size()) {
        const int job = queue[nextJob++];
        if (isWanted(job))
            return {job};
    }
    return {};
}

bool ParallelMaster::isWanted(int job) const
{
    if (questions)
        return questions->isWanted(job);
    return !done[job] && (provingLosses || frontier.isNeeded(job));
}

// Once the jobs are done, the lost positions that the frontier settled above them are
// proved by the workers too, deepest first (each from the proofs below it), so that the
// databases hold them: a search keeps only losses, and would otherwise prove them again.
bool ParallelMaster::startNextLossLevel()
{
    if (!outcomeQuestion)
        return false;
    if (!provingLosses)
        lossDepth = frontier.depth() + 1;
    provingLosses = true;
    while (--lossDepth > 0) {
        queue.clear();
        nextJob = 0;
        for (int index = 0; index < frontier.positionCount(); ++index) {
            const JobFrontier::Position& position = frontier.position(index);
            if (position.depth == lossDepth && position.state == JobFrontier::Loss && !done[index])
                queue.push_back(index);
        }
        if (!queue.empty())
            return true;
    }
    return false;
}

bool ParallelMaster::hasWork() const
{
    return busyWorkers() > 0 || waitingJobs() > 0;
}

int ParallelMaster::busyWorkers() const
{
    int busy = 0;
    for (const Worker& worker : workers)
        busy += worker.alive && worker.job >= 0 ? 1 : 0;
    return busy;
}

int ParallelMaster::aliveWorkers() const
{
    int alive = 0;
    for (const Worker& worker : workers)
        alive += worker.alive ? 1 : 0;
    return alive;
}

std::size_t ParallelMaster::waitingJobs() const
{
    if (outcomeQuestion && !provingLosses)
        return frontier.rootIsSettled() ? 0 : frontier.openLeaves();
    std::size_t waiting = 0;
    for (const int job : requeued)
        waiting += isWanted(job) ? 1 : 0;
    if (questions)
        return waiting + questions->waiting(workers.size());
    for (std::size_t i = nextJob; i < queue.size(); ++i)
        waiting += isWanted(queue[i]) ? 1 : 0;
    return waiting;
}

void ParallelMaster::cancelUnneededJobs()
{
    for (std::size_t i = 0; i < workers.size(); ++i) {
        Worker& worker = workers[i];
        // cancelSent keeps the cancel from being repeated each time another result settles
        // something while this worker is still stopping.
        if (!worker.alive || worker.job < 0 || worker.cancelSent || isWanted(worker.job))
            continue;
        MessageWriter writer;
        writer.number(static_cast<std::uint64_t>(worker.job));
        channel.send(static_cast<int>(i), {ParallelMessage::Cancel, std::move(writer.payload)});
        worker.cancelSent = true;
    }
}

// A block that every living worker has received is kept no longer.
void ParallelMaster::releaseForwardedBlocks()
{
    // The living worker that is furthest behind sets the limit: with nextBlock at 5, 3 and 4,
    // blocks 0 to 2 are released. A worker that has had no job yet stands at 0 and holds back
    // everything.
    std::size_t oldest = blocks.size();
    for (const Worker& worker : workers)
        if (worker.alive)
            oldest = std::min(oldest, worker.nextBlock);
    // Only the text is let go; the slots stay in blocks so that each nextBlock index keeps its
    // meaning.
    for (; firstKeptBlock < oldest; ++firstKeptBlock)
        blocks[firstKeptBlock].entries.reset();
}

// Tells every worker to stop and waits a little for the entries of the jobs they stop.
void ParallelMaster::quitAll()
{
    for (std::size_t i = 0; i < workers.size(); ++i)
        if (workers[i].alive)
            channel.send(static_cast<int>(i), {ParallelMessage::Quit, {}});
    QElapsedTimer clock;
    clock.start();
    while (busyWorkers() > 0 && clock.elapsed() < quitGraceMs) {
        int worker = 0;
        ParallelMessage message;
        if (!channel.receive(worker, message, pollMs))
            continue;
        if (message.type == ParallelMessage::JobDone)
            takeJobDone(worker, message.payload);
        else if (message.type == ParallelMessage::Entries)
            takeEntries(worker, message.payload);
        else if (message.type == ParallelMessage::Lost || message.type == ParallelMessage::Failed)
            workers[worker].job = -1;
    }
}

std::int64_t ParallelMaster::iterationsSoFar() const
{
    std::int64_t iterations = outcome.iterations;
    for (const Worker& worker : workers)
        iterations += worker.alive ? worker.runningIterations : 0;
    return iterations;
}

std::string ParallelMaster::progressText(std::int64_t iterationsPerSecond) const
{
    return "workers busy " + std::to_string(busyWorkers()) + " of " + std::to_string(aliveWorkers())
        + ", jobs done " + std::to_string(outcome.jobsDone) + ", waiting " + std::to_string(waitingJobs())
        + ", entries merged " + std::to_string(outcome.entriesMerged) + ", iterations/s "
        + std::to_string(iterationsPerSecond);
}
