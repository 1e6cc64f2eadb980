#include "kinds/cram_grundy_search.h"

#include "bases/base_registry.h"
#include "engine/computation_control.h"
#include "engine/computation_settings.h"
#include "engine/node_store.h"
#include "games/base_game.h"
#include "games/boards/cell_mask.h"
#include "kinds/grundy_node.h"
#include "kinds/grundy_table_file.h"
#include "kinds/nimber_node.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <set>

namespace {

// Long enough apart to cost nothing, short enough for a stop to take effect at once.
constexpr auto pollInterval = std::chrono::milliseconds(20);
constexpr std::uint64_t expansionsBetweenClockReads = 256;
// How often a worker of a shared run takes into its table the nimbers that the others sent
// while it searches: as often as they come in.
constexpr auto importInterval = std::chrono::milliseconds(500);
// The work of a nimber read from the database is not known: it is kept as costly.
constexpr std::uint64_t importedWork = ~std::uint64_t {0};

// A component text that the frame holds, as its canonical piece of at most the frame's
// maxRows rows; false otherwise. Every part of such a piece, and every image of a part, fits
// as well, with a key the table can hold: a key under 56 bits alone does not tell, since
// a part of a taller piece may reach further along its last row.
template <typename Frame>
bool pieceOf(std::string_view text, typename Frame::Cells& piece)
{
    static_assert(Frame::maxRows * Frame::columnCount <= GrundyTableOf<typename Frame::Cells>::keyBits);
    if (!Frame::fromText(text, piece))
        return false;
    piece = Frame::canonical(piece);
    return Frame::holdsCanonical(piece);
}

// The pieces of components that the frame holds all of; false, and nothing to search on this
// frame, otherwise.
template <typename Frame>
bool piecesOf(const std::vector<std::string>& components, std::vector<typename Frame::Cells>& pieces)
{
    pieces.clear();
    for (const std::string& text : components) {
        typename Frame::Cells piece = 0;
        if (!pieceOf<Frame>(text, piece))
            return false;
        pieces.push_back(piece);
    }
    return true;
}

// The tables are the search's while it runs: another thread writes them to a file only while
// no search runs, or asks the running search to write them at its next poll and waits.
class TableAccess {
public:
    static TableAccess& instance()
    {
        static TableAccess access;
        return access;
    }

    // The search thread, as it begins and ends touching the tables.
    void enter()
    {
        std::lock_guard lock(mutex);
        searching = true;
    }
    void leave()
    {
        std::lock_guard lock(mutex);
        searching = false;
        changed.notify_all();
    }
    bool saveAsked() const { return asked.load(std::memory_order_relaxed); }
    void serveSave()
    {
        std::lock_guard lock(mutex);
        if (!asked)
            return;
        answer = writeTables(requested);
        asked = false;
        changed.notify_all();
    }

    // Any other thread.
    std::string save(const QString& fileName)
    {
        std::unique_lock lock(mutex);
        if (!searching)
            return writeTables(fileName);
        requested = fileName;
        asked = true;
        changed.wait(lock, [this] { return !asked || !searching; });
        if (!asked)
            return answer;
        asked = false;
        return writeTables(fileName);
    }

private:
    std::mutex mutex;
    std::condition_variable changed;
    bool searching = false;
    std::atomic<bool> asked {false};
    QString requested;
    std::string answer;

    static std::string writeTables(const QString& fileName);
};

template <typename Frame>
bool holdsCanonicalPiece(typename Frame::Cells key)
{
    return Frame::holdsCanonical(key) && Frame::canonical(key) == key;
}

// A frame's number in the file is its columns: no two frames share it.
template <typename Frame>
GrundyTableSectionOf<typename Frame::Cells> sectionOf()
{
    return {Frame::columnCount, &CramGrundySearch<Frame>::frameTable(), &holdsCanonicalPiece<Frame>};
}

GrundyTableSections frameSections()
{
    GrundyTableSections sections;
    BitBoardFrames::forEachUntil([&](auto frame) {
        using Frame = decltype(frame);
        if constexpr (Frame::wordBits == 64)
            sections.narrow.push_back(sectionOf<Frame>());
        else
            sections.wide.push_back(sectionOf<Frame>());
        return false;
    });
    return sections;
}

// Calls clear(table) for the table of every frame.
template <typename Clear>
void forEachFrameTable(Clear clear)
{
    BitBoardFrames::forEachUntil([&](auto frame) {
        clear(CramGrundySearch<decltype(frame)>::frameTable());
        return false;
    });
}

std::string TableAccess::writeTables(const QString& fileName) { return writeGrundyTableFile(fileName, frameSections()); }

// The search thread holds the tables from the start of a solve to its end.
class SearchingTables {
public:
    SearchingTables() { TableAccess::instance().enter(); }
    ~SearchingTables() { TableAccess::instance().leave(); }
    SearchingTables(const SearchingTables&) = delete;
    SearchingTables& operator=(const SearchingTables&) = delete;
};

}

