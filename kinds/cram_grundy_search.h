#ifndef VINX_KINDS_CRAM_GRUNDY_SEARCH_H
#define VINX_KINDS_CRAM_GRUNDY_SEARCH_H

#include "games/boards/bit_piece.h"
#include "kinds/grundy_table.h"

#include <QString>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

// The nimbers of Cram components on bit boards, by one recursion without texts and
// without allocation per position. A component is a piece of the frame; its nimber is the mex of
// its options' values, found value by value: for 0, 1, 2, ... an option of that value is
// looked for, and the first value without one is the nimber. The value of an option is
// the nim-sum of its parts: every part but the largest is solved exactly, and of the
// largest the search only asks whether its nimber is the one that gives the value sought,
// which an option of that value refutes at once. So an option is finished only as far as
// the value sought needs. Exact nimbers and refutations stay in the search's own table of
// bounded size; the exact nimbers of small components, or of all when asked, also go to the
// Nimber database under their normal-form texts. Stop, pause, the iteration count of the
// statistics and the saves of the tables are served while it runs. One computation runs at a
// time in a process: the tables are the process's, so that they outlast the thread of the run
// for the saves at its end.
enum class BitBoardStatus { Solved, NotApplicable, Stopped };

// Frame is one of the BitFrame instances: the frame of the pieces the search works on.
template <typename Frame>
class CramGrundySearch {
public:
    using Word = typename Frame::Cells;
    using Table = GrundyTableOf<Word>;

    // The search of this thread; its table lasts as long as the computation numbered run, or
    // into the next computation when it was loaded before it.
    static CramGrundySearch& ofThread(unsigned run);
    // Forgets the thread's run and empties its table, as a fresh thread has them.
    static void resetOfThread();
    // The table of the frame, to be saved or loaded while no search uses it.
    static Table& frameTable();
    // The next computation starts from the table as it is.
    static void keepTableForNextRun() { tableLoaded() = true; }

    // The nimber of a Cram position given by its normal components, when they all fit the
    // frame; otherwise NotApplicable, and the thread's search in this frame is left as it was.
    static BitBoardStatus solve(unsigned run, const std::vector<std::string>& components, unsigned char& nimber);
    // Whether the value of a position of these components is value, decided as the search
    // decides an option's: every part but the largest exactly, the largest by nimberIs.
    static BitBoardStatus valueIs(unsigned run, const std::vector<std::string>& components, unsigned value,
                                  bool& answer);
    // The options of a component, in the order the search tries them, each as the texts of
    // its parts joined into a position; options of the same parts appear once, and the
    // option that leaves nothing as an empty text. False when the frame does not hold it;
    // no option when the half-turn shows its nimber to be 0.
    static bool optionsOf(const std::string& component, std::vector<std::string>& options);
    // The parts that the half-turn showed to be of nimber 0, below the roots, since the thread began.
    std::uint64_t halfTurnZeroCount() const { return halfTurnZeros; }

private:
    // A canonical piece of the frame has at most as many moves as a full table of maxRows rows
    // and the frame's columns, or of the frame's rows and lastRowColumns columns, and lies at
    // most half its cells deep; what one move leaves has at most six parts, one beside each
    // cell around the domino.
    static constexpr int movesOfTable(int rows, int columns) { return 2 * rows * columns - rows - columns; }
    static constexpr int maxOptions = std::max(movesOfTable(Frame::maxRows, Frame::columnCount),
                                               movesOfTable(Frame::rowCount, Frame::lastRowColumns));
    static constexpr int maxParts = 4096;
    static constexpr int maxDepth = Frame::maxCells / 2 + 5;
    static_assert(maxOptions * 6 <= maxParts && maxOptions < 256);
    static constexpr unsigned noValue = ~0u;
    // A worker of a shared run also stores the exact nimbers of pieces that cost this many
    // expansions in the Nimber database, which passes them on to the other workers.
    static constexpr std::uint64_t sharedWork = 1024;

