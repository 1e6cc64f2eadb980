#include "kinds/cram_grundy_search.h"

#include "bases/base_registry.h"
#include "engine/computation_control.h"
#include "engine/node_store.h"
#include "games/base_game.h"
#include "games/boards/bit_piece.h"
#include "games/boards/cell_mask.h"
#include "kinds/nimber_node.h"

#include <algorithm>
#include <climits>

namespace {

// Long enough apart to cost nothing, short enough for a stop to take effect at once.
constexpr auto pollInterval = std::chrono::milliseconds(20);
constexpr std::uint64_t expansionsBetweenClockReads = 256;

// A component text that the frame holds, as its piece; false otherwise.
bool pieceOf(std::string_view text, std::uint64_t& piece)
{
    CellMask mask;
    bool canonical = false;
    return CellMask::fromText(text, mask, canonical) && BitPiece::fromMask(mask, piece);
}

}

CramGrundySearch::CramGrundySearch() : levels(33) {}

CramGrundySearch& CramGrundySearch::ofThread(unsigned run)
{
    thread_local CramGrundySearch search;
    search.startRun(run);
    return search;
}

void CramGrundySearch::startRun(unsigned number)
{
    if (number == run)
        return;
    run = number;
    table.clear();
    expanded = 0;
    importStoredNimbers();
}

// Only a key that is exactly the text the search would store names its piece: any other
// key is left to the game's path.
void CramGrundySearch::importStoredNimbers()
{
    Base* base = BaseRegistry::instance().base(NimberNode::nimberBase);
    if (!base)
        return;
    std::string text;
    base->entries.forEachInKeyOrder([&](PositionMap::Entry entry) {
        const std::string_view key = base->entries.keyOf(entry);
        std::uint64_t piece = 0;
        if (!pieceOf(key, piece))
            return;
        const std::uint64_t canonical = BitPiece::canonical(piece);
        text.clear();
        BitPiece::appendText(canonical, text);
        if (text == key && base->entries.byteOf(entry) < GrundyTable::exactFlag)
            table.setExact(canonical, base->entries.byteOf(entry));
    });
}

CramGrundySearch::Status CramGrundySearch::solve(const std::string& position, unsigned char& nimber)
{
    if (ComputationControl::instance().isStopRequested())
        return Status::Stopped;
    BaseGame game(CramGame);
    game.setFromString(position);
    game.normalize();
    thread_local std::vector<std::uint64_t> pieces;
    pieces.clear();
    for (const Line& line : game.lineComponents()) {
        const std::string text(line.begin(), line.end());
        std::uint64_t piece = 0;
        if (!pieceOf(text, piece))
            return Status::NotApplicable;
        pieces.push_back(piece);
    }
    stopped = false;
    depth = 0;
    lastPoll = std::chrono::steady_clock::now();
    {
        NodeStore& store = NodeStore::instance();
        QMutexLocker lock(&store.storeMutex);
        iterationsAtStart = store.iterations;
    }
    expandedAtStart = expanded;
    unsigned value = 0;
    for (const std::uint64_t piece : pieces) {
        value ^= query(piece, exactCap);
        if (stopped)
            break;
    }
    publishIterations();
    if (stopped)
        return Status::Stopped;
    nimber = static_cast<unsigned char>(value);
    return Status::Solved;
}

void CramGrundySearch::publishIterations()
{
    NodeStore& store = NodeStore::instance();
    QMutexLocker lock(&store.storeMutex);
    const std::uint64_t total = static_cast<std::uint64_t>(iterationsAtStart) + expanded - expandedAtStart;
    store.iterations = static_cast<int>(std::min<std::uint64_t>(total, INT_MAX));
}

void CramGrundySearch::poll()
{
    const auto now = std::chrono::steady_clock::now();
    if (now - lastPoll < pollInterval)
        return;
    lastPoll = now;
    publishIterations();
    if (ComputationControl::instance().waitIfPausedAndCheckStop())
        stopped = true;
}

void CramGrundySearch::decide(std::uint64_t piece, unsigned nimber)
{
    table.setExact(piece, nimber);
    thread_local std::string text;
    text.clear();
    BitPiece::appendText(piece, text);
    BaseRegistry::instance().storeByteValue(text, static_cast<unsigned char>(nimber), NimberNode::nimberBase, false,
                                            true);
}

