// Speed of the Cram bit-board frames against each other: the empty board solved on the first
// frame of one word that holds it, then on the frame of two words, from an empty table and
// empty databases each time. The frame of two words runs twice: with the same table size in
// MB (half the entries, as a run of that size gets) and with twice the size (as many
// entries, so that only the word operations differ). Prints the nimber, the pieces expanded
// and the CPU seconds of each; the counts depend only on the board and the table size.
//
//   build/bench/cram_frame_bench [ROWS COLUMNS [TABLE_MB]]    (5 8 256 by default)

#include "bases/base_registry.h"
#include "engine/node_store.h"
#include "games/boards/board.h"
#include "games/start_position.h"
#include "kinds/cram_grundy_search.h"
#include "kinds/grundy_node.h"
#include "setup/computation_setup.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace {

double cpuSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void purgeBases()
{
    BaseRegistry& registry = BaseRegistry::instance();
    for (int index = 0; index < registry.baseCount(); ++index)
        registry.purgeBase(index);
}

template <typename Frame>
void solveOn(const std::string& name, const std::vector<std::string>& components, int tableMegabytes)
{
    purgeBases();
    GrundyNode::tableMegabytes = tableMegabytes;
    NodeStore::instance().iterations = 0;
    const unsigned run = ++GrundyNode::computation;
    unsigned char nimber = 0;
    const double start = cpuSeconds();
    const BitBoardStatus status = CramGrundySearch<Frame>::solve(run, components, nimber);
    const double seconds = cpuSeconds() - start;
    if (status != BitBoardStatus::Solved) {
        std::printf("%-24s does not hold the board\n", name.c_str());
        return;
    }
    std::printf("%-24s table %5d MB  nimber %u  pieces expanded %lld  CPU %.2f s\n", name.c_str(), tableMegabytes,
                static_cast<unsigned>(nimber), static_cast<long long>(NodeStore::instance().iterations), seconds);
}

// The first frame of one word that holds the board.
void solveOnOneWord(const std::vector<std::string>& components, int tableMegabytes)
{
    bool solved = false;
    BitBoardFrames::forEachUntil([&](auto frame) {
        using Frame = decltype(frame);
        if constexpr (Frame::wordBits == 64) {
            typename Frame::Cells cells = 0;
            for (const std::string& component : components)
                if (!Frame::fromText(component, cells) || !Frame::holdsCanonical(Frame::canonical(cells)))
                    return false;
            solveOn<Frame>("one word, " + std::to_string(Frame::columnCount) + " columns:", components, tableMegabytes);
            solved = true;
            return true;
        }
        return false;
    });
    if (!solved)
        std::printf("no frame of one word holds the board\n");
}

}

int main(int argc, char** argv)
{
    const int rows = argc > 2 ? std::atoi(argv[1]) : 5;
    const int columns = argc > 2 ? std::atoi(argv[2]) : 8;
    const int tableMegabytes = argc > 3 ? std::atoi(argv[3]) : 256;
    if (rows < 1 || columns < 1 || tableMegabytes < 1) {
        std::fprintf(stderr, "usage: cram_frame_bench [ROWS COLUMNS [TABLE_MB]]\n");
        return 2;
    }
    bool minimalRecursion = false;
    const ComputationSetup setup(minimalRecursion);
    chosenGame = CramGame;
    std::vector<std::string> components;
    cramComponentsOf(Board::emptyBoardString(rows, columns), components);
    std::printf("Cram %dx%d\n", rows, columns);
    solveOnOneWord(components, tableMegabytes);
    solveOn<EightRowBitPiece>("two words, 16 columns:", components, tableMegabytes);
    solveOn<EightRowBitPiece>("two words, 16 columns:", components, tableMegabytes * 2);
    return 0;
}
