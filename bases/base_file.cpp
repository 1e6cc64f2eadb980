#include "bases/base_file.h"

#include "bases/base_merger.h"
#include "bases/base_registry.h"

#include "bases/file_replacement.h"

#include <QFile>

#include <algorithm>
#include <charconv>
#include <string_view>

const char* const incompleteLastLineMessage =
    "The last line of the file is incomplete (it has no line end): it was not loaded.";

namespace {

constexpr std::size_t blockSize = std::size_t{1} << 20;
// No entry comes near this; a longer line is no entry, and reading on would only fill
// the memory (a device without line ends, for one).
constexpr std::size_t maxLineLength = std::size_t{1} << 20;

const char* const differentDatabaseMessage = "This file is for a different database.";
const char* const mergeRefusedMessage = "A position is different in the database and in the file.\nLoading interrupted.";
const char* const readFailedMessage = "The file could not be read to its end.\nLoading interrupted.";
const char* const noHeaderMessage = "This file is not a database file: it has no header line.";

// Collects the text of a file in large blocks; the file remembers the first failed write.
class BlockWriter {
public:
    explicit BlockWriter(FileReplacement& file) : file(file) { buffer.reserve(blockSize + 4096); }

    void append(std::string_view text)
    {
        buffer.append(text);
        if (buffer.size() >= blockSize)
            flush();
    }

    // Writes what is pending; false if any write so far failed.
    bool flush()
    {
        if (ok && !buffer.empty())
            ok = file.write(buffer.data(), buffer.size());
        buffer.clear();
        return ok;
    }

private:
    FileReplacement& file;
    std::string buffer;
    bool ok = true;
};

// Reads a file line by line in large blocks. A line is given without its line feed and
// without a carriage return before it; a last line without a line feed is a line too,
// marked unterminated.
class LineReader {
public:
    explicit LineReader(QFile& file) : file(file) {}

    // False at the end of the file, after a read error and at a line too long.
    bool next(std::string& line)
    {
        for (;;) {
            const std::size_t end = buffer.find('\n', position);
            if (end != std::string::npos && end - position <= maxLineLength) {
                take(line, end);
                position = end + 1;
                return true;
            }
            if (end != std::string::npos || buffer.size() - position > maxLineLength) {
                overlong = true;
                return false;
            }
            if (atEnd) {
                if (position == buffer.size())
                    return false;
                take(line, buffer.size());
                position = buffer.size();
                unterminated = true;
                return true;
            }
            refill();
        }
    }

    bool failed() const { return readError; }
    bool tooLong() const { return overlong; }
    // Whether the last line given had no line feed: the file ended inside it.
    bool lastLineUnterminated() const { return unterminated; }

private:
    QFile& file;
    std::string buffer;
    std::size_t position = 0;
    bool atEnd = false;
    bool readError = false;
    bool overlong = false;
    bool unterminated = false;

    void take(std::string& line, std::size_t end)
    {
        if (end > position && buffer[end - 1] == '\r')
            --end;
        line.assign(buffer, position, end - position);
    }

    void refill()
    {
        buffer.erase(0, position);
        position = 0;
        const std::size_t kept = buffer.size();
        buffer.resize(kept + blockSize);
        qint64 count = file.read(buffer.data() + kept, static_cast<qint64>(blockSize));
        if (count < 0) {
            readError = true;
            count = 0;
        }
        atEnd = count == 0;
        buffer.resize(kept + static_cast<std::size_t>(count));
    }
};

// One entry line split into its position and its value text; fault names what is wrong.
struct EntryLine {
    std::string_view position;
    std::string_view value;
    unsigned char byte = 0;
    const char* fault = nullptr;
};

bool parseByte(std::string_view text, unsigned char& byte)
{
    unsigned value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || text.front() < '0' || text.front() > '9' || error != std::errc()
        || end != text.data() + text.size() || value > 255)
        return false;
    byte = static_cast<unsigned char>(value);
    return true;
}