    struct Option {
        int firstPart;
        int partCount;
        // The nim-sum of every part but the last, and the whole value, once known; -1 before.
        int prefix;
        int value;
    };
    // The options of the piece expanded at one depth of the recursion.
    struct Level {
        std::array<Option, maxOptions> options;
        // The options' numbers in the order they are tried.
        std::array<std::uint32_t, maxOptions> order;
        std::array<Word, maxParts> parts;
        int optionCount = 0;
        // Values below 64 known to be those of options.
        std::uint64_t knownValues = 0;
    };

    Table& table;
    std::vector<Level> levels;
    unsigned run = ~0u;
    int storedCells = 0;
    // The Nimber database's entries below this offset are in the table already.
    std::uint64_t importedUpTo = 0;
    std::size_t importedSize = 0;
    int depth = 0;
    bool stopped = false;
    std::uint64_t expanded = 0;
    std::uint64_t halfTurnZeros = 0;
    std::uint64_t expandedAtStart = 0;
    std::int64_t iterationsAtStart = 0;
    std::chrono::steady_clock::time_point lastPoll;
    std::chrono::steady_clock::time_point lastImport;

    CramGrundySearch();
    static CramGrundySearch& threadSearch();
    static bool& tableLoaded();
    void startRun(unsigned number);
    void beginSolve();
    BitBoardStatus solvePieces(const std::vector<Word>& pieces, unsigned char& nimber);
    BitBoardStatus valueOfPiecesIs(const std::vector<Word>& pieces, unsigned value, bool& answer);
    void importStoredNimbers();
    unsigned exactNimber(Word piece);
    bool nimberIs(Word piece, unsigned value);
    bool hasOptionOfValue(Level& level, unsigned value);
    // The options decided in their order until one has the value.
    bool searchOptionOfValue(Level& level, unsigned value);
    void rememberOptionValues(Word piece, std::uint64_t values, std::uint64_t work);
    Level* nextLevel();
    bool expand(Word piece, Level& level, unsigned sought);
    static std::uint64_t refutedValues(int state);
    void addOption(Word piece, Word domino, Level& level, int& partsUsed);
    bool knownValue(const Level& level, Option& option) const;
    bool valueIs(Level& level, Option& option, unsigned value);
    void decide(Word piece, unsigned nimber, std::uint64_t work);
    void poll();
    void publishIterations();
};

// The frames of the bit-board search, in the order a position tries them: the frames of 8 and
// 14 columns first, so that the pieces they hold keep their keys, then those of 9 and 11, and
// last the frame on two words, which holds every piece the others do, at a cost.
template <typename... Frames>
struct FrameList {
    // Calls visit(frame) with a value of each frame type, in order, until one returns true.
    template <typename Visit>
    static void forEachUntil(Visit visit)
    {
        (visit(Frames {}) || ...);
    }
};
using BitBoardFrames = FrameList<BitPiece, WideBitPiece, SixRowBitPiece, FiveRowBitPiece, EightRowBitPiece>;

// The normal components of a Cram position, as texts.
void cramComponentsOf(const std::string& position, std::vector<std::string>& components);
// Solves the position in the first of BitBoardFrames that holds all its components.
BitBoardStatus solveOnBitBoards(unsigned run, const std::string& position, unsigned char& nimber);
// Whether the value of a Cram position is value, asked as the search asks it of an option.
BitBoardStatus optionValueIsOnBitBoards(unsigned run, const std::string& position, unsigned value, bool& answer);
// The options of a Cram position of one component, as CramGrundySearch::optionsOf gives
// them in the first frame that holds it; false when it has several components or no frame
// holds it.
bool bitBoardOptionsOf(const std::string& position, std::vector<std::string>& options);
// Resets the searches of every frame of the calling thread.
void resetBitBoardSearches();

// The tables of every frame in a file, so that a stopped run resumes with them. A save asked
// while a search runs is written by the search at its next poll, the caller waiting; the
// answer is why the file was not written, empty when it was. A load fills the tables for the
// next computation, at the size its settings give, and answers an error text or nothing.
std::string saveBitBoardTables(const QString& fileName);
std::string loadBitBoardTables(const QString& fileName, std::string& notice);

#endif
