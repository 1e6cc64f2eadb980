#ifndef VINX_APP_JOB_FRONTIER_H
#define VINX_APP_JOB_FRONTIER_H

#include "games/line.h"

#include <cstddef>
#include <string>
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
    };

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

private:
    const bool isString;
    std::vector<Position> positions;
    std::vector<int> jobOrder;
    int levels = 0;

    void expand(std::size_t wantedJobs, int maxDepth);
    void orderJobs(int index, std::vector<bool>& visited);
    void propagate(int index);
    void refreshNeeds();
};

#endif