// Splits an entry line as the writer makes it: the position, then for a map a blank and
// the value up to the end of the line (a byte in decimal, or any text, the empty one too).
// A set's key is the whole line: some kinds keep keys with blanks in their sets.
EntryLine parseEntryLine(std::string_view line, int mapKind)
{
    EntryLine entry;
    if (mapKind == PositionMap::PositionSet) {
        entry.position = line;
        return entry;
    }
    const std::size_t blank = line.find(' ');
    if (blank == std::string_view::npos) {
        entry.fault = "the value is missing";
        return entry;
    }
    entry.position = line.substr(0, blank);
    entry.value = line.substr(blank + 1);
    if (mapKind == PositionMap::ByteMap && !parseByte(entry.value, entry.byte))
        entry.fault = entry.value.empty() ? "the value is missing" : "the value is not a number from 0 to 255";
    return entry;
}

LoadOutcome stopped(LoadOutcome::Status status, std::string message, std::int64_t lineNumber,
                    std::int64_t entriesRead)
{
    return {status, std::move(message), lineNumber, entriesRead};
}

std::string malformedMessage(std::int64_t lineNumber, const std::string& fault)
{
    return "Line " + std::to_string(lineNumber) + " of the file is not a valid entry: " + fault
        + ".\nLoading interrupted.";
}

const std::string tooLongFault = "the line is longer than " + std::to_string(maxLineLength) + " bytes";

// Settles a file value for a position the base already holds; true goes on with the load.
bool mergeExisting(Base& base, PositionMap::Entry existing, const EntryLine& entry, BaseMerger* merger)
{
    if (base.mapKind == PositionMap::PositionSet)
        return true;
    const bool useRule = merger && base.hasMergeRule();
    if (base.mapKind == PositionMap::ByteMap) {
        const unsigned char stored = base.entries.byteOf(existing);
        if (!useRule)
            return stored == entry.byte;
        return merger->mergeByteValue(base.nodeKind, std::string(entry.position), stored, entry.byte,
                                      base.normalIndex(), base.isCheck);
    }
    const std::string_view stored = base.entries.textOf(existing);
    if (!useRule)
        return stored == entry.value;
    return merger->mergeStringValue(base.nodeKind, std::string(entry.position), std::string(stored),
                                    std::string(entry.value), base.normalIndex(), base.isCheck);
}

void insertNew(Base& base, const EntryLine& entry)
{
    if (base.mapKind == PositionMap::ByteMap)
        base.entries.storeByte(entry.position, entry.byte);
    else if (base.mapKind == PositionMap::TextMap)
        base.entries.storeText(entry.position, entry.value);
    else
        base.entries.insertPosition(entry.position);
}

// Takes one entry line into the base. False with fault set for a line that is no entry,
// false with an empty fault when the merge rule refuses the value.
bool mergeLine(Base& base, std::string_view line, BaseMerger* merger, QMutexLocker<QMutex>& lock, std::string& key,
               std::string& fault)
{
    EntryLine entry = parseEntryLine(line, base.mapKind);
    fault = entry.fault ? entry.fault : "";
    if (fault.empty() && merger)
        fault = merger->keyFault(base.keyKind, entry.position);
    if (!fault.empty())
        return false;
    // A kind may store its keys in another form than the file's (compressed or not).
    if (merger && base.hasMergeRule()) {
        key = merger->fileKey(base.nodeKind, std::string(entry.position));
        entry.position = key;
    }
    const PositionMap::Entry existing = base.entries.find(entry.position);
    if (existing == PositionMap::noEntry) {
        insertNew(base, entry);
        return true;
    }
    // The rule may store through the registry, which takes the mutex itself.
    lock.unlock();
    const bool merged = mergeExisting(base, existing, entry, merger);
    lock.relock();
    return merged;
}

} // namespace

void appendEntryLine(std::string& out, const Base& base, PositionMap::Entry entry)
{
    const PositionMap& entries = base.entries;
    out.append(entries.keyOf(entry));
    if (base.mapKind == PositionMap::ByteMap) {
        char digits[4] = {' '};
        const auto result = std::to_chars(digits + 1, digits + sizeof digits, entries.byteOf(entry));
        out.append(digits, static_cast<std::size_t>(result.ptr - digits));
    } else if (base.mapKind == PositionMap::TextMap) {
        out.append(" ");
        out.append(entries.textOf(entry));
    }
    out.append("\n");
}