template <typename Frame>
CramGrundySearch<Frame>::CramGrundySearch() : table(frameTable()), levels(maxDepth) {}

template <typename Frame>
typename CramGrundySearch<Frame>::Table& CramGrundySearch<Frame>::frameTable()
{
    static Table frameTable;
    return frameTable;
}

template <typename Frame>
bool& CramGrundySearch<Frame>::tableLoaded()
{
    static bool loaded = false;
    return loaded;
}

template <typename Frame>
CramGrundySearch<Frame>& CramGrundySearch<Frame>::threadSearch()
{
    // A computation's thread is new at every start: the search that outlives it is the process's.
    if (keepSearchTables) {
        static CramGrundySearch kept;
        return kept;
    }
    thread_local CramGrundySearch search;
    return search;
}

template <typename Frame>
CramGrundySearch<Frame>& CramGrundySearch<Frame>::ofThread(unsigned run)
{
    CramGrundySearch& search = threadSearch();
    search.startRun(run);
    return search;
}

template <typename Frame>
void CramGrundySearch<Frame>::resetOfThread()
{
    CramGrundySearch& search = threadSearch();
    search.run = noValue;
    search.table.clear(0);
    tableLoaded() = false;
    search.expanded = 0;
}

template <typename Frame>
void CramGrundySearch<Frame>::startRun(unsigned number)
{
    // A worker's search goes on from job to job, and takes what the others found meanwhile.
    if (number == run) {
        if (keepSearchTables)
            importStoredNimbers();
        return;
    }
    run = number;
    importedUpTo = 0;
    importedSize = 0;
    if (tableLoaded())
        tableLoaded() = false;
    else
        table.clear(GrundyNode::tableBytes());
    storedCells = GrundyNode::storedCells;
    expanded = 0;
    importStoredNimbers();
}

// Only a key that is exactly the text the search would store names its piece: any other
// key is left to the game's path. Entries already imported are not read again.
template <typename Frame>
void CramGrundySearch<Frame>::importStoredNimbers()
{
    Base* base = BaseRegistry::instance().base(NimberNode::nimberBase);
    if (!base)
        return;
    if (base->size() < importedSize)
        importedUpTo = 0;
    std::string text;
    std::uint64_t end = importedUpTo;
    base->entries.forEachEntry([&](PositionMap::Entry entry) {
        if (entry < importedUpTo)
            return;
        end = std::max<std::uint64_t>(end, entry + 1);
        const std::string_view key = base->entries.keyOf(entry);
        Word piece = 0;
        if (!pieceOf<Frame>(key, piece))
            return;
        text.clear();
        Frame::appendText(piece, text);
        if (text == key && base->entries.byteOf(entry) < GrundyTable::exactFlag)
            table.setExact(piece, base->entries.byteOf(entry), importedWork);
    });
    importedUpTo = end;
    importedSize = base->size();
}

template <typename Frame>
BitBoardStatus CramGrundySearch<Frame>::solve(unsigned run, const std::vector<std::string>& components,
                                              unsigned char& nimber)
{
    thread_local std::vector<Word> pieces;
    if (!piecesOf<Frame>(components, pieces))
        return BitBoardStatus::NotApplicable;
    return ofThread(run).solvePieces(pieces, nimber);
}

template <typename Frame>
BitBoardStatus CramGrundySearch<Frame>::valueIs(unsigned run, const std::vector<std::string>& components,
                                                unsigned value, bool& answer)
{
    thread_local std::vector<Word> pieces;
    if (!piecesOf<Frame>(components, pieces))
        return BitBoardStatus::NotApplicable;
    return ofThread(run).valueOfPiecesIs(pieces, value, answer);
}