// The parts of what a move leaves, each canonical, in the order of their sizes and then
// keys; a pair of equal parts cancels in the nim-sum and is dropped.
void CramGrundySearch::addOption(std::uint64_t remaining, Level& level, int& partsUsed)
{
    Option& option = level.options[level.optionCount++];
    option.firstPart = partsUsed;
    option.prefix = -1;
    option.value = -1;
    std::uint64_t* const parts = level.parts.data() + partsUsed;
    std::array<int, 32> cells;
    int count = 0;
    for (std::uint64_t live = BitPiece::liveCells(remaining); live != 0;) {
        const std::uint64_t part = BitPiece::partOf(live);
        live &= ~part;
        const std::uint64_t piece = BitPiece::canonical(BitPiece::cropped(part));
        const int size = CellMask::countOf(part);
        int at = count++;
        for (; at > 0 && (cells[at - 1] > size || (cells[at - 1] == size && parts[at - 1] > piece)); --at) {
            cells[at] = cells[at - 1];
            parts[at] = parts[at - 1];
        }
        cells[at] = size;
        parts[at] = piece;
    }
    int kept = 0;
    for (int at = 0; at < count;) {
        if (at + 1 < count && parts[at] == parts[at + 1]) {
            at += 2;
            continue;
        }
        cells[kept] = cells[at];
        parts[kept++] = parts[at++];
    }
    option.partCount = kept;
    option.largestCells = kept > 0 ? cells[kept - 1] : 0;
    partsUsed += kept;
}

// Options whose largest part is small are decided first: they are cheap, and their
// values fill the small values that the mex needs.
void CramGrundySearch::expand(std::uint64_t piece, Level& level)
{
    level.optionCount = 0;
    int partsUsed = 0;
    for (std::uint64_t moves = BitPiece::verticalMoves(piece); moves != 0; moves &= moves - 1) {
        const std::uint64_t cell = moves & (~moves + 1);
        addOption(piece & ~(cell | (cell << 8)), level, partsUsed);
    }
    for (std::uint64_t moves = BitPiece::horizontalMoves(piece); moves != 0; moves &= moves - 1) {
        const std::uint64_t cell = moves & (~moves + 1);
        addOption(piece & ~(cell | (cell << 1)), level, partsUsed);
    }
    for (int i = 0; i < level.optionCount; ++i)
        level.order[i] = i;
    std::stable_sort(level.order.begin(), level.order.begin() + level.optionCount, [&level](int a, int b) {
        return level.options[a].largestCells < level.options[b].largestCells;
    });
}

bool CramGrundySearch::knownValue(const Level& level, Option& option) const
{
    if (option.value >= 0)
        return true;
    int value = 0;
    for (int i = 0; i < option.partCount; ++i) {
        const unsigned char* state = table.find(level.parts[option.firstPart + i]);
        if (!state || !(*state & GrundyTable::exactFlag))
            return false;
        value ^= *state & ~GrundyTable::exactFlag;
    }
    option.value = value;
    return true;
}

// Every part but the largest is solved exactly; the largest is asked only whether its
// nimber is the one that gives the value sought.
bool CramGrundySearch::valueIs(Level& level, Option& option, unsigned value)
{
    if (option.value >= 0)
        return static_cast<unsigned>(option.value) == value;
    if (option.partCount == 0) {
        option.value = 0;
        return value == 0;
    }
    const std::uint64_t* const parts = level.parts.data() + option.firstPart;
    if (option.prefix < 0) {
        unsigned prefix = 0;
        for (int i = 0; i + 1 < option.partCount; ++i) {
            prefix ^= query(parts[i], exactCap);
            if (stopped)
                return false;
        }
        option.prefix = static_cast<int>(prefix);
    }
    const std::uint64_t last = parts[option.partCount - 1];
    const unsigned wanted = static_cast<unsigned>(option.prefix) ^ value;
    if (wanted > static_cast<unsigned>(BitPiece::moveCount(last)))
        return false;
    const unsigned found = query(last, wanted + 1);
    if (stopped)
        return false;
    if (found <= wanted)
        option.value = option.prefix ^ static_cast<int>(found);
    return found == wanted;
}

unsigned CramGrundySearch::query(std::uint64_t piece, unsigned cap)
{
    cap = std::min(cap, static_cast<unsigned>(BitPiece::moveCount(piece)) + 1);
    unsigned bound = 0;
    if (const unsigned char* state = table.find(piece)) {
        const unsigned known = *state & ~GrundyTable::exactFlag;
        if (*state & GrundyTable::exactFlag)
            return std::min(known, cap);
        if (known >= cap)
            return cap;
        bound = known;
    }
    if (++expanded % expansionsBetweenClockReads == 0) {
        poll();
        if (stopped)
            return 0;
    }
    Level& level = levels[depth++];
    expand(piece, level);
    for (unsigned value = bound; value < cap; ++value) {
        bool found = false;
        for (int i = 0; i < level.optionCount && !found; ++i) {
            Option& option = level.options[level.order[i]];
            found = knownValue(level, option) && static_cast<unsigned>(option.value) == value;
        }
        for (int i = 0; i < level.optionCount && !found; ++i) {
            found = valueIs(level, level.options[level.order[i]], value);
            if (stopped) {
                --depth;
                return 0;
            }
        }
        if (!found) {
            --depth;
            decide(piece, value);
            return value;
        }
    }
    --depth;
    table.setLowerBound(piece, cap);
    return cap;
}
