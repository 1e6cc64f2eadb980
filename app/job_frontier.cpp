/*
 * Grows a graph of positions from the start position, one level at a time, and turns its childless
 * positions into jobs. The constructor expands first and then walks the finished graph to order
 * the jobs. After that, settle records an outcome, carries it up through the parent links and
 * recomputes which positions are still needed. Positions refer to each other by their index in one
 * vector.
 */
#include "app/job_frontier.h"

#include "games/base_game.h"
#include "games/start_position.h"

#include <cstring>
#include <span>
#include <unordered_map>

namespace {

// A child as the kinds make it: the line of its normal form, which is also its key.
struct Child {
    std::string key;
    std::string job;
};

std::vector<Child> childrenOf(const std::string& job, bool isString)
{
    std::vector<Child> children;
    BaseGame game(chosenGame);
    BaseGame child(chosenGame);
    if (isString) {
        game.setFromString(job);
        game.computeStringChildren();
        for (const std::string_view text : game.getStringChildren()) {
            child.setFromString(std::string(text));
            child.normalize();
            // The key is the normal form, but the job keeps the text as it was generated.
            children.push_back({child.toString(), std::string(text)});
        }
        return children;
    }
    game.setFromLine(JobFrontier::lineOf(job));
    game.computeLineChildren();
    Line line;
    for (const std::span<const std::uint32_t> moved : game.getLineChildren()) {
        line.assign(moved.begin(), moved.end());
        child.setFromLine(line);
        child.normalize();
        children.push_back({child.toString(), JobFrontier::jobOf(child.toLine())});
    }
    return children;
}

}

std::string JobFrontier::jobOf(const Line& line)
{
    return std::string(reinterpret_cast<const char*>(line.data()), line.size() * sizeof(std::uint32_t));
}

Line JobFrontier::lineOf(const std::string& job)
{
    Line line(job.size() / sizeof(std::uint32_t));
    // Copied rather than cast, since a string's bytes need not be aligned for 32-bit values.
    std::memcpy(line.data(), job.data(), line.size() * sizeof(std::uint32_t));
    return line;
}

JobFrontier::JobFrontier(const StartPosition& start, std::size_t wantedJobs, int maxDepth) : isString(start.isString)
{
    positions.push_back({isString ? start.text : jobOf(start.line), 0, {}, {}});
    expand(wantedJobs, maxDepth);
    std::vector<bool> visited(positions.size(), false);
    orderJobs(0, visited);
}

void JobFrontier::expand(std::size_t wantedJobs, int maxDepth)
{
    std::unordered_map<std::string, int> known;
    std::vector<int> level = {0};
    std::size_t finished = 0;
    // Childless positions already count as jobs. With 10 wanted, a level of 4 where one has no
    // move and the others give 12 new positions leads to 12 + 1 = 13, and the loop stops.
    while (levels < maxDepth && level.size() + finished < wantedJobs) {
        std::vector<int> next;
        for (const int index : level) {
            for (Child& child : childrenOf(positions[index].job, isString)) {
                // The index is the one the push below will give; a position met before keeps its
                // first index.
                const auto [found, isNew] = known.try_emplace(std::move(child.key), static_cast<int>(positions.size()));
                if (isNew) {
                    positions.push_back({std::move(child.job), levels + 1, {}, {}});
                    next.push_back(found->second);
                }
                // Taken after the push, which may move the whole vector.
                Position& reached = positions[found->second];
                // Parents are expanded one at a time, so a repeated link from the same parent can
                // only match the last one.
                if (reached.parents.empty() || reached.parents.back() != index) {
                    reached.parents.push_back(index);
                    positions[index].children.push_back(found->second);
                }
            }
            finished += positions[index].children.empty() ? 1 : 0;
        }
        if (next.empty())
            break;
        level.swap(next);
        ++levels;
    }
}

void JobFrontier::orderJobs(int index, std::vector<bool>& visited)
{
    // A position reached from two parents is listed once, under the first.
    if (visited[index])
        return;
    visited[index] = true;
    if (positions[index].children.empty()) {
        jobOrder.push_back(index);
        return;
    }
    for (const int child : positions[index].children)
        orderJobs(child, visited);
}

void JobFrontier::settle(int job, State state)
{
    // The first outcome stands; a later one for the same job changes nothing.
    if (positions[job].state != Open)
        return;
    positions[job].state = state;
    propagate(job);
    refreshNeeds();
}

// A position with a losing child is won; one whose children are all won is lost.
void JobFrontier::propagate(int index)
{
    for (const int parent : positions[index].parents) {
        Position& above = positions[parent];
        if (above.state != Open)
            continue;
        // Two children won and one open leave the parent open; when the third is won too, the
        // parent is lost. One lost child settles it at once.
        bool allWon = true;
        for (const int child : above.children)
            allWon = allWon && positions[child].state == Win;
        if (positions[index].state == Loss)
            above.state = Win;
        else if (allWon)
            above.state = Loss;
        if (above.state != Open)
            propagate(parent);
    }
}

// An open position is needed when one of its parents is: parents come before their
// children in the list, so one pass suffices.
void JobFrontier::refreshNeeds()
{
    for (Position& position : positions) {
        // Only the start position has no parents; it is needed until it is settled.
        position.needed = position.state == Open && position.parents.empty();
        for (const int parent : position.parents)
            position.needed = position.needed || (position.state == Open && positions[parent].needed);
    }
}
