#ifndef VINX_APP_JOB_FRONTIER_H
#define VINX_APP_JOB_FRONTIER_H

#include "games/line.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

// The top of the game tree that the master hands out: the start position expanded level by
// level (each position once, by its normal form) until the deepest level holds enough
// positions for the workers. The positions of that level, and the positions above it that
// have no move, are the jobs. For a question of outcome (win or loss of the player to move,
// the other player moving next) the frontier also settles its upper positions from the jobs'
// outcomes, so that the master can cancel the jobs whose answer is no longer needed.
struct StartPosition;

class JobFrontier {
public:
    enum State : signed char { Open = 0, Win = 1, Loss = 2 };

    struct Position {
        // What a worker starts from: the position's text for a game whose start position
        // is a text, else its line (as jobOf packs it), normalized as the kinds do.
        std::string job;
        int depth = 0;
        std::vector<int> parents;
        std::vector<int> children;
        State state = Open;
        bool needed = true;
        // The proof and disproof numbers of a win of the player to move, as the master's
        // proof-number search keeps them, and whether a worker has the position now.
        std::uint32_t pn = 1;
        std::uint32_t dn = 1;
        bool pending = false;
        bool expanded = false;
        // The numbers of a position without children in the tree: 1 before its first job,
        // then those its last job cut short reached.
        std::uint32_t leafPn = 1;
        std::uint32_t leafDn = 1;
        // The worker whose search tables hold what the jobs of this position found, or -1.
        int holder = -1;
    };

    static constexpr std::uint32_t infinity = UINT32_MAX;

    // Expands the chosen game's start position.
    JobFrontier(const StartPosition& start, std::size_t wantedJobs, int maxDepth);

    // A line packed into the bytes of a job, and back.
    static std::string jobOf(const Line& line);
    static Line lineOf(const std::string& job);

    const Position& position(int index) const { return positions[index]; }
    int positionCount() const { return static_cast<int>(positions.size()); }
    // The jobs, children of one position before those of the next (depth first), so that
    // the first subtrees are finished first and can settle their parents.
    const std::vector<int>& jobs() const { return jobOrder; }
    int depth() const { return levels; }

    // Records the outcome of a job and what follows from it above it.
    void settle(int job, State state);
    bool isNeeded(int index) const { return positions[index].needed; }
    bool rootIsSettled() const { return positions[0].state != Open; }

    // The master's proof-number search over the top of the tree, for a question of outcome.
    // A position out with a worker counts as won for the choice of the next, so that the
    // next choice goes elsewhere: to its siblings, which a loss of its parent needs too.
    // The most-proving open position without children in the tree and not out with a
    // worker (index -1 when every such position is out), with the thresholds that a
    // depth-first proof-number search gives it on the way down from the start: its job may
    // stop once its root's numbers reach them, for a sibling then costs less to prove.
    struct Pick {
        int index = -1;
        std::uint32_t pnThreshold = infinity;
        std::uint32_t dnThreshold = infinity;
    };
    // Positions whose tables another worker holds count as out too, for going on in another
    // worker starts their search again; when that leaves none, the pick takes them as well.
    Pick mostProvingLeaf(int epsilonPercent, int worker);
    // The worker holds what the position's jobs found, and the children that a split adds.
    void setHolder(int index, int worker) { positions[index].holder = worker; }
    // The worker is gone, and its tables with it.
    void forgetHolder(int worker);
    void setPending(int index, bool pending);
    // The numbers that a job cut short reached; 0 when its search keeps none, and then
    // each cut doubles them, so that the next choices go elsewhere.
    void setLeafNumbers(int index, std::uint32_t pn, std::uint32_t dn);
    // Adds the children of a position that a worker could not decide within its budget;
    // false when it has none.
    bool expandPosition(int index);
    // The open positions without children in the tree that no worker has.
    std::size_t openLeaves() const;

private:
    const bool isString;
    std::vector<Position> positions;
    std::vector<int> jobOrder;
    int levels = 0;

    std::unordered_map<std::string, int> known;
    // Positions whose numbers the last update computed, by the update's stamp.
    std::vector<unsigned> updatedAt;
    unsigned updateStamp = 0;
    // The worker that the positions held by the others are kept from, or -1.
    int reservedFrom = -1;

    void expand(std::size_t wantedJobs, int maxDepth);
    int addChild(int parent, std::string key, std::string job);
    Pick pickLeaf(int epsilonPercent);
    bool isOut(const Position& position) const;
    void updateNumbers(int index);
    static Pick childThresholds(const Pick& parent, const Position& position, const Position& child,
                                std::uint32_t secondDn, int epsilonPercent);
    void orderJobs(int index, std::vector<bool>& visited);
    void propagate(int index);
    void settleFromChildren(int index);
    void refreshNeeds();
};

#endif
