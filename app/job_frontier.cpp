#include "app/job_frontier.h"

#include "games/base_game.h"
#include "games/start_position.h"

#include <algorithm>
#include <cstring>
#include <span>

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

// The child of parent under its normal form's key, added when the tree did not hold it yet.
int JobFrontier::addChild(int parent, std::string key, std::string job)
{
    const auto [found, isNew] = known.try_emplace(std::move(key), static_cast<int>(positions.size()));
    if (isNew) {
        positions.push_back({std::move(job), positions[parent].depth + 1, {}, {}});
        levels = std::max(levels, positions.back().depth);
    }
    Position& reached = positions[found->second];
    if (reached.parents.empty() || reached.parents.back() != parent) {
        reached.parents.push_back(parent);
        positions[parent].children.push_back(found->second);
    }
    return isNew ? found->second : -1;
}

void JobFrontier::expand(std::size_t wantedJobs, int maxDepth)
{
    std::vector<int> level = {0};
    std::size_t finished = 0;
    while (levels < maxDepth && level.size() + finished < wantedJobs) {
        std::vector<int> next;
        const int depth = levels;
        for (const int index : level) {
            for (Child& child : childrenOf(positions[index].job, isString))
                if (const int added = addChild(index, std::move(child.key), std::move(child.job)); added >= 0)
                    next.push_back(added);
            positions[index].expanded = true;
            finished += positions[index].children.empty() ? 1 : 0;
        }
        if (next.empty())
            break;
        level.swap(next);
        levels = depth + 1;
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
    for (const int parent : positions[index].parents)
        settleFromChildren(parent);
}

// Children already settled settle a position that an expansion reached them from.
void JobFrontier::settleFromChildren(int index)
{
    Position& position = positions[index];
    if (position.state != Open || position.children.empty())
        return;
    bool allWon = true;
    bool oneLost = false;
    for (const int child : position.children) {
        allWon = allWon && positions[child].state == Win;
        oneLost = oneLost || positions[child].state == Loss;
    }
    if (oneLost)
        position.state = Win;
    else if (allWon)
        position.state = Loss;
    if (position.state != Open)
        propagate(index);
}

// An open position is needed when one of its parents is. A position added by an expansion
// can come before its parent in the list, so the needed ones are marked from the start.
void JobFrontier::refreshNeeds()
{
    for (Position& position : positions)
        position.needed = false;
    std::vector<int> stack = {0};
    while (!stack.empty()) {
        Position& position = positions[stack.back()];
        stack.pop_back();
        if (position.needed || position.state != Open)
            continue;
        position.needed = true;
        stack.insert(stack.end(), position.children.begin(), position.children.end());
    }
}

JobFrontier::Pick JobFrontier::mostProvingLeaf(int epsilonPercent, int worker)
{
    reservedFrom = worker;
    Pick pick = pickLeaf(epsilonPercent);
    reservedFrom = -1;
    if (pick.index < 0 && worker >= 0)
        pick = pickLeaf(epsilonPercent);
    return pick;
}

void JobFrontier::forgetHolder(int worker)
{
    for (Position& position : positions)
        if (position.holder == worker)
            position.holder = -1;
}

// Out with a worker, or kept for the worker that holds its tables.
bool JobFrontier::isOut(const Position& position) const
{
    return position.pending
        || (reservedFrom >= 0 && position.holder >= 0 && position.holder != reservedFrom && position.children.empty());
}

JobFrontier::Pick JobFrontier::pickLeaf(int epsilonPercent)
{
    ++updateStamp;
    updatedAt.resize(positions.size(), 0);
    updateNumbers(0);
    Pick pick;
    int index = 0;
    for (;;) {
        const Position& position = positions[index];
        if (position.state != Open || isOut(position) || position.pn == 0 || position.dn == 0)
            return {};
        if (position.children.empty()) {
            pick.index = index;
            return pick;
        }
        // The child whose loss is the cheapest to prove proves this position's win.
        int best = -1;
        std::uint32_t secondDn = infinity;
        for (const int child : position.children) {
            const Position& below = positions[child];
            if (below.state != Open || isOut(below))
                continue;
            if (best < 0 || below.dn < positions[best].dn) {
                if (best >= 0)
                    secondDn = positions[best].dn;
                best = child;
            } else if (below.dn < secondDn) {
                secondDn = below.dn;
            }
        }
        if (best < 0)
            return {};
        pick = childThresholds(pick, position, positions[best], secondDn, epsilonPercent);
        index = best;
    }
}

// As the depth-first search sets them: the child leaves when its dn passes the second best
// (by epsilon, so that two close siblings do not take turns at every step), or when its pn
// makes the parent's dn pass the parent's threshold.
JobFrontier::Pick JobFrontier::childThresholds(const Pick& parent, const Position& position, const Position& child,
                                               std::uint32_t secondDn, int epsilonPercent)
{
    Pick pick;
    std::uint64_t dnBound = infinity;
    if (secondDn != infinity) {
        dnBound = static_cast<std::uint64_t>(secondDn) + 1;
        dnBound = std::max(dnBound, (static_cast<std::uint64_t>(secondDn) * (100 + epsilonPercent) + 99) / 100);
    }
    pick.dnThreshold = static_cast<std::uint32_t>(std::min<std::uint64_t>(parent.pnThreshold, dnBound));
    const std::uint64_t pnBound = parent.dnThreshold == infinity ? infinity
        : position.dn >= parent.dnThreshold                      ? std::uint64_t{child.pn} + 1
                                                                 : std::uint64_t{parent.dnThreshold} - position.dn + child.pn;
    pick.pnThreshold = static_cast<std::uint32_t>(std::min<std::uint64_t>(pnBound, infinity));
    return pick;
}

// A position is won by a losing child: its pn is the smallest dn of its children, its dn
// the sum of their pn. Moves never come back to a position, so the tree has no cycle.
void JobFrontier::updateNumbers(int index)
{
    if (updatedAt[index] == updateStamp)
        return;
    updatedAt[index] = updateStamp;
    Position& position = positions[index];
    if (position.state == Win || isOut(position)) {
        position.pn = 0;
        position.dn = infinity;
        return;
    }
    if (position.state == Loss) {
        position.pn = infinity;
        position.dn = 0;
        return;
    }
    if (position.children.empty()) {
        position.pn = position.leafPn;
        position.dn = position.leafDn;
        return;
    }
    std::uint32_t smallestDn = infinity;
    std::uint64_t pnSum = 0;
    for (const int child : position.children) {
        updateNumbers(child);
        smallestDn = std::min(smallestDn, positions[child].dn);
        pnSum += positions[child].pn;
    }
    position.pn = smallestDn;
    position.dn = static_cast<std::uint32_t>(std::min<std::uint64_t>(pnSum, infinity));
}

void JobFrontier::setPending(int index, bool pending) { positions[index].pending = pending; }

void JobFrontier::setLeafNumbers(int index, std::uint32_t pn, std::uint32_t dn)
{
    Position& position = positions[index];
    if (pn == 0 || dn == 0) {
        pn = position.leafPn >= infinity / 2 ? position.leafPn : 2 * position.leafPn;
        dn = position.leafDn >= infinity / 2 ? position.leafDn : 2 * position.leafDn;
    }
    position.leafPn = pn;
    position.leafDn = dn;
}

bool JobFrontier::expandPosition(int index)
{
    if (positions[index].expanded)
        return !positions[index].children.empty();
    positions[index].expanded = true;
    for (Child& child : childrenOf(positions[index].job, isString))
        if (const int added = addChild(index, std::move(child.key), std::move(child.job)); added >= 0)
            positions[added].holder = positions[index].holder;
    settleFromChildren(index);
    refreshNeeds();
    return !positions[index].children.empty();
}

std::size_t JobFrontier::openLeaves() const
{
    std::size_t open = 0;
    for (const Position& position : positions)
        open += position.needed && position.children.empty() && !position.pending ? 1 : 0;
    return open;
}
