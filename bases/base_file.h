#ifndef VINX_BASES_BASE_FILE_H
#define VINX_BASES_BASE_FILE_H

#include "bases/position_map.h"

#include <QString>

#include <cstdint>
#include <string>
#include <string_view>

class BaseMerger;
struct Base;

// What loading a file into a base came to. The caller shows message, when it is not
// empty, in a warning box; entries read before a stop stay in the base.
struct LoadOutcome {
    enum Status { Loaded, NotOpened, NoHeader, DifferentDatabase, MergeRefused, MalformedLine, ReadFailed };

    Status status = Loaded;
    std::string message;
    // The line of the file where the load stopped (the header is line 1); 0 if it did not stop.
    std::int64_t lineNumber = 0;
    // Entries read from the file and taken into the base (inserted or merged).
    std::int64_t entriesRead = 0;
};

// What a load says of a last line without its line end, which it drops: a file cut in its
// last line may end on a shorter valid entry.
extern const char* const incompleteLastLineMessage;

// Writes a base to a file: its header line, then one line per entry in key order. The
// file is written beside its destination and renamed over it only once complete, so a
// failed write leaves any former file intact; a target that is not a regular file is
// refused. Marks the base saved when it wrote. Returns why it did not, or an empty text.
std::string writeBaseFile(const QString& fileName, int index);

// Merges a file into a base. A position the base already holds is settled by the
// merger's rule for the base's kind, or by equality of the values when the base has no
// merge rule or merger is null; sets simply keep the position. The merger also checks
// every key. A file without a header line, a line without a valid entry (one blank line
// ending the file aside) and a line longer than a megabyte stop the load. A last line
// without line end is dropped, and the load, Loaded, gives incompleteLastLineMessage. Does not
// change the base's saved and check marks. Call it without holding registryMutex.
LoadOutcome loadBaseFile(const QString& fileName, int index, BaseMerger* merger);

// Appends an entry as a file holds it: the key, for a map a blank and the value, a line feed.
void appendEntryLine(std::string& out, const Base& base, PositionMap::Entry entry);

// Merges entry lines (as appendEntryLine writes them, no header) into a base by the same
// rules as a file load; lineNumber counts the lines. Clears the base's saved mark.
LoadOutcome mergeEntryLines(std::string_view lines, int index, BaseMerger* merger);

#endif