template <typename Frame>
bool CramGrundySearch<Frame>::optionsOf(const std::string& component, std::vector<std::string>& options)
{
    Word piece = 0;
    if (!pieceOf<Frame>(component, piece))
        return false;
    options.clear();
    if (Frame::isHalfTurnZero(piece))
        return true;
    const auto level = std::make_unique<Level>();
    level->optionCount = 0;
    int partsUsed = 0;
    CramGrundySearch& search = threadSearch();
    for (Word moves = Frame::verticalMoves(piece); moves != 0; moves &= moves - 1)
        search.addOption(piece, Frame::verticalDomino(moves & (~moves + 1)), *level, partsUsed);
    for (Word moves = Frame::horizontalMoves(piece); moves != 0; moves &= moves - 1)
        search.addOption(piece, Frame::horizontalDomino(moves & (~moves + 1)), *level, partsUsed);
    std::set<std::string> seen;
    std::string text;
    for (int i = 0; i < level->optionCount; ++i) {
        const Option& option = level->options[level->order[i] & 0xFF];
        text.clear();
        for (int part = 0; part < option.partCount; ++part)
            Frame::appendText(level->parts[option.firstPart + part], text);
        if (seen.insert(text).second)
            options.push_back(text);
    }
    return true;
}

template <typename Frame>
void CramGrundySearch<Frame>::beginSolve()
{
    stopped = false;
    depth = 0;
    lastPoll = std::chrono::steady_clock::now();
    {
        NodeStore& store = NodeStore::instance();
        QMutexLocker lock(&store.storeMutex);
        iterationsAtStart = store.iterations;
    }
    expandedAtStart = expanded;
}

// The parts in the order addOption gives them, a pair of equal parts cancelling.
template <typename Frame>
BitBoardStatus CramGrundySearch<Frame>::valueOfPiecesIs(const std::vector<Word>& pieces, unsigned value,
                                                        bool& answer)
{
    const SearchingTables searching;
    beginSolve();
    thread_local std::vector<std::pair<int, Word>> sized;
    sized.clear();
    for (const Word piece : pieces)
        if (!Frame::isHalfTurnZero(piece))
            sized.emplace_back(Frame::countOf(piece), piece);
    std::sort(sized.begin(), sized.end());
    thread_local std::vector<Word> parts;
    parts.clear();
    for (std::size_t at = 0; at < sized.size(); ++at) {
        if (at + 1 < sized.size() && sized[at + 1].second == sized[at].second)
            ++at;
        else
            parts.push_back(sized[at].second);
    }
    unsigned prefix = 0;
    for (std::size_t i = 0; i + 1 < parts.size() && !stopped; ++i)
        prefix ^= exactNimber(parts[i]);
    answer = parts.empty() ? value == 0 : !stopped && nimberIs(parts.back(), prefix ^ value);
    publishIterations();
    return stopped ? BitBoardStatus::Stopped : BitBoardStatus::Solved;
}

template <typename Frame>
BitBoardStatus CramGrundySearch<Frame>::solvePieces(const std::vector<Word>& pieces, unsigned char& nimber)
{
    const SearchingTables searching;
    beginSolve();
    unsigned value = 0;
    for (const Word piece : pieces) {
        if (Frame::isHalfTurnZero(piece))
            continue;
        value ^= exactNimber(piece);
        if (stopped)
            break;
    }
    publishIterations();
    if (stopped)
        return BitBoardStatus::Stopped;
    nimber = static_cast<unsigned char>(value);
    return BitBoardStatus::Solved;
}

template <typename Frame>
void CramGrundySearch<Frame>::publishIterations()
{
    NodeStore& store = NodeStore::instance();
    QMutexLocker lock(&store.storeMutex);
    const std::uint64_t total = static_cast<std::uint64_t>(iterationsAtStart) + expanded - expandedAtStart;
    store.iterations = static_cast<std::int64_t>(total);
}

