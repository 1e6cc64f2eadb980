#ifndef VINX_APP_ENTRY_EXCHANGE_H
#define VINX_APP_ENTRY_EXCHANGE_H

#include "app/parallel_message.h"

#include <cstdint>
#include <string>
#include <vector>

class BaseMerger;

// The database entries that processes of one run send each other: of every exchanged
// base, the entries made since the last send, as the lines of a database file. An entry
// whose value was overwritten in place is not sent again; the one sent before is still
// true (databases hold only what was proved), so that costs work, never a wrong result.
class EntryExchange {
public:
    // The normal databases of the kind that have a merge rule: the tree databases of Rct
    // Misere have none, and their identifiers mean something only in their own process.
    explicit EntryExchange(std::vector<int> baseIndices);

    // Writes the count of bases, then for each its index and its new lines; marks them sent.
    // Returns the number of entries written.
    std::int64_t writeNewEntries(MessageWriter& writer);
    // Takes every entry held now as sent: what the other processes hold too.
    void markAllSent();

    // Merges what writeNewEntries wrote, by the kinds' merge rules. Returns why a block was
    // refused (a contradiction between two processes), or an empty text; counts the entries.
    static std::string mergeEntries(MessageReader& reader, BaseMerger& merger, std::int64_t& merged);

private:
    struct Mark {
        int index;
        // Entries at this offset or beyond were not sent yet.
        std::uint64_t firstUnsent = 0;
        // The size at the last send: a smaller base was emptied since.
        std::size_t sizeSent = 0;
    };
    std::vector<Mark> marks;
};

#endif