LoadOutcome mergeEntryLines(std::string_view lines, int index, BaseMerger* merger)
{
    BaseRegistry& registry = BaseRegistry::instance();
    Base* base = registry.base(index);
    if (!base)
        return stopped(LoadOutcome::NotOpened, {}, 0, 0);
    QMutexLocker lock(&registry.registryMutex);
    std::int64_t entriesRead = 0;
    std::string key;
    std::string fault;
    while (!lines.empty()) {
        const std::size_t end = std::min(lines.find('\n'), lines.size());
        if (!mergeLine(*base, lines.substr(0, end), merger, lock, key, fault))
            return stopped(fault.empty() ? LoadOutcome::MergeRefused : LoadOutcome::MalformedLine,
                           fault.empty() ? mergeRefusedMessage : fault, entriesRead + 1, entriesRead);
        ++entriesRead;
        lines.remove_prefix(std::min(end + 1, lines.size()));
    }
    base->saved = false;
    return {LoadOutcome::Loaded, {}, 0, entriesRead};
}

std::string writeBaseFile(const QString& fileName, int index)
{
    BaseRegistry& registry = BaseRegistry::instance();
    QMutexLocker lock(&registry.registryMutex);
    Base* base = registry.base(index);
    if (!base)
        return "there is no database #" + std::to_string(index);
    FileReplacement file(QFile::encodeName(fileName).toStdString());
    if (!file.open())
        return file.failure();
    BlockWriter out(file);
    out.append(base->fileHeader);
    out.append("\n");
    std::string line;
    base->entries.forEachInKeyOrder([&](PositionMap::Entry entry) {
        line.clear();
        appendEntryLine(line, *base, entry);
        out.append(line);
    });
    if (!out.flush() || !file.commit())
        return file.failure();
    base->saved = true;
    return {};
}

LoadOutcome loadBaseFile(const QString& fileName, int index, BaseMerger* merger)
{
    BaseRegistry& registry = BaseRegistry::instance();
    Base* base = registry.base(index);
    QFile file(fileName);
    if (!base || !file.open(QIODevice::ReadOnly))
        return stopped(LoadOutcome::NotOpened, {}, 0, 0);
    LineReader reader(file);
    std::string line;
    if (!reader.next(line)) {
        if (reader.tooLong())
            return stopped(LoadOutcome::DifferentDatabase, differentDatabaseMessage, 1, 0);
        if (reader.failed())
            return stopped(LoadOutcome::ReadFailed, readFailedMessage, 1, 0);
        return stopped(LoadOutcome::NoHeader, noHeaderMessage, 1, 0);
    }
    if (line != base->fileHeader)
        return stopped(LoadOutcome::DifferentDatabase, differentDatabaseMessage, 1, 0);

    QMutexLocker lock(&registry.registryMutex);
    std::int64_t lineNumber = 1;
    std::int64_t entriesRead = 0;
    std::string nextLine;
    std::string key;
    bool more = reader.next(line);
    while (more) {
        ++lineNumber;
        more = reader.next(nextLine);
        // Editors often end a file with one blank line.
        if (line.empty() && !more && !reader.failed() && !reader.tooLong())
            break;
        if (!more && reader.lastLineUnterminated())
            return {LoadOutcome::Loaded, incompleteLastLineMessage, lineNumber, entriesRead};
        std::string fault;
        if (!mergeLine(*base, line, merger, lock, key, fault)) {
            if (fault.empty())
                return stopped(LoadOutcome::MergeRefused, mergeRefusedMessage, lineNumber, entriesRead);
            return stopped(LoadOutcome::MalformedLine, malformedMessage(lineNumber, fault), lineNumber,
                           entriesRead);
        }
        ++entriesRead;
        line.swap(nextLine);
    }
    if (reader.tooLong())
        return stopped(LoadOutcome::MalformedLine, malformedMessage(lineNumber + 1, tooLongFault), lineNumber + 1,
                       entriesRead);
    if (reader.failed())
        return stopped(LoadOutcome::ReadFailed, readFailedMessage, lineNumber + 1, entriesRead);
    return {LoadOutcome::Loaded, {}, 0, entriesRead};
}