template <typename Frame>
void CramGrundySearch<Frame>::poll()
{
    const auto now = std::chrono::steady_clock::now();
    if (now - lastPoll < pollInterval)
        return;
    lastPoll = now;
    publishIterations();
    TableAccess& access = TableAccess::instance();
    if (access.saveAsked())
        access.serveSave();
    // A pause leaves the tables to the saves.
    access.leave();
    if (ComputationControl::instance().waitIfPausedAndCheckStop())
        stopped = true;
    access.enter();
    if (keepSearchTables && now - lastImport >= importInterval) {
        importStoredNimbers();
        lastImport = now;
    }
}

// Only small components go to the database unless every one is asked for: the table holds
// what the search needs, and the database's entries cost many times the table's.
template <typename Frame>
void CramGrundySearch<Frame>::decide(Word piece, unsigned nimber, std::uint64_t work)
{
    table.setExact(piece, nimber, work);
    if (storedCells > 0 && Frame::countOf(piece) > storedCells && !(keepSearchTables && work >= sharedWork))
        return;
    thread_local std::string text;
    text.clear();
    Frame::appendText(piece, text);
    BaseRegistry::instance().storeByteValue(text, static_cast<unsigned char>(nimber), NimberNode::nimberBase, false,
                                            true);
}

// The parts of what a move leaves, each canonical, in the order of their sizes and then
// keys; a pair of equal parts cancels in the nim-sum and is dropped, and so does a part of
// nimber 0 by the half-turn.
template <typename Frame>
void CramGrundySearch<Frame>::addOption(Word piece, Word domino, Level& level, int& partsUsed)
{
    Option& option = level.options[level.optionCount];
    option.firstPart = partsUsed;
    option.prefix = -1;
    option.value = -1;
    Word* const parts = level.parts.data() + partsUsed;
    std::array<int, 32> cells;
    int count = 0;
    Frame::forEachPartLeft(piece, domino, [&](Word part) {
        const Word canonical = Frame::canonicalUnlessHalfTurnZero(Frame::cropped(part));
        if (canonical == 0) {
            ++halfTurnZeros;
            return;
        }
        table.prefetch(canonical);
        const int size = Frame::countOf(part);
        int at = count++;
        for (; at > 0 && (cells[at - 1] > size || (cells[at - 1] == size && parts[at - 1] > canonical)); --at) {
            cells[at] = cells[at - 1];
            parts[at] = parts[at - 1];
        }
        cells[at] = size;
        parts[at] = canonical;
    });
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
    partsUsed += kept;
    // Moves first, then cells: a piece has fewer than 128 cells.
    const int order = kept > 0 ? Frame::moveCount(parts[kept - 1]) * 128 + cells[kept - 1] : 0;
    // The order above the option's number, which breaks ties in the order of the moves.
    std::uint32_t key = static_cast<std::uint32_t>(order) << 8 | static_cast<std::uint32_t>(level.optionCount);
    int at = level.optionCount++;
    for (; at > 0 && level.order[at - 1] > key; --at)
        level.order[at] = level.order[at - 1];
    level.order[at] = key;
}

// Options whose largest part has few moves, and then few cells, are decided first: they
// are cheap, and their values fill the small values that the mex needs. The values of the
// options known already are gathered as they are made; the making stops at the first of
// the value sought, which is then answered without the other options (true).
template <typename Frame>
bool CramGrundySearch<Frame>::expand(Word piece, Level& level, unsigned sought)
{
    level.optionCount = 0;
    int partsUsed = 0;
    // An option is looked up once the next one is made, so that its table slots, asked
    // for when it was made, have had the time to arrive.
    const auto answers = [&](int index) {
        Option& option = level.options[index];
        if (!knownValue(level, option) || option.value >= 64)
            return false;
        level.knownValues |= std::uint64_t {1} << option.value;
        return static_cast<unsigned>(option.value) == sought;
    };
    const auto add = [&](Word domino) {
        addOption(piece, domino, level, partsUsed);
        return level.optionCount > 1 && answers(level.optionCount - 2);
    };
    for (Word moves = Frame::verticalMoves(piece); moves != 0; moves &= moves - 1) {
        const Word cell = moves & (~moves + 1);
        if (add(Frame::verticalDomino(cell)))
            return true;
    }
    for (Word moves = Frame::horizontalMoves(piece); moves != 0; moves &= moves - 1) {
        const Word cell = moves & (~moves + 1);
        if (add(Frame::horizontalDomino(cell)))
            return true;
    }
    if (level.optionCount > 0 && answers(level.optionCount - 1))
        return true;
    for (int i = 0; i < level.optionCount; ++i)
        level.order[i] &= 0xFF;
    return false;
}

