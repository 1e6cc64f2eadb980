/*
 * Sends the growth of a set of bases as blocks of text lines and merges such blocks on the other
 * side. Each base has a mark, an offset below which everything counts as sent; writing or marking
 * moves it past the highest entry. The reader must take the numbers and texts in the order the
 * writer put them.
 */
#include "app/entry_exchange.h"

#include "bases/base_file.h"
#include "bases/base_registry.h"

#include <QMutexLocker>

#include <algorithm>

EntryExchange::EntryExchange(std::vector<int> baseIndices)
{
    for (const int index : baseIndices)
        marks.push_back({index});
}

std::int64_t EntryExchange::writeNewEntries(MessageWriter& writer)
{
    BaseRegistry& registry = BaseRegistry::instance();
    QMutexLocker lock(&registry.registryMutex);
    writer.number(marks.size());
    std::int64_t written = 0;
    std::string lines;
    for (Mark& mark : marks) {
        const Base& base = *registry.base(mark.index);
        // A base that shrank was emptied, so its old offset means nothing and all its entries go
        // out again.
        if (base.size() < mark.sizeSent)
            mark.firstUnsent = 0;
        lines.clear();
        std::uint64_t end = mark.firstUnsent;
        base.entries.forEachEntry([&](PositionMap::Entry entry) {
            if (entry < mark.firstUnsent)
                return;
            appendEntryLine(lines, base, entry);
            // Entries at 0, 40 and 95 leave the mark at 96: the next call skips all three and
            // sends one at 120.
            end = std::max(end, entry + 1);
            ++written;
        });
        mark.firstUnsent = end;
        mark.sizeSent = base.size();
        writer.number(static_cast<std::uint64_t>(mark.index));
        // Written even when empty, since the reader expects a text after every index.
        writer.text(lines);
    }
    return written;
}

void EntryExchange::markAllSent()
{
    BaseRegistry& registry = BaseRegistry::instance();
    QMutexLocker lock(&registry.registryMutex);
    for (Mark& mark : marks) {
        const Base& base = *registry.base(mark.index);
        std::uint64_t end = 0;
        base.entries.forEachEntry([&](PositionMap::Entry entry) { end = std::max(end, entry + 1); });
        mark.firstUnsent = end;
        mark.sizeSent = base.size();
    }
}

std::string EntryExchange::mergeEntries(MessageReader& reader, BaseMerger& merger, std::int64_t& merged)
{
    const std::uint64_t count = reader.number();
    BaseRegistry& registry = BaseRegistry::instance();
    for (std::uint64_t i = 0; i < count && reader.ok(); ++i) {
        const int index = static_cast<int>(reader.number());
        const std::string_view lines = reader.text();
        if (!reader.ok() || index < 0 || index >= registry.baseCount())
            break;
        if (lines.empty())
            continue;
        const LoadOutcome outcome = mergeEntryLines(lines, index, &merger);
        // Added to the caller's running total before the status is looked at, so a refused block
        // counts too.
        merged += outcome.entriesRead;
        if (outcome.status != LoadOutcome::Loaded)
            return "the entries of " + registry.base(index)->name + " do not merge: " + outcome.message;
    }
    if (!reader.ok())
        return "a message of the run is cut short";
    return {};
}