template <typename Frame>
bool CramGrundySearch<Frame>::knownValue(const Level& level, Option& option) const
{
    if (option.value >= 0)
        return true;
    int value = 0;
    for (int i = 0; i < option.partCount; ++i) {
        const int state = table.find(level.parts[option.firstPart + i]);
        if (state == Table::noState || !(state & Table::exactFlag))
            return false;
        value ^= state & ~Table::exactFlag;
    }
    option.value = value;
    return true;
}

// Every part but the largest is solved exactly; the largest is asked only whether its
// nimber is the one that gives the value sought.
template <typename Frame>
bool CramGrundySearch<Frame>::valueIs(Level& level, Option& option, unsigned value)
{
    if (option.value >= 0)
        return static_cast<unsigned>(option.value) == value;
    if (option.partCount == 0) {
        option.value = 0;
        return value == 0;
    }
    const Word* const parts = level.parts.data() + option.firstPart;
    if (option.prefix < 0) {
        unsigned prefix = 0;
        for (int i = 0; i + 1 < option.partCount; ++i) {
            prefix ^= exactNimber(parts[i]);
            if (stopped)
                return false;
        }
        option.prefix = static_cast<int>(prefix);
    }
    const unsigned wanted = static_cast<unsigned>(option.prefix) ^ value;
    if (!nimberIs(parts[option.partCount - 1], wanted))
        return false;
    option.value = static_cast<int>(value);
    return true;
}

// Known values are looked for first, among all the options; then the options are decided
// in their order until one has the value.
template <typename Frame>
bool CramGrundySearch<Frame>::hasOptionOfValue(Level& level, unsigned value)
{
    if (value < 64 && (level.knownValues >> value & 1) != 0)
        return true;
    for (int i = 0; i < level.optionCount; ++i) {
        Option& option = level.options[level.order[i]];
        if (knownValue(level, option) && static_cast<unsigned>(option.value) == value)
            return true;
    }
    return searchOptionOfValue(level, value);
}

template <typename Frame>
bool CramGrundySearch<Frame>::searchOptionOfValue(Level& level, unsigned value)
{
    for (int i = 0; i < level.optionCount; ++i) {
        if (valueIs(level, level.options[level.order[i]], value))
            return true;
        if (stopped)
            return false;
    }
    return false;
}

// The level for the options of a piece, or nullptr when the search stops.
template <typename Frame>
typename CramGrundySearch<Frame>::Level* CramGrundySearch<Frame>::nextLevel()
{
    if (++expanded % expansionsBetweenClockReads == 0) {
        poll();
        if (stopped)
            return nullptr;
    }
    return &levels[depth++];
}

// The values the table shows to be those of options, as a set of bits.
template <typename Frame>
std::uint64_t CramGrundySearch<Frame>::refutedValues(int state)
{
    return state == Table::noState ? 0 : static_cast<std::uint64_t>(state);
}

// Values from 0 up, until one is not the value of any option.
template <typename Frame>
unsigned CramGrundySearch<Frame>::exactNimber(Word piece)
{
    const int state = table.find(piece);
    if (state != Table::noState && (state & Table::exactFlag))
        return state & ~Table::exactFlag;
    const std::uint64_t expandedBefore = expanded;
    Level* level = nextLevel();
    if (!level)
        return 0;
    level->knownValues = refutedValues(state);
    expand(piece, *level, noValue);
    unsigned value = 0;
    while (hasOptionOfValue(*level, value))
        ++value;
    --depth;
    if (stopped)
        return 0;
    decide(piece, value, expanded - expandedBefore);
    return value;
}

// The small values of options met tell what the nimber is not: kept for the next
// question on the piece.
template <typename Frame>
void CramGrundySearch<Frame>::rememberOptionValues(Word piece, std::uint64_t values, std::uint64_t work)
{
    const unsigned refuted = static_cast<unsigned>(values & ((1u << Table::refutableValues) - 1));
    if (refuted != 0)
        table.setRefuted(piece, refuted, work);
}

// An option of the value refutes it at once; otherwise every smaller value must be the
// value of an option, and the first one that is not is the nimber.
template <typename Frame>
bool CramGrundySearch<Frame>::nimberIs(Word piece, unsigned value)
{
    const int state = table.find(piece);
    if (state != Table::noState) {
        if (state & Table::exactFlag)
            return static_cast<unsigned>(state & ~Table::exactFlag) == value;
        if (value < Table::refutableValues && (state >> value & 1) != 0)
            return false;
    }
    const std::uint64_t expandedBefore = expanded;
    Level* level = nextLevel();
    if (!level)
        return false;
    level->knownValues = refutedValues(state);
    const bool refuted = expand(piece, *level, value) || searchOptionOfValue(*level, value);
    if (stopped) {
        --depth;
        return false;
    }
    if (refuted) {
        --depth;
        if (value < 64)
            level->knownValues |= std::uint64_t {1} << value;
        rememberOptionValues(piece, level->knownValues, expanded - expandedBefore);
        return false;
    }
    unsigned smaller = 0;
    while (smaller < value && hasOptionOfValue(*level, smaller))
        ++smaller;
    --depth;
    if (stopped)
        return false;
    decide(piece, smaller, expanded - expandedBefore);
    return smaller == value;
}

template class CramGrundySearch<BitPiece>;
template class CramGrundySearch<SixRowBitPiece>;
template class CramGrundySearch<FiveRowBitPiece>;
template class CramGrundySearch<WideBitPiece>;
template class CramGrundySearch<EightRowBitPiece>;

void cramComponentsOf(const std::string& position, std::vector<std::string>& components)
{
    BaseGame game(CramGame);
    game.setFromString(position);
    game.normalize();
    components.clear();
    for (const Line& line : game.lineComponents())
        components.emplace_back(line.begin(), line.end());
}

namespace {

// Runs search(frame, components) on the first frame of BitBoardFrames that holds every
// component of the position.
template <typename Search>
BitBoardStatus onFirstHoldingFrame(const std::string& position, Search search)
{
    if (ComputationControl::instance().isStopRequested())
        return BitBoardStatus::Stopped;
    thread_local std::vector<std::string> components;
    cramComponentsOf(position, components);
    BitBoardStatus status = BitBoardStatus::NotApplicable;
    BitBoardFrames::forEachUntil([&](auto frame) {
        status = search(frame, components);
        return status != BitBoardStatus::NotApplicable;
    });
    return status;
}

}

BitBoardStatus solveOnBitBoards(unsigned run, const std::string& position, unsigned char& nimber)
{
    return onFirstHoldingFrame(position, [&](auto frame, const std::vector<std::string>& components) {
        return CramGrundySearch<decltype(frame)>::solve(run, components, nimber);
    });
}

BitBoardStatus optionValueIsOnBitBoards(unsigned run, const std::string& position, unsigned value, bool& answer)
{
    return onFirstHoldingFrame(position, [&](auto frame, const std::vector<std::string>& components) {
        return CramGrundySearch<decltype(frame)>::valueIs(run, components, value, answer);
    });
}

bool bitBoardOptionsOf(const std::string& position, std::vector<std::string>& options)
{
    std::vector<std::string> components;
    cramComponentsOf(position, components);
    if (components.size() != 1)
        return false;
    bool held = false;
    BitBoardFrames::forEachUntil([&](auto frame) {
        held = CramGrundySearch<decltype(frame)>::optionsOf(components.front(), options);
        return held;
    });
    return held;
}

void resetBitBoardSearches()
{
    BitBoardFrames::forEachUntil([](auto frame) {
        CramGrundySearch<decltype(frame)>::resetOfThread();
        return false;
    });
}

std::string saveBitBoardTables(const QString& fileName) { return TableAccess::instance().save(fileName); }

std::string loadBitBoardTables(const QString& fileName, std::string& notice)
{
    forEachFrameTable([](auto& table) { table.clear(GrundyNode::tableBytes()); });
    BitBoardFrames::forEachUntil([](auto frame) {
        CramGrundySearch<decltype(frame)>::keepTableForNextRun();
        return false;
    });
    return loadGrundyTableFile(fileName, frameSections(), notice);
}
